#include "clicklabel.h"
#include <QImage>
#include <QPainter>
#include <QStyleOption>

namespace dusk {

namespace {

constexpr int kSmallestPixels = 9; // still readable

QString shown(const QString& text)
{
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The height the text takes in a box of that width, laid out in that font as the label draws it.
qreal heightOf(const QString& text, const QFont& font, const QRectF& box, const QTextOption& wrapping)
{
    static QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied); // any device measures a font given in pixels alike
    QPainter painter(&scratch);
    painter.setFont(font);
    return painter.boundingRect(box, text, wrapping).height();
}

} // namespace

QTextOption ClickLabel::wrapping() const
{
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QFont ClickLabel::fittingFont() const
{
    QFont f = font();
    if (!wordWrap() || text().isEmpty()) return f;
    const QRect box = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    if (fitted_.text == text() && fitted_.font == f && fitted_.box == box.size()) return fitted_.fitting;
    fitted_.text = text();
    fitted_.font = f;
    fitted_.box = box.size();
    if (f.pixelSize() <= 0) f.setPixelSize(QFontInfo(f).pixelSize()); // a size given in points
    const QTextOption option = wrapping();
    const QString text = shown(this->text());
    while (f.pixelSize() > kSmallestPixels && heightOf(text, f, box, option) > box.height())
        f.setPixelSize(f.pixelSize() - 1);
    fitted_.fitting = f;
    return f;
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    if (!wordWrap()) return QLabel::paintEvent(event);
    QFrame::paintEvent(event); // the frame and the background as the label draws them
    QPainter painter(this);
    painter.setFont(fittingFont());
    QStyleOption option; // the text's colour as the label's own drawing takes it
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), 1));
    const QRect box = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    painter.drawText(QRectF(box), shown(text()), wrapping());
}

} // namespace dusk
