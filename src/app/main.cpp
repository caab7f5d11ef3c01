// Duskwander: start the game, play a script headless (duskwander --script FILE), or watch one
// played in the real window (duskwander --replay FILE).
#include "../core/savefile.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "datafolder.h"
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
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// Every option, one a line; the man page (docs/duskwander.6) says more of each.
constexpr const char* kHelp =
    "Usage: duskwander [OPTION]...\n"
    "Play Duskwander, a fantasy role-playing game.\n"
    "\n"
    "  --scale FACTOR  draw every screen FACTOR times larger, from 1 to 4 (such as 1.5 or 2)\n"
    "  --mute          play without any sound\n"
    "  --no-music      play the sound effects without the music\n"
    "  --record FILE   play, and write the session to FILE as a script\n"
    "  --script FILE   play the commands in FILE headless (- reads standard input)\n"
    "  --replay FILE   watch the recording or script FILE played in the window\n"
    "  --speed FACTOR  play a replay FACTOR times as fast, from 0.25 to 20 (such as 0.5 or 4)\n"
    "  -h, --help      show this help and end\n"
    "  --version       show the version and end\n";

struct Options {
    const char* script = nullptr;
    const char* record = nullptr;
    double scale = 0; // 0: the desktop's own scaling
    const char* replay = nullptr;
    std::optional<double> speed;
    dusk::SoundChoice sound = dusk::SoundChoice::Everything;
};

// Reads the command line into options, from left to right. Returns the exit status when the
// program ends here: 0 after --help or --version, 2 after a mistake, which is said on standard
// error in one line with the hint to --help.
std::optional<int> readOptions(int argc, char** argv, Options& options)
{
    const auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "duskwander: %s\nTry 'duskwander --help' for more information.\n", why.c_str());
        return 2;
    };
    for (int k = 1; k < argc; ++k) {
        std::string name = argv[k];
        const char* attached = nullptr; // the VALUE of --name=VALUE
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            attached = argv[k] + equals + 1;
            name.resize(equals);
        }
        const bool flag = name == "--help" || name == "-h" || name == "--version" || name == "--mute" || name == "--no-music";
        const bool valued = name == "--script" || name == "--record" || name == "--scale" || name == "--replay" || name == "--speed";
        if (!flag && !valued)
            return refuse(name.starts_with('-') && name != "-" ? "unknown option '" + name + "'"
                                                              : "unexpected argument '" + name + "'");
        if (flag && attached) return refuse("option '" + name + "' takes no value");
        const char* given = attached ? attached : valued && k + 1 < argc ? argv[++k] : nullptr;
        if (valued && (!given || !*given))
            return refuse("option '" + name + "' needs " + (name == "--scale" || name == "--speed" ? "a FACTOR" : "a FILE"));

        if (name == "--help" || name == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (name == "--version") {
            std::puts("Duskwander " DUSK_VERSION);
            return 0;
        }
        if (name == "--mute") {
            options.sound = dusk::SoundChoice::Nothing;
        } else if (name == "--no-music") {
            if (options.sound == dusk::SoundChoice::Everything) options.sound = dusk::SoundChoice::EffectsOnly;
        } else if (name == "--script") {
            options.script = given;
        } else if (name == "--record") {
            options.record = given;
        } else if (name == "--replay") {
            options.replay = given;
        } else if (name == "--speed") {
            bool number = false;
            const double factor = QByteArray(given).toDouble(&number);
            if (!number || !(factor >= dusk::Replay::kSlowest && factor <= dusk::Replay::kFastest))
                return refuse("--speed takes a factor from 0.25 to 20, such as 0.5 or 4, not '" + std::string(given) + "'");
            options.speed = factor;
        } else { // --scale
            bool number = false;
            const double factor = QByteArray(given).toDouble(&number);
            if (!number || !(factor >= 1 && factor <= 4))
                return refuse("--scale takes a factor from 1 to 4, such as 1.5 or 2, not '" + std::string(given) + "'");
            options.scale = factor;
        }
    }
    if (options.script && options.record) return refuse("--script and --record cannot be used together");
    if (options.replay && options.script) return refuse("--replay and --script cannot be used together");
    if (options.replay && options.record) return refuse("--replay and --record cannot be used together");
    if (options.speed && !options.replay) return refuse("--speed is for --replay only");
    return std::nullopt;
}

// Reads a whole script, or says why it cannot on standard error.
bool readScript(dusk::ScriptText& script, const char* path, const char* what)
{
    const QString problem = script.read(QString::fromLocal8Bit(path));
    if (problem.isEmpty()) return true;
    std::fprintf(stderr, "duskwander: cannot read the %s %s: %s\n", what, path, qPrintable(problem));
    return false;
}

int playScript(int argc, char** argv, const char* path)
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
int replay(int argc, char** argv, const char* path, double speed, dusk::SoundChoice hearing, double scale)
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

int play(int argc, char** argv, const char* recordTo, dusk::SoundChoice hearing, double scale)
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
    if (recordTo) {
        if (const QString why = record.open(QString::fromLocal8Bit(recordTo)); !why.isEmpty()) {
            std::fprintf(stderr, "duskwander: cannot write %s: %s\n", recordTo, qPrintable(why));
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
    Options options;
    if (const auto status = readOptions(argc, argv, options)) return *status;
    dusk::installMessageFilter(); // a script's standard error is kept for its own failures
    int qtArgc = 1; // the command line is the game's own: Qt reads none of it
    if (options.script) {
        dusk::drawScreensLarger(options.scale);
        return playScript(qtArgc, argv, options.script);
    }
    const int status = options.replay ? replay(qtArgc, argv, options.replay, options.speed.value_or(1), options.sound, options.scale)
                                      : play(qtArgc, argv, options.record, options.sound, options.scale);
    if (const int signal = dusk::CloseSignals::received()) dusk::endBySignal(signal);
    return status;
}
