#pragma once
// A screen's timer. In normal play it ticks by the clock; in the headless script mode it never
// runs by itself, and the script's "tick" drives it, so a scripted game is exactly repeatable.
#include <QObject>
#include <QTimer>

namespace dusk {

class GameTimer : public QObject {
    Q_OBJECT
public:
    GameTimer(QObject* parent, bool headless) : QObject(parent), headless_(headless)
    {
        connect(&clock_, &QTimer::timeout, this, &GameTimer::timeout);
    }

    int interval() const { return clock_.interval(); }
    void setInterval(int ms) { clock_.setInterval(ms); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on)
    {
        enabled_ = on;
        if (!on) clock_.stop();
        else if (!headless_ && !clock_.isActive()) clock_.start();
    }

    // One tick by hand; nothing happens while the timer is off.
    void tick()
    {
        if (enabled_) emit timeout();
    }

signals:
    void timeout();

private:
    QTimer clock_;
    bool headless_;
    bool enabled_ = false;
};

} // namespace dusk
