#pragma once
// A screen's timer. In normal play it ticks by the game's clock, which stands still while a
// dialog or a modal screen waits for the player; while the clock is turned by hand (the headless
// script mode, a replay) it never runs by itself, and the script's "tick" drives it, so a scripted
// game is exactly repeatable.
#include "gameclock.h"
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace dusk {

class GameTimer : public QObject {
    Q_OBJECT
public:
    GameTimer(QObject* parent, GameClock& clock) : QObject(parent), clock_(&clock)
    {
        connect(&timer_, &QTimer::timeout, this, &GameTimer::tick);
        connect(&clock, &GameClock::heldChanged, this, &GameTimer::follow);
        connect(&clock, &GameClock::byHandChanged, this, &GameTimer::follow);
        connect(&clock, &GameClock::speedChanged, this, [this] { setInterval(interval_); });
    }

    // The interval in the game's milliseconds (the clock may run faster in tests).
    int interval() const { return interval_; }
    void setInterval(int ms)
    {
        interval_ = ms;
        timer_.setInterval(clock_ ? clock_->realInterval(ms) : ms);
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on)
    {
        enabled_ = on;
        follow();
    }
    // Whether a tick can come: the timer is on and the clock is not held.
    bool isRunning() const { return enabled_ && !(clock_ && clock_->held()); }

    // One tick; nothing happens while the timer is off or the clock is held.
    void tick()
    {
        if (!isRunning()) return;
        emit ticking();
        emit timeout();
    }

signals:
    // A tick is about to run its handler (the session recorder notes it first).
    void ticking();
    void timeout();

private:
    // Starts or stops the clock's timer to match: running by the clock unless it is turned by hand.
    void follow()
    {
        if (!isRunning() || !clock_ || clock_->byHand()) timer_.stop();
        else if (!timer_.isActive()) timer_.start();
    }

    QTimer timer_;
    QPointer<GameClock> clock_;
    bool enabled_ = false;
    int interval_ = 0;
};

} // namespace dusk
