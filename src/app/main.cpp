// Duskwander: start the game, play a script headless (duskwander --script FILE), or watch one
// played in the real window (duskwander --replay FILE).
#include "../core/savefile.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "datafolder.h"
#include "gamecommandline.h"
#include "look.h"
#include "recorder.h"
#include "../system/recordingfile.h"
#include "replay.h"
#include "scripttext.h"
#include "scriptrunner.h"
#include "windowscale.h"
#include "../system/closesignals.h"
#include "../widgets/dialogs.h"
#include "../widgets/firstframe.h"
#include "../system/logging.h"
#include "../system/random.h"
#include "../access/screenreader.h"
#include "../sound/sdlsound.h"
#include "screens.h"
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// Reads a whole script, or says why it cannot on standard error.
bool readScript(dusk::ScriptText& script, const QString& path, const char* what)
{
    const QString problem = script.read(path);
    if (problem.isEmpty()) return true;
    std::fprintf(stderr, "duskwander: cannot read the %s %s: %s\n", what, qPrintable(path), qPrintable(problem));
    return false;
}

int playScript(int argc, char** argv, const QString& path)
{
    dusk::ScriptText script;
    if (!readScript(script, path, "script")) return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dusk::setUpLook(app);
    QTextStream out(stdout), err(stderr);
    dusk::ScriptRunner runner(out, err, dusk::gameDataFolder(QCoreApplication::applicationDirPath()));
    return runner.run(script);
}

// A recording watched in the window. The whole file is read and checked first: one that cannot be
// read is refused with status 2, a line of it that cannot be read with status 1, before any window
// opens. TERM, INT and HUP close the replay as its window's close button does: the replay's folder
// goes, and main() then ends by the signal.
int replay(int argc, char** argv, const QString& path, double speed, dusk::SoundChoice hearing, double scale)
{
    QTextStream out(stdout), err(stderr);
    dusk::ScriptText script;
    if (!readScript(script, path, "recording")) return 2;
    if (!dusk::Replay::check(script, err)) return 1;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); // the replay types into Qt's own
    const auto app = dusk::makeApplication(argc, argv, scale);
    dusk::setUpLook(*app);
    const QString folder = dusk::gameDataFolder(QCoreApplication::applicationDirPath());
    dusk::SdlSoundOutput sound(folder, QDir(folder).filePath(QStringLiteral("music")), QString::fromLatin1(kSoundFont),
                               {}, hearing);
    const QString recordingFolder = script.folder();
    dusk::Replay replay(out, err, folder, std::move(script), recordingFolder, speed, &sound);
    if (replay.fileFolder().isEmpty()) {
        std::fprintf(stderr, "duskwander: cannot make a folder for the replay's files\n");
        return 2;
    }
    dusk::CloseSignals closing([&replay](int) { replay.close(); });
    replay.start([](int status) { QCoreApplication::exit(status); });
    return QApplication::exec();
}

// A recording that cannot be written is said on standard error and in a message box that does not
// hold the game up: the game plays on without it.
void sayRecordingTrouble(const QString& trouble, bool playing)
{
    std::fprintf(stderr, "duskwander: %s\n", qPrintable(trouble));
    if (!playing) return;
    // shown from the event loop, not in the middle of the click or tick whose line failed
    QTimer::singleShot(0, qApp, [trouble] {
        auto* box = new QMessageBox(QMessageBox::Warning, dusk::gameTitle(),
                                    QStringLiteral("The game is no longer recorded: %1.").arg(trouble), QMessageBox::Ok);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
}

// Tests that play the real window (tests/a11y) ask for a few things through the environment, never
// set in a game: DUSK_TEST_SEED=N pins the random numbers to N as --record pins them, so the same
// play meets the same monsters; DUSK_TEST_CLOCK_SPEED=F runs the game's clock F times as fast, so a
// walk through the woods takes seconds; DUSK_TEST_DEVELOPER=1 shows the road's developer button,
// the way to the test panel (the script mode's "unhide Encounter.Command1").
struct TestSettings {
    std::optional<std::uint64_t> seed;
    double clockSpeed = 1;
    bool developer = false;

    static TestSettings fromEnvironment()
    {
        TestSettings t;
        bool number = false;
        const auto seed = qEnvironmentVariable("DUSK_TEST_SEED").toULongLong(&number);
        if (number) t.seed = seed;
        const double speed = qEnvironmentVariable("DUSK_TEST_CLOCK_SPEED").toDouble(&number);
        if (number && speed > 0) t.clockSpeed = speed;
        t.developer = qEnvironmentVariable("DUSK_TEST_DEVELOPER") == QLatin1String("1");
        return t;
    }
};

// Shows the road's developer button each time the road opens.
class DeveloperButton final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == dusk::forms::Encounter.toString())
            if (auto* button = watched->findChild<QWidget*>(QStringLiteral("Command1"))) button->show();
        return false;
    }
};

