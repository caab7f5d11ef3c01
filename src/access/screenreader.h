#pragma once
// The narrator's news spoken by the desktop's screen reader (Orca, over AT-SPI), in its voice.
//
// Qt 6.4 tells the screen reader nothing a label's new text says (its event names the label, not
// the text, and Orca speaks such changes only for the control that has the focus), but a screen
// reader presents an object of the role "notification" as soon as it is shown, whatever has the
// focus. So each utterance is a notification: a small control of no size, shown in the screen it
// speaks for, that takes no click and no focus, and goes again a while later. Orca says it after
// what it is saying already (a new screen's title, the focused button), in the voice and rate the
// player chose, with the word "notification" before it.
#include "narrator.h"
#include <QAccessible>

namespace dusk {

class AccessibleAnnouncer final : public Announcer {
public:
    AccessibleAnnouncer();
    ~AccessibleAnnouncer() override;
    void announce(QWidget* screen, const QString& text) override;

    // A notice said before the last stays this long, out of sight, for a screen reader that asks
    // for its text late.
    static constexpr int kNoticeLifeMs = 10000;
};

// The narrator as the game runs it: listening while the desktop's accessibility is on (a screen
// reader runs), which Qt follows on the accessibility bus, and speaking through the screen reader.
class ScreenReaderNarration final : private QAccessible::ActivationObserver {
public:
    explicit ScreenReaderNarration(ScreenRegistry& screens);
    ~ScreenReaderNarration() override;

private:
    void accessibilityActiveChanged(bool active) override;

    AccessibleAnnouncer announcer_;
    Narrator narrator_;
};

} // namespace dusk
