#pragma once
// A picture or a label that answers clicks is played from the keyboard as a button is: it takes
// the focus in the Tab order, shows it with a focus frame, and Enter or Space clicks it.
#include <QKeyEvent>
#include <QPainter>
#include <QRect>

namespace dusk {

// Enter, the keypad's Enter or Space, without a modifier: a held key clicks once.
inline bool isClickKey(const QKeyEvent* event)
{
    const int key = event->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat() &&
           !(event->modifiers() & ~Qt::KeypadModifier);
}

// The focus frame of the screens: the old dotted rectangle, black dots over white so that it shows
// on a dark picture as on a light panel, thickness pixels wide just inside the box.
inline void drawFocusFrame(QPainter& painter, const QRect& box, int thickness)
{
    if (box.width() <= 2 * thickness || box.height() <= 2 * thickness) return;
    const qreal half = thickness / 2.0;
    const QRectF frame = QRectF(box).adjusted(half, half, -half, -half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, thickness, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, thickness, Qt::DotLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(frame);
    painter.restore();
}

} // namespace dusk
