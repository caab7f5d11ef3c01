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
// the game over to the player, and a window's close button ends the program. The files the
// replay saves and loads lie in a temporary folder of its own.
#include "scriptsession.h"
#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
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

    // Reads a whole script for a replay. A line that cannot be read (an unknown command, an action,
    // seed, draw or wait written wrongly) refuses the script: said on err as the script mode says
    // it, "line N: reason", and nothing is returned.
    static std::optional<std::vector<ScriptLine>> read(QIODevice& script, QTextStream& err);

    // recordingFolder: where a file the recording loads but never saved is looked for (its paths
    // are relative to it). speed: from kSlowest to kFastest times the game's own pace. The sounds
    // go on to heard, if it is given.
    Replay(QTextStream& out, QTextStream& err, const QString& programFolder, std::vector<ScriptLine> lines,
           const QString& recordingFolder, double speed = 1, SoundOutput* heard = nullptr);
    ~Replay() override;

    // Starts playing on the event loop. ended is called once, with the program's exit status: 0 at
    // the end of the lines (after a last look), at the end of the game or at a window's close
    // button; 2 at a line that fails, which is said on err as "line N: reason".
    void start(std::function<void(int status)> ended);

    bool handedOver() const { return handedOver_; }
    // Where the replay's files are saved, loaded and copied to; gone with the replay.
    QString fileFolder() const { return files_.path(); }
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
    QString place(const QString& written, bool save);
    void handOver();
    QString where() const; // the line the replay has come to, in words
    void fail(int line, const QString& reason);
    void finish(int status);

    QTextStream& out_;
    QTextStream& err_;
    std::vector<ScriptLine> lines_;
    QDir recordingFolder_;
    double speed_;
    bool timed_ = false; // the recording notes its waits
    QTemporaryDir files_;
    std::unique_ptr<ShownDialogs> dialogs_;
    std::unique_ptr<ScriptSession> session_;

    std::size_t next_ = 0; // the line being played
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
