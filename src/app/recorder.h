#pragma once
// Recording a session of normal play as a script (duskwander --record FILE): the seed pinned at
// the start, then every click, dialog answer, file choice, close button and timer tick in the
// order the script mode needs them, so that "duskwander --script FILE" plays the same game again.
#include "../platform/dialogs.h"
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <cstdint>

namespace dusk {

class Screen;

class SessionRecorder final : public QObject, public Dialogs {
public:
    // Answers come from inner (the real dialogs); the script goes to out.
    SessionRecorder(Dialogs& inner, QTextStream& out, std::uint64_t seed);
    ~SessionRecorder() override;

    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(QWidget* parent, const FileDialogSettings& settings) override;

    // Writes what is still held back; the recorder does so itself when it goes.
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(Screen* screen);
    void begin();                      // a new action starts: the last one is complete
    void done(const QString& line);    // an action's handlers have run
    void write(const QString& line);

    Dialogs& inner_;
    QTextStream& out_;
    QStringList answers_;   // the answers given since the last action line was written
    QString pending_;       // the last action, written once everything it set off has run
    int pendingTicks_ = 0;  // consecutive ticks, written as one "tick N"
    QSet<Screen*> watched_;
};

} // namespace dusk
