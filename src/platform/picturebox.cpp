#include "picturebox.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace dusk {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) { setBorder(false); }
PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QString& name, std::shared_ptr<QSvgRenderer> picture)
{
    if (name == name_ && picture == picture_) return; // the same picture again: nothing to draw anew
    name_ = name;
    if (picture != picture_) drawing_ = QPixmap();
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

namespace {

// A number for each picture (each renderer) for as long as it lives: a renderer made later at the
// same address gets a new one, so a kept drawing is never taken for another picture's.
quint64 pictureNumber(QSvgRenderer& picture)
{
    static quint64 last = 0;
    const char* const kProperty = "duskPictureNumber";
    QVariant number = picture.property(kProperty);
    if (!number.isValid()) {
        number = ++last;
        picture.setProperty(kProperty, number);
    }
    return number.toULongLong();
}

} // namespace

const QPixmap& PictureBox::drawing()
{
    const QRect box = contentsRect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(box.size()) * ratio).toSize();
    if (!drawing_.isNull() && drawing_.size() == pixels && drawing_.devicePixelRatio() == ratio) return drawing_;
    // the same picture at the same size, drawn lately for this or another box (the class portraits
    // as the player goes through the classes, an icon on two screens)
    const QString key = QStringLiteral("dusk-picture %1 %2x%3 %4")
                            .arg(pictureNumber(*picture_))
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio);
    if (QPixmapCache::find(key, &drawing_)) return drawing_;
    drawing_ = QPixmap(pixels);
    drawing_.setDevicePixelRatio(ratio);
    drawing_.fill(Qt::transparent);
    // the pixmap's own edges keep a drawing that reaches beyond its frame off the border
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::Antialiasing);
    picture_->render(&painter, QRectF(QPointF(0, 0), QSizeF(box.size())));
    painter.end();
    ++drawings_;
    QPixmapCache::insert(key, drawing_);
    return drawing_;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!picture_ || contentsRect().isEmpty()) return;
    QPainter painter(this);
    painter.drawPixmap(contentsRect().topLeft(), drawing());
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
