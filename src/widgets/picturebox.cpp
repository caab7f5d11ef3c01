#include "picturebox.h"
#include "focus.h"
#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QThreadPool>

namespace dusk {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) { setBorder(false); }
PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QString& name, std::shared_ptr<QSvgRenderer> picture, const QString& source)
{
    if (name == name_ && picture == picture_ && !load_) return; // the same picture again: nothing to draw anew
    name_ = name;
    setDescription({});
    if (picture != picture_ || load_) {
        drawing_ = QPixmap();
        ahead_ = {};
    }
    picture_ = std::move(picture);
    load_ = nullptr;
    source_ = picture_ ? source : QString();
    if (!source_.isEmpty()) drawAhead(source_);
    update();
}

void PictureBox::setPicture(const QString& name, const QString& source, Loader load)
{
    if (name == name_ && source == source_ && hasPicture()) return; // the same picture again
    name_ = name;
    setDescription({});
    drawing_ = QPixmap();
    ahead_ = {};
    picture_ = nullptr;
    load_ = std::move(load);
    source_ = source;
    drawAhead(source_);
    update();
}

QSvgRenderer* PictureBox::picture()
{
    if (!picture_ && load_) picture_ = std::exchange(load_, nullptr)();
    return picture_.get();
}

void PictureBox::clearPicture() { setPicture({}, nullptr); }

void PictureBox::setDescription(const QString& description)
{
    if (description == description_) return;
    description_ = description;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void PictureBox::setBorder(bool on)
{
    border_ = on;
    setFrameStyle(on ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    setLineWidth(on ? 2 : 0);
}

namespace {

bool drawingAhead = true;
int drawnAhead = 0; // pictures drawn ahead so far, by every box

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

// The picture drawn onto a device (the box's pixmap, or an image made ahead) over a box of this size.
void drawPicture(QSvgRenderer& picture, QPaintDevice& device, const QSize& box)
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.render(&painter, QRectF(QPointF(0, 0), QSizeF(box)));
}

} // namespace

void PictureBox::setDrawingAhead(bool on) { drawingAhead = on; }
int PictureBox::drawingsAhead() { return drawnAhead; }

QString PictureBox::drawingKey(const QSize& pixels, qreal ratio) const
{
    return QStringLiteral("dusk-picture %1 %2x%3 %4")
        .arg(source_.isEmpty() ? QString::number(pictureNumber(*picture_)) : source_)
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(ratio);
}

void PictureBox::drawAhead(const QString& source)
{
    // only a box that will be seen the moment its window first is: other pictures wait their turn
    if (!drawingAhead || isHidden() || window()->isVisible() || contentsRect().isEmpty()) return;
    const QSize box = contentsRect().size();
    const qreal ratio = devicePixelRatioF();
    // a drawing kept from lately (the screen opened again) serves at the first paint as it is
    QPixmap kept;
    if (QPixmapCache::find(drawingKey((QSizeF(box) * ratio).toSize(), ratio), &kept)) return;
    ++drawnAhead;
    auto promise = std::make_shared<std::promise<QImage>>();
    ahead_ = promise->get_future().share();
    // the worker has its own renderer: an SVG renderer belongs to one thread
    QThreadPool::globalInstance()->start([promise, source, box, ratio] {
        QSvgRenderer picture(source);
        QImage image((QSizeF(box) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        if (picture.isValid()) drawPicture(picture, image, box);
        promise->set_value(std::move(image));
    });
}

const QPixmap& PictureBox::drawing()
{
    const QRect box = contentsRect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(box.size()) * ratio).toSize();
    if (!drawing_.isNull() && drawing_.size() == pixels && drawing_.devicePixelRatio() == ratio) return drawing_;
    // the same picture at the same size, drawn lately for this or another box (the class portraits
    // as the player goes through the classes, an icon on two screens); a picture is known by its
    // file, so that the names stay as few as the pictures however often they are read again
    const QString key = drawingKey(pixels, ratio);
    if (QPixmapCache::find(key, &drawing_)) return drawing_;
    // a drawing made ahead serves when it was made at the size and ratio the box has now
    QImage ahead = ahead_.valid() ? std::exchange(ahead_, {}).get() : QImage();
    if (ahead.size() == pixels && ahead.devicePixelRatio() == ratio) {
        drawing_ = QPixmap::fromImage(std::move(ahead)); // taken over where it can be, not copied
    } else {
        drawing_ = QPixmap(pixels);
        drawing_.setDevicePixelRatio(ratio);
        drawing_.fill(Qt::transparent);
        // the pixmap's own edges keep a drawing that reaches beyond its frame off the border
        if (QSvgRenderer* svg = picture()) drawPicture(*svg, drawing_, box.size());
    }
    ++drawings_;
    QPixmapCache::insert(key, drawing_);
    return drawing_;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (testAttribute(Qt::WA_OpaquePaintEvent)) QPainter(this).fillRect(rect(), palette().window()); // nothing shows through
    QFrame::paintEvent(event);
    if (!hasPicture() || contentsRect().isEmpty()) return;
    QPainter painter(this);
    painter.drawPixmap(contentsRect().topLeft(), drawing());
    if (hasFocus()) drawFocusFrame(painter, rect().adjusted(1, 1, -1, -1), 2);
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    if (hasClickHandler() && isClickKey(event)) return click();
    QFrame::keyPressEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed_ && event->button() == Qt::LeftButton && inside) click();
    pressed_ = false;
}

} // namespace dusk
