#pragma once
// A picture control: draws its picture stretched to the box, crisp at any scale, with an optional
// sunken border, and reports clicks. The drawing is kept: a picture is drawn from its SVG only
// when it, the box's size or the screen's pixel ratio changes, and every paint after that copies it.
// Lately drawn pictures are shared by size (Qt's pixmap cache), so going back to one costs no drawing.
// A picture given to a box of a screen that is still being built is drawn on a worker thread while
// the screen is built, and the box takes that drawing at its first paint.
#include <QFrame>
#include <QImage>
#include <QMetaMethod>
#include <QPixmap>
#include <functional>
#include <future>
#include <memory>

class QSvgRenderer;

namespace dusk {

class PictureBox : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool border READ hasBorder WRITE setBorder)
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // name: the picture's name as the game asked for it (shown by the script mode); source: the
    // picture's SVG file, by which the box knows its drawings (and draws it ahead while the box's
    // window is not yet on screen); without it a drawing belongs to the renderer alone
    void setPicture(const QString& name, std::shared_ptr<QSvgRenderer> picture, const QString& source = {});
    // The picture in the SVG file source, read through load only when this box must draw it itself:
    // a box drawn ahead on a worker thread never reads it on the GUI thread.
    using Loader = std::function<std::shared_ptr<QSvgRenderer>()>;
    void setPicture(const QString& name, const QString& source, Loader load);
    void clearPicture();
    QString pictureName() const { return name_; }
    bool hasPicture() const { return picture_ || load_; }

    // What the picture shows, in a few words: what a screen reader says for it. A new picture
    // comes without one until it is given.
    QString description() const { return description_; }
    void setDescription(const QString& description);

    bool hasBorder() const { return border_; }
    void setBorder(bool on);

    // A box whose pictures fill it entirely (a screen's own picture): controls that lie under it
    // are then not painted at all.
    void setOpaque(bool on) { setAttribute(Qt::WA_OpaquePaintEvent, on); }

    // Clicks the picture as the player would.
    void click()
    {
        emit clicking();
        emit clicked();
    }
    bool hasClickHandler() const { return isSignalConnected(QMetaMethod::fromSignal(&PictureBox::clicked)); }

    // How many times this box has drawn a picture from its SVG so far.
    int drawings() const { return drawings_; }

    // Whether pictures are drawn ahead on a worker thread while their screen is built (the default).
    // A program that shows nothing to a player (the script mode, the balance tool) turns it off: a
    // picture is then only drawn when something paints it.
    static void setDrawingAhead(bool on);
    // How many pictures have been drawn ahead so far, by every box.
    static int drawingsAhead();

signals:
    // A click is about to run its handler (the session recorder notes it first).
    void clicking();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The picture drawn at the size of the box and the ratio of the screen, drawn anew when either
    // differs from the kept one.
    const QPixmap& drawing();
    // Starts drawing source on a worker thread at the box's present size, when the box is to be
    // seen once its window, still being built, is shown.
    void drawAhead(const QString& source);
    // the name of a drawing of this box's picture in the pixmap cache
    QString drawingKey(const QSize& pixels, qreal ratio) const;

    QString name_;
    QString description_;
    // the picture, once read; until then load_ reads it (a picture given by its file)
    QSvgRenderer* picture();

    std::shared_ptr<QSvgRenderer> picture_;
    Loader load_;
    QString source_; // the picture's SVG file, when known
    QPixmap drawing_;
    std::shared_future<QImage> ahead_; // the drawing under way on a worker thread, if any
    int drawings_ = 0;
    bool border_ = false;
    bool pressed_ = false;
};

} // namespace dusk
