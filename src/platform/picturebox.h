#pragma once
// A picture control: draws its picture stretched to the box, crisp at any scale, with an optional
// sunken border, and reports clicks.
#include <QFrame>
#include <QMetaMethod>
#include <memory>

class QSvgRenderer;

namespace dusk {

class PictureBox : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool border READ hasBorder WRITE setBorder)
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // name: the picture's name as the game asked for it (shown by the script mode)
    void setPicture(const QString& name, std::shared_ptr<QSvgRenderer> picture);
    void clearPicture();
    QString pictureName() const { return name_; }

    bool hasBorder() const { return border_; }
    void setBorder(bool on);

    // Clicks the picture as the player would.
    void click() { emit clicked(); }
    bool hasClickHandler() const { return isSignalConnected(QMetaMethod::fromSignal(&PictureBox::clicked)); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString name_;
    std::shared_ptr<QSvgRenderer> picture_;
    bool border_ = false;
    bool pressed_ = false;
};

} // namespace dusk
