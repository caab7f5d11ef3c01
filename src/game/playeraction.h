#pragma once
// What a player does to the game, one action at a time, in the words of the script mode: a click
// on a control, a click at a pixel, a key, a window's close button, a tick of the travel timer, and
// the answers to the dialogs. This is the one path by which everything that plays the game acts
// (the script mode, the random players, the balance tool, a replay), and the words in which the
// recorder writes a session down, so that "may the player do this now" and "do it as the player
// would" are decided in one place.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace dusk {

class Game;
class GameTimer;
class Screen;

struct PlayerAction {
    enum class Kind {
        Click,   // click FORM.CONTROL
        ClickAt, // clickat FORM X Y
        Key,     // key FORM KEYS, such as Alt+N, Tab, Return, Space
        Close,   // close FORM: the window's own close button
        Unhide,  // unhide FORM.CONTROL: a hidden developer control made visible
        Tick,    // tick [N]
        Answer,  // answer yes|no|ok: the next message box
        Input,   // input TEXT, input-escaped "TEXT" or input-cancel: the next input box
        File,    // file PATH, file-escaped "PATH" or file-cancel: the next file dialog
        CancelDialogs, // cancel-dialogs: every dialog from then on, answered as a closed one answers
    };

    Kind kind = Kind::Tick;
    QString form;     // the screen, for every kind that acts on one
    QString control;  // Click and Unhide
    QPoint at;        // ClickAt, in the screen's own pixels
    int count = 1;    // Tick
    QString text;     // Answer: yes, no or ok; Input: the text; File: the path; Key: the keys
    bool cancel = false; // Input, File and CancelDialogs: the dialog cancelled

    static PlayerAction click(const QString& form, const QString& control) { return make(Kind::Click, form, control); }
    static PlayerAction clickAt(const QString& form, QPoint at);
    static PlayerAction key(const QString& form, const QString& keys) { return make(Kind::Key, form, {}, keys); }
    static PlayerAction close(const QString& form) { return make(Kind::Close, form); }
    static PlayerAction unhide(const QString& form, const QString& control) { return make(Kind::Unhide, form, control); }
    static PlayerAction tick(int count = 1);
    static PlayerAction answer(const QString& word) { return make(Kind::Answer, {}, {}, word); }
    static PlayerAction input(const QString& text) { return make(Kind::Input, {}, {}, text); }
    static PlayerAction inputCancel() { return make(Kind::Input, {}, {}, {}, true); }
    static PlayerAction file(const QString& path) { return make(Kind::File, {}, {}, path); }
    static PlayerAction fileCancel() { return make(Kind::File, {}, {}, {}, true); }
    // What the game's dialogs get once its window has gone (TERM, the X server lost, a crash): every
    // one of them from then on counts as closed, a message box as its No or OK, an input box and a
    // file dialog as cancelled. It stays queued, answering all of them; a recording cut short while
    // a dialog is open ends with it.
    static PlayerAction cancelDialogs() { return make(Kind::CancelDialogs, {}, {}, {}, true); }

    // An answer to a dialog, which waits for the dialog rather than acting at once.
    bool isAnswer() const
    {
        return kind == Kind::Answer || kind == Kind::Input || kind == Kind::File || kind == Kind::CancelDialogs;
    }

    // The action as one line of a script. A text that a line cannot hold as it is (a line break, a
    // control character, blanks at its ends) is written in the escaped form, which reads back exactly.
    QString line() const;

    bool operator==(const PlayerAction&) const = default;

private:
    static PlayerAction make(Kind kind, const QString& form, const QString& control = {}, const QString& text = {},
                             bool cancel = false)
    {
        PlayerAction a;
        a.kind = kind;
        a.form = form;
        a.control = control;
        a.text = text;
        a.cancel = cancel;
        return a;
    }
};

// Reads a script line's command and the rest of its line (everything after the one blank that
// follows the command) as an action. Returns nothing when the command is no action, or when it is
// one written wrongly; then error says what is wrong with it.
std::optional<PlayerAction> parseAction(const QString& command, const QString& rest, QString* error);
// Every form of an action's line that parseAction reads, the command first: "click FORM.CONTROL",
// "tick [N]", "input-escaped \"TEXT\"".
QStringList actionForms();

// A text between double quotes with \r, \n, \t, \", \\ and \xHH escaped, as the script mode reads
// it back; and the reverse, which fails (nothing, with the reason) on anything else.
QString escapedText(const QString& text);
std::optional<QString> unescapedText(const QString& quoted, QString* error);

// Takes the player's actions on one game.
class PlayerActions {
public:
    explicit PlayerActions(Game& game) : game_(game) {}

    // Why the player cannot take the action now, or nothing when it can be taken. A click wants the
    // control on an open screen that no modal screen blocks, visible, enabled and on top at its
    // centre; a label or picture that does nothing on a click takes it all the same.
    QString refusal(const PlayerAction& action) const;

    // Takes the action as the player would: a click through the control's own click, a click at a
    // pixel and a key through the window, a tick of every running timer of the game. A headless game
    // then runs what the action set off to its end (a tick's count stops early once no timer runs).
    // Returns the refusal, or nothing. Answers are not taken here: they wait for their dialog.
    QString take(const PlayerAction& action);

    // Every click on a control that does something, which the player could make now: buttons,
    // and the pictures and labels that answer a click; the topmost screen's first.
    QList<PlayerAction> clicks() const;

    // Whether a tick would do anything: a timer of an open screen runs.
    bool ticking() const;
    // The interval of the running timers in the game's milliseconds (the shortest, should several
    // run), or 0 when none runs: how long a tick takes in a game played at its own pace.
    int tickInterval() const;

    // After a headless action: how many rounds of events it took to settle (more than 1000: the
    // game went on sending events).
    int lastSettleRounds() const { return settleRounds_; }

private:
    Screen* screen(const QString& form, QString& refused) const;
    QWidget* control(const PlayerAction& action, Screen*& screen, QString& refused) const;
    QList<GameTimer*> runningTimers() const;
    void tickOnce();
    void settle();

    Game& game_;
    int settleRounds_ = 0;
};

} // namespace dusk
