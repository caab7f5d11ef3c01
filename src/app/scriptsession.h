#pragma once
// The script mode's commands, one line at a time, on one game: the player's actions, the answers
// queued for the dialogs, the printing commands (get, show, screens, dialogs, sounds, echo...),
// seed and draw. The headless script mode (ScriptRunner) plays the lines as fast as it can; a
// replay (Replay) plays the same lines in the real window at the game's own pace.
#include "../game/game.h"
#include "../game/playeraction.h"
#include "../game/statevars.h"
#include "../widgets/dialogs.h"
#include "../system/random.h"
#include "../sound/soundoutput.h"
#include "scripttext.h"
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dusk {

// A line that cannot be carried out; what() is the reason.
struct ScriptFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Says on err that a line failed, as every mode of the script says it: "line N: reason", its
// control characters written as \xHH (a line of a stranger's script never drives the terminal).
void reportFailure(QTextStream& err, int line, const QString& reason);

// A text with its control characters but the tab written as \xHH.
QString printable(const QString& text);

// The dialogs answered from the script's queue. A dialog with no answer waiting is a failure of
// the line that opened it. Once cancel-dialogs comes to the front of the queue it answers every
// dialog that follows, as a closed one, and stays there. Every dialog is noted for the dialogs
// command.
class ScriptDialogs : public Dialogs {
public:
    struct Answer {
        PlayerAction action;
        int line = 0;       // the line of the script that gave it
        bool asked = false; // cancel-dialogs, which stays queued: a dialog took it
    };

    MsgAnswer messageBox(QWidget*, const QString& text, const QString& title, MsgButtons buttons) override;
    QString inputBox(QWidget*, const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(QWidget*, const FileDialogSettings& s) override;

    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    // Where the file a file answer names lies (by default, the path taken from the working folder).
    void placeFilesBy(std::function<QString(const QString& path, bool save)> place) { place_ = std::move(place); }
    void queue(const PlayerAction& answer, int line) { answers_.push_back({answer, line}); }
    const std::deque<Answer>& waiting() const { return answers_; }
    bool failed() const { return !problem_.isEmpty(); }
    QString takeProblem() { return std::exchange(problem_, QString()); }
    QStringList takeLog() { return std::exchange(log_, QStringList()); }

protected:
    // The answer a file dialog was given last: the path as the script wrote it and where it lies.
    struct FileAnswer {
        QString written, placed;
    };
    const FileAnswer& lastFile() const { return lastFile_; }
    // The answer the last dialog took from the queue (cancel-dialogs: its Cancel or No pressed).
    const PlayerAction& lastAnswer() const { return lastAnswer_; }

private:
    bool take(PlayerAction::Kind kind, const QString& what);

    std::deque<Answer> answers_;
    QString programFolder_;
    QStringList log_;
    QString problem_;
    std::function<QString(const QString&, bool)> place_;
    PlayerAction lastAnswer_;
    FileAnswer lastFile_;
};

class ScriptSession {
public:
    // The game's dialogs draw their answers from dialogs; the sounds are noted for the sounds
    // command and go on to heard too, if it is given.
    ScriptSession(QTextStream& out, const QString& programFolder, ScriptDialogs& dialogs, SoundOutput* heard = nullptr);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Carries out a line; throws ScriptFailure with the reason when it cannot. The game starts
    // (the start screen loads) at the first line other than seed and draw.
    void run(const ScriptLine& line);

    // Takes one action as the player would, then lets the game settle; throws ScriptFailure when
    // the game refuses it or a dialog it opened had no answer.
    void take(const PlayerAction& action);

    // Why the line cannot be read at all, without playing it (an unknown command, an action, seed,
    // draw or wait written wrongly), as run would say it; nothing when it can be read.
    static QString misread(const ScriptLine& line);
    // The milliseconds of a wait line.
    static qint64 waitOf(const ScriptLine& line);
    // The longest wait a line may note: a day.
    static constexpr qint64 kLongestWait = qint64(24) * 60 * 60 * 1000;
    // Every form of a line the script mode plays, the command first ("click FORM.CONTROL", "show
    // FORM", "input-escaped \"TEXT\""): the player's actions and the other commands, read from the
    // lists that run and misread go by. The manual page (docs/duskwander.6.in) lists each.
    static QStringList forms();

    // Where the pictures that snap, render and sheet write go (by default, where the line says).
    void placeWrittenBy(std::function<QString(const QString& path)> place) { placeWritten_ = std::move(place); }

    void start();
    bool started() const { return started_; }
    bool ended() const { return game_.ended(); }
    Game& game() { return game_; }
    const PlayerActions& actions() const { return actions_; }
    // The first answer still waiting, which no dialog asked for, as a failure: its line and the reason.
    std::optional<std::pair<int, QString>> unaskedAnswer() const;

private:
    using Handler = void (ScriptSession::*)(const ScriptLine&);
    static const std::vector<std::pair<const char*, Handler>>& commandForms();
    static const QHash<QString, Handler>& commands();

    void settle();
    void print(const QStringList& lines);
    void seed(const ScriptLine&);
    void draw(const ScriptLine&);
    void wait(const ScriptLine&);
    void set(const ScriptLine&);
    void get(const ScriptLine&);
    void echo(const ScriptLine&);
    void pending(const ScriptLine&);
    void show(const ScriptLine&);
    void screens(const ScriptLine&);
    void snap(const ScriptLine&);
    void render(const ScriptLine&);
    void sheet(const ScriptLine&);
    void writePicture(const QImage& picture, const QString& path);
    void sounds(const ScriptLine&);
    void dialogLog(const ScriptLine&);
    Screen* openScreen(const QString& form);
    StateVar& var(const QString& name);

    QTextStream& out_;
    ScriptDialogs& dialogs_;
    GameRandom random_;
    RecordingSoundOutput sound_;
    Game game_;
    PlayerActions actions_{game_};
    std::vector<StateVar> vars_;
    bool started_ = false;
    std::function<QString(const QString&)> placeWritten_;
};

} // namespace dusk
