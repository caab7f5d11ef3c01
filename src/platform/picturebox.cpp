#include "picturebox.h"
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace dusk {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) { setBorder(false); }
PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QString& name, std::shared_ptr<QSvgRenderer> picture)
{
    name_ = name;
    picture_ = std::move(picture);
    update();
}

void PictureBox::clearPicture() { setPicture({}, nullptr); }

void PictureBox::setBorder(bool on)
{
    border_ = on;
    setFrameStyle(on ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    setLineWidth(on ? 2 : 0);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!picture_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(contentsRect()); // a drawing may reach beyond its frame: keep the border clear
    picture_->render(&painter, QRectF(contentsRect()));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed_ && event->button() == Qt::LeftButton && inside) emit clicked();
    pressed_ = false;
}

} // namespace dusk
