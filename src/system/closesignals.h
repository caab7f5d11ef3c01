#pragma once
// TERM, INT and HUP (kill, Ctrl+C in the terminal, the terminal closed) ask the game to close, and it
// closes as when the player quits: whatever runs when the signal comes (a save) finishes first, the
// event loops end (an open dialog counts as cancelled), and the program tidies up on its way out. A
// second of these signals while it closes ends it at once, after the last words (lastwords.h).
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace dusk {

class CloseSignals final : public QObject {
public:
    // close is called on this thread, from its event loop, at the first of the signals. The signals
    // stay taken until the program ends.
    explicit CloseSignals(std::function<void(int signal)> close);
    ~CloseSignals() override;

    // The signal that asked the program to close, or 0.
    static int received();
};

// Ends the program as the signal ends it when nobody handles it, so that whoever started the game
// sees it ended by that signal (a shell's status 128 + N: 143 for TERM, 130 for INT, 129 for HUP),
// and a shell script running it stops at Ctrl+C as it should.
[[noreturn]] void endBySignal(int signal);

} // namespace dusk
