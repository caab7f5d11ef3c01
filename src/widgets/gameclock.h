#pragma once
// The game's clock. Every timer of the game runs by it, and it stands still while anything waits
// for the player's answer: a message box, an input box, a file dialog or a modal screen. A timer
// that was running when the clock stopped runs on, a whole interval later, once it starts again;
// one that was off stays off. A clock turned by hand (the script mode, a replay) never runs by
// itself: each tick of a timer is given to it.
#include <QObject>

namespace dusk {

class GameClock final : public QObject {
    Q_OBJECT
public:
    bool held() const { return holds_ > 0; }

    bool byHand() const { return byHand_; }
    void setByHand(bool on)
    {
        if (on == byHand_) return;
        byHand_ = on;
        emit byHandChanged();
    }

    // Each hold stops the clock until it is released; the clock runs again once every hold is.
    void hold()
    {
        if (holds_++ == 0) emit heldChanged(true);
    }
    void release()
    {
        if (holds_ > 0 && --holds_ == 0) emit heldChanged(false);
    }

    // The real length of a game interval of ms milliseconds. Tests and the live random player run
    // the clock faster; a game always runs at 1.
    int realInterval(int ms) const { return ms <= 0 ? ms : qMax(1, qRound(ms / speed_)); }
    void setSpeed(double factor)
    {
        speed_ = factor > 0 ? factor : 1.0;
        emit speedChanged();
    }

signals:
    void heldChanged(bool held);
    void speedChanged();
    void byHandChanged();

private:
    int holds_ = 0;
    double speed_ = 1.0;
    bool byHand_ = false;
};

} // namespace dusk
