#pragma once
// Recording a session of normal play as a script (duskwander --record FILE): the seed pinned at
// the start, then every click, dialog answer, file choice, close button and timer tick in the
// order the script mode needs them, so that "duskwander --script FILE" plays the same game again.
//
// An action is written once the next one starts, after the answers its handlers asked for (the
// script queues answers before the action that asks for them); ticks in a row with no answers are
// one "tick N" line. Should the game die meanwhile (a fatal signal, an abort, a sanitizer's
// report), what is not yet written (the ticks, the answers so far and the action in progress) is
// written at once, so that the recording plays again up to the very action that failed.
#include "../platform/dialogs.h"
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <string>

namespace dusk {

class Screen;

class SessionRecorder final : public QObject, public Dialogs {
public:
    // Answers come from inner (the real dialogs); the script goes to out. When out writes to a
    // file, the recorder also writes its last lines there if the program dies.
    SessionRecorder(Dialogs& inner, QTextStream& out, std::uint64_t seed);
    ~SessionRecorder() override;

    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(QWidget* parent, const FileDialogSettings& settings) override;

    // Writes what is still held back; the recorder does so itself when it goes.
    void finish();

    // What the recording would end with if the program died now (for tests).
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
    void keepTail(); // what a crash would write, made ready beforehand

    Dialogs& inner_;
    QTextStream& out_;
    QStringList answers_;  // the answers given since the current action started
    QString current_;      // the action that started last, not yet written
    bool sure_ = false;    // the current action is known to have happened (not only a release)
    int ticks_ = 0;        // finished ticks in a row with no answers, not yet written
    QSet<Screen*> watched_;
    int fd_ = -1;          // the file out writes to, if any
    std::string tails_[2]; // what a crash writes: one being made while the other stands ready
    int tail_ = 0;
};

} // namespace dusk
