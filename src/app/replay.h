#pragma once
// A recording (or any script) watched in the real window: duskwander --replay FILE [--speed F].
//
// The lines are the script mode's, carried out by the same session, so a replay ends exactly where
// duskwander --script ends and prints what it prints. The replay only gives them the game's own
// pace: each action after a moment (or after the wait the recording notes), a click shown as its
// button pressed, a tick of the travel timer a whole interval long (the game's clock is turned by
// hand: the ticks come from the recording), and every dialog opened on screen as Qt's own and
// answered as the script says: its button pressed, its text typed.
//
// The player's mouse and keys do nothing to the game meanwhile; Escape ends the replay and hands
// the game over to the player, and a window's close button ends the program. A recording may come
// from anyone: the files the replay saves, loads and writes lie in a temporary folder of its own
// (replayfolder.h), and the script is held as no more than its own bytes.
#include "../system/replayfolder.h"
#include "scriptsession.h"
#include "scripttext.h"
#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QIODevice;
class QRubberBand;

namespace dusk {

class Replay final : public QObject {
public:
    static constexpr double kSlowest = 0.25, kFastest = 20;

    // Checks a whole script for a replay, before anything plays. A line that cannot be read (an
    // unknown command, an action, seed, draw or wait written wrongly) refuses the script: said on
    // err as the script mode says it, "line N: reason", and false is returned.
    static bool check(ScriptText& script, QTextStream& err);

    // recordingFolder: where the files sent with the recording lie (its paths are relative to it).
    // speed: from kSlowest to kFastest times the game's own pace. The sounds go on to heard, if it
    // is given.
    Replay(QTextStream& out, QTextStream& err, const QString& programFolder, ScriptText script,
           const QString& recordingFolder, double speed = 1, SoundOutput* heard = nullptr);
    ~Replay() override;

    // Starts playing on the event loop. ended is called once, with the program's exit status: 0 at
    // the end of the lines (after a last look), at the end of the game or at a window's close
    // button; 1 at a line that fails, which is said on err as "line N: reason" (as in the script
    // mode).
    void start(std::function<void(int status)> ended);

    bool handedOver() const { return handedOver_; }
    // Where the replay's files are saved, loaded and copied to; gone with the replay.
    QString fileFolder() const { return files_.path(); }
    // Ends the replay as its window's close button does (a signal to close the program).
    void close() { finish(0); }
    Game& game() { return session_->game(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ShownDialogs;
    enum class Stage { Begin, Press, Take };

    void advance();
    bool play(const ScriptLine& line);
    bool act(const PlayerAction& action);
    bool tick(const PlayerAction& action);
    void startGame();
    void showPress(const PlayerAction& action);
    void press(QAbstractButton* button);
    void unpress();
    void at(qint64 when);
    qint64 now() const { return clock_.elapsed(); }
    int scaled(qint64 ms) const;
    void handOver();
    void showNotice(Screen& screen);
    void hideNotices();
    static constexpr QLatin1StringView kNoticeName{"replayNotice"};
    QString where() const; // the line the replay has come to, in words
    void fail(int line, const QString& reason);
    void finish(int status);

    QTextStream& out_;
    QTextStream& err_;
    ScriptText script_;
    double speed_;
    bool timed_ = false; // the recording notes its waits
    ReplayFolder files_;
    std::unique_ptr<ShownDialogs> dialogs_;
    std::unique_ptr<ScriptSession> session_;

    std::optional<ScriptLine> current_; // the line being played
    Stage stage_ = Stage::Begin;
    QTimer step_;
    QElapsedTimer clock_;
    qint64 lastEnd_ = 0;     // when the last action ended
    qint64 waited_ = 0;      // the waits noted since, in the game's milliseconds
    qint64 due_ = 0;         // when the action under way is taken
    int ticksLeft_ = 0;      // of the tick line under way
    QPointer<QAbstractButton> pressed_;
    QPointer<QRubberBand> mark_;
    std::function<void(int)> ended_;
    bool handedOver_ = false;
    bool done_ = false;
};

} // namespace dusk
