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
    void click()
    {
        emit clicking();
        emit clicked();
    }
    bool hasClickHandler() const { return isSignalConnected(QMetaMethod::fromSignal(&ClickLabel::clicked)); }

signals:
    // A click is about to run its handler (the session recorder notes it first).
    void clicking();
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace dusk
