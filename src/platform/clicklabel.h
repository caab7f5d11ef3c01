#pragma once
// A label that answers clicks (most labels let clicks pass through to what lies beneath).
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>

namespace dusk {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void click() { emit clicked(); }
    bool hasClickHandler() const { return isSignalConnected(QMetaMethod::fromSignal(&ClickLabel::clicked)); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace dusk
