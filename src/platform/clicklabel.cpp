/*
 * Shrinks a word-wrapped label's font one pixel at a time until its text fits inside the box,
 * stopping at 9 pixels, and paints the text in that font. fittingFont keeps its answer in fitted_,
 * keyed on the text, font and box size, so repeated paints do no fresh measuring. The label also
 * draws a focus frame and turns click keys into clicks.
 */
#include "clicklabel.h"
#include "focus.h"
#include <QPainter>
#include <QStyle>

namespace dusk {

namespace {

constexpr int kSmallestPixels = 9; // still readable

QString shown(const QString& text)
{
    // Measuring and drawing both pass the text through this conversion, so both see the same
    // lines.
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QFont ClickLabel::fittingFont() const
{
    QFont f = font();
    // A label without word wrap, or with no text, always keeps its own font.
    if (!wordWrap() || text().isEmpty()) return f;
    const QRect box = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    if (fitted_.text == text() && fitted_.font == f && fitted_.box == box.size()) return fitted_.fitting;
    fitted_.text = text();
    fitted_.font = f;
    fitted_.box = box.size();
    // A font set in points has a pixel size of -1. It is converted to pixels so it can be stepped
    // down one pixel at a time.
    if (f.pixelSize() <= 0) f.setPixelSize(QFontInfo(f).pixelSize()); // a size given in points
    const int flags = int(alignment()) | Qt::TextWordWrap;
    const QString text = shown(this->text());
    // For example, a 14 px font whose text needs 120 px in a 100 px box drops to 13, then 12, and
    // so on, until the text fits or the size reaches 9.
    while (f.pixelSize() > kSmallestPixels && QFontMetrics(f).boundingRect(box, flags, text).height() > box.height())
        f.setPixelSize(f.pixelSize() - 1);
    fitted_.fitting = f;
    return f;
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    const QFont f = fittingFont();
    // When no shrinking was needed, QLabel paints as usual.
    if (QFontInfo(f).pixelSize() >= QFontInfo(font()).pixelSize()) {
        QLabel::paintEvent(event);
    } else {
        QFrame::paintEvent(event); // the frame and the background as the label draws them
        QPainter painter(this);
        painter.setFont(f);
        const QRect box = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
        style()->drawItemText(&painter, box, int(alignment()) | Qt::TextWordWrap, palette(), isEnabled(), shown(text()),
                              foregroundRole());
    }
    if (hasFocus()) {
        QPainter painter(this);
        drawFocusFrame(painter, rect(), 1); // at the very edge: the text comes close to it
    }
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    // Enter or Space only act as a click when something is connected to clicked; otherwise the key
    // goes on to QLabel.
    if (hasClickHandler() && isClickKey(event)) return click();
    QLabel::keyPressEvent(event);
}

} // namespace dusk
