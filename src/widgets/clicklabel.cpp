#include "clicklabel.h"
#include "focus.h"
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

namespace dusk {

namespace {

constexpr int kSmallestPixels = 9; // still readable

QString shown(const QString& text)
{
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Where and how the label lays its text out, as QLabel does for plain text.
QRect textBox(const QLabel& label)
{
    const int m = label.margin();
    return label.contentsRect().marginsRemoved(QMargins(m, m, m, m));
}

// The text as the label draws it: a label that wraps breaks its lines as wrapping() says, one that
// does not keeps its one line as QLabel does.
void drawText(const ClickLabel& label, QPainter& painter, const QFont& font, const QPalette& palette)
{
    painter.setFont(font);
    if (!label.wordWrap()) {
        label.style()->drawItemText(&painter, textBox(label), int(label.alignment()), palette, label.isEnabled(),
                                    shown(label.text()), label.foregroundRole());
        return;
    }
    const auto group = label.isEnabled() ? palette.currentColorGroup() : QPalette::Disabled;
    painter.setPen(QPen(palette.brush(group, label.foregroundRole()), 1));
    painter.drawText(QRectF(textBox(label)), shown(label.text()), label.wrapping());
}

// For each pixel of the image, how far (in pixels, between centres) the nearest pixel lies that a
// letter covers at least half of: 0 on the letters. Two passes of a chamfer distance, exact along
// the rows, columns and diagonals and within a few per cent elsewhere.
std::vector<float> distanceToLetters(const QImage& letters)
{
    const int w = letters.width(), h = letters.height();
    constexpr float far = 1e9f, straight = 1.0f, diagonal = 1.41421356f;
    std::vector<float> d(size_t(w) * size_t(h), far);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(letters.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) >= 128) d[size_t(y) * w + x] = 0;
    }
    const auto at = [&](int x, int y) -> float& { return d[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + straight);
            if (y > 0) {
                v = std::min(v, at(x, y - 1) + straight);
                if (x > 0) v = std::min(v, at(x - 1, y - 1) + diagonal);
                if (x + 1 < w) v = std::min(v, at(x + 1, y - 1) + diagonal);
            }
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + straight);
            if (y + 1 < h) {
                v = std::min(v, at(x, y + 1) + straight);
                if (x + 1 < w) v = std::min(v, at(x + 1, y + 1) + diagonal);
                if (x > 0) v = std::min(v, at(x - 1, y + 1) + diagonal);
            }
        }
    return d;
}

// The smallest rectangle that holds every pixel the letters touch.
QRect inkedPart(const QImage& letters)
{
    int left = letters.width(), right = -1, top = letters.height(), bottom = -1;
    for (int y = 0; y < letters.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(letters.constScanLine(y));
        for (int x = 0; x < letters.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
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
    const QRect box = textBox(*this);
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

const ClickLabel::Edging& ClickLabel::edging(const QFont& f) const
{
    const qreal ratio = devicePixelRatioF();
    if (edged_.text == text() && edged_.font == f && edged_.size == size() && edged_.ratio == ratio &&
        edged_.colour == edge_)
        return edged_.drawn;
    edged_ = {text(), f, size(), ratio, edge_, {}};

    // the letters alone, drawn as the label draws them, moved away from a border they come closer
    // to than the edge's width (where the other side has room): the edge is drawn within the label
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const auto drawLetters = [&](QPointF shift) {
        QImage letters(pixels, QImage::Format_ARGB32_Premultiplied);
        letters.setDevicePixelRatio(ratio);
        letters.fill(Qt::transparent);
        QPainter painter(&letters);
        painter.translate(shift);
        QPalette opaque = palette();
        opaque.setColor(foregroundRole(), Qt::white);
        drawText(*this, painter, f, opaque);
        return letters;
    };
    QImage letters = drawLetters({});
    const QRect inked = inkedPart(letters);
    const qreal room = kEdgeWidth * ratio;
    const auto clear = [room](int before, int after) { // device pixels to move by, to clear both borders
        if (before < room && after > room) return std::min(room - before, after - room);
        if (after < room && before > room) return -std::min(room - after, before - room);
        return 0.0;
    };
    if (!inked.isEmpty()) {
        const QPointF shift(clear(inked.left(), pixels.width() - 1 - inked.right()) / ratio,
                            clear(inked.top(), pixels.height() - 1 - inked.bottom()) / ratio);
        if (!shift.isNull()) letters = drawLetters(shift);
        edged_.drawn.shift = shift;
    }

    // the edge: solid up to its width beyond the letters (the letters' own fringe included), then
    // fading out over one pixel of the screen
    const std::vector<float> distance = distanceToLetters(letters);
    const float solid = float(room);
    QImage image(letters.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float cover = std::clamp(solid + 1.0f - distance[size_t(y) * w + x], 0.0f, 1.0f);
            const int a = int(std::lround(cover * edge_.alpha()));
            line[x] = qPremultiply(qRgba(edge_.red(), edge_.green(), edge_.blue(), a));
        }
    }
    edged_.drawn.image = image;
    return edged_.drawn;
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    const QFont f = fittingFont();
    const bool edged = edge_.isValid() && !text().isEmpty();
    if (!edged && !wordWrap()) {
        QLabel::paintEvent(event);
    } else {
        QFrame::paintEvent(event); // the frame and the background as the label draws them
        QPainter painter(this);
        if (edged) {
            const Edging& e = edging(f);
            painter.drawImage(QPointF(0, 0), e.image);
            painter.translate(e.shift);
        }
        drawText(*this, painter, f, palette());
    }
    if (hasFocus()) {
        QPainter painter(this);
        drawFocusFrame(painter, rect(), 1); // at the very edge: the text comes close to it
    }
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    if (hasClickHandler() && isClickKey(event)) return click();
    QLabel::keyPressEvent(event);
}

} // namespace dusk