int play(int argc, char** argv, const QString& recordTo, dusk::SoundChoice hearing, double scale)
{
    // Qt draws every window, picture and font that much larger, the pictures being vector art
    const auto app = dusk::makeApplication(argc, argv, scale);
    // TERM, INT and HUP close the game as Quit does: main() then ends by the same signal
    dusk::CloseSignals closing([](int) { QCoreApplication::exit(0); });
    dusk::endAfterFirstFrameIfAsked(); // for scripts/bench.sh
    dusk::setUpLook(*app);
    const QString folder = dusk::gameDataFolder(QCoreApplication::applicationDirPath());
    dusk::QtDialogs qtDialogs;
    dusk::GameRandom random;
    const TestSettings test = TestSettings::fromEnvironment();
    if (test.seed) random.pinSeed(*test.seed);
    bool playing = true; // until the game closes
    // a recorded session pins its seed, so that its script draws the same numbers again
    dusk::RecordingFile record;
    std::unique_ptr<dusk::SessionRecorder> recorder;
    if (!recordTo.isEmpty()) {
        if (const QString why = record.open(recordTo); !why.isEmpty()) {
            std::fprintf(stderr, "duskwander: cannot write %s: %s\n", qPrintable(recordTo), qPrintable(why));
            return 2;
        }
        record.failed = [&playing](const QString& trouble) { sayRecordingTrouble(trouble, playing); };
        const auto seed = test.seed.value_or(std::uint64_t(QDateTime::currentMSecsSinceEpoch()));
        random.pinSeed(seed);
        recorder = std::make_unique<dusk::SessionRecorder>(qtDialogs, record, seed);
    }
    dusk::Dialogs& dialogs = recorder ? static_cast<dusk::Dialogs&>(*recorder) : qtDialogs;
    dusk::SdlSoundOutput sound(folder, QDir(folder).filePath(QStringLiteral("music")), QString::fromLatin1(kSoundFont),
                               {}, hearing);
    dusk::Game game(dusk::Services{dialogs, random, sound, folder, false});
    dusk::defineScreens(game);
    game.screens.clock().setSpeed(test.clockSpeed);
    DeveloperButton developer;
    if (test.developer) app->installEventFilter(&developer);
    // what changes on the screens is said by the desktop's screen reader, while one runs
    dusk::ScreenReaderNarration narration(game.screens);
    game.onEnd([] { QCoreApplication::exit(0); });
    game.screens.show(dusk::forms::cselect);
    const int status = QApplication::exec();
    playing = false;
    game.screens.closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the screens go before the game
    if (recorder) recorder->finish();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    dusk::letWritesFailPastTheFileSizeLimit(); // a save past ulimit -f says "Not Saved" instead of ending the game
    std::signal(SIGPIPE, SIG_IGN); // a write to a pipe whose reader went fails instead of ending the game
    dusk::GameCommandLine line;
    line.read(argc, argv); // --help, --version and a mistake end the program here
    const dusk::GameOptions options = line.options();
    dusk::installMessageFilter(); // a script's standard error is kept for its own failures
    int qtArgc = 1; // the command line is the game's own: Qt reads none of it
    if (!options.script.isEmpty()) {
        dusk::drawScreensLarger(options.scale);
        return playScript(qtArgc, argv, options.script);
    }
    const int status = !options.replay.isEmpty() ? replay(qtArgc, argv, options.replay, options.speed.value_or(1), options.sound, options.scale)
                                      : play(qtArgc, argv, options.record, options.sound, options.scale);
    if (const int signal = dusk::CloseSignals::received()) dusk::endBySignal(signal);
    return status;
}
