#pragma once
// Recording a session of normal play as a script (duskwander --record FILE): the seed pinned at
// the start, then every click, dialog answer, file choice, close button and timer tick in the
// order the script mode needs them, so that "duskwander --script FILE" plays the same game again.
//
// An action is settled once the next one starts, after the answers its handlers asked for (the
// script queues answers before the action that asks for them); ticks in a row with no answers are
// one "tick N" line. Before an action the player came to after a pause of 100 ms or more, a
// "wait MS" line notes the pause (from the player's previous action or answer, or the timer's last
// tick), so that a replay keeps the player's rhythm. What is not settled yet (the ticks, the answers
// so far and the action in progress) goes to the output as its open lines (recordingfile.h), so
// that a recording that ends suddenly still plays again up to the very action that was under way.
// While a dialog is open they end with "cancel-dialogs" before that action, until the player's
// answer takes its place: the recording of a game that dies with a dialog open plays again to the
// screen it showed, its dialogs answered as a closed game answers them (cancelled).
#include "../widgets/dialogs.h"
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace dusk {

class RecordingOutput;
class Screen;

class SessionRecorder final : public QObject, public Dialogs {
public:
    // A steady clock in milliseconds.
    using Clock = std::function<qint64()>;

    // The shortest pause noted with a wait line.
    static constexpr qint64 kPauseWorthKeeping = 100;

    // Answers come from inner (the real dialogs); the script goes to out. The clock times the
    // player's pauses (by default the system's steady clock).
    SessionRecorder(Dialogs& inner, RecordingOutput& out, std::uint64_t seed, Clock clock = {});
    ~SessionRecorder() override;

    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(QWidget* parent, const FileDialogSettings& settings) override;

    // Settles and writes everything; the recorder does so itself when it goes.
    void finish();

    // What the recording would end with if the program ended now.
    QString unwritten() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(Screen* screen);
    void started(const QString& line, bool sure = true); // an action's handlers are about to run
    void completed(const QString& line);                  // an action's handlers have run
    void settlePrevious();                                 // the last action can be written now
    void answered(const QString& line);
    void write(const QString& line);
    void writeTicks();
    void writeAnswers();
    template <typename Ask>
    auto ask(Ask ask) -> decltype(ask()); // a dialog, open until it returns
    QString currentLines() const; // the action in progress, after its pause
    void sync();                  // gives the output what was settled since, and the open lines
    void everySecond();

    Dialogs& inner_;
    RecordingOutput& out_;
    Clock clock_;
    QByteArray settled_;   // lines settled since the last sync
    QStringList answers_;  // the answers given since the current action started
    QString current_;      // the action that started last, not yet written
    bool sure_ = false;    // the current action is known to have happened (not only a release)
    int ticks_ = 0;        // finished ticks in a row with no answers, not yet written
    qint64 pause_ = 0;     // how long the player waited before the current action
    qint64 lastInput_ = 0; // when the player last acted or answered, or the timer last ticked
    int dialogsOpen_ = 0;  // dialogs being answered now
    bool finished_ = false;
    QSet<Screen*> watched_;
    QTimer second_;
};

} // namespace dusk
