// Duskwander: start the game, or play a script headless (duskwander --script FILE).
#include "../core/savefile.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "look.h"
#include "recorder.h"
#include "scriptrunner.h"
#include "../platform/dialogs.h"
#include "../platform/firstframe.h"
#include "../platform/random.h"
#include "../platform/sdlsound.h"
#include "screens.h"
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

void usage(FILE* to)
{
    std::fputs("usage: duskwander              start the game\n"
               "       duskwander --script FILE  play the commands in FILE without a display (- reads them\n"
               "                                 from standard input)\n"
               "       duskwander --record FILE  play, and write the session to FILE as a script\n"
               "       duskwander --version\n",
               to);
}

// The offscreen platform complains about what it cannot do (raise a window) and the runtime folder it
// does not need; a script's standard error is kept for its own failures.
void quietOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int playScript(int argc, char** argv, const char* path)
{
    qInstallMessageHandler(quietOffscreenNoise);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dusk::setUpLook(app);
    QFile script;
    const bool opened = std::strcmp(path, "-") == 0 ? script.open(stdin, QIODevice::ReadOnly)
                                                   : (script.setFileName(QString::fromLocal8Bit(path)),
                                                      script.open(QIODevice::ReadOnly));
    if (!opened) {
        std::fprintf(stderr, "duskwander: cannot read the script %s\n", path);
        return 2;
    }
    QTextStream out(stdout), err(stderr);
    dusk::ScriptRunner runner(out, err, QCoreApplication::applicationDirPath());
    return runner.run(script);
}

int play(int argc, char** argv, const char* recordTo = nullptr)
{
    QApplication app(argc, argv);
    dusk::endAfterFirstFrameIfAsked(); // for scripts/bench.sh
    dusk::setUpLook(app);
    const QString folder = QCoreApplication::applicationDirPath();
    dusk::QtDialogs qtDialogs;
    dusk::GameRandom random;
    // a recorded session pins its seed, so that its script draws the same numbers again
    QFile record;
    QTextStream recordOut;
    std::unique_ptr<dusk::SessionRecorder> recorder;
    if (recordTo) {
        record.setFileName(QString::fromLocal8Bit(recordTo));
        if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            std::fprintf(stderr, "duskwander: cannot write %s\n", recordTo);
            return 2;
        }
        recordOut.setDevice(&record);
        const auto seed = std::uint64_t(QDateTime::currentMSecsSinceEpoch());
        random.pinSeed(seed);
        recorder = std::make_unique<dusk::SessionRecorder>(qtDialogs, recordOut, seed);
    }
    dusk::Dialogs& dialogs = recorder ? static_cast<dusk::Dialogs&>(*recorder) : qtDialogs;
    dusk::SdlSoundOutput sound(folder, QDir(folder).filePath(QStringLiteral("music")), QString::fromLatin1(kSoundFont));
    dusk::Game game(dusk::Services{dialogs, random, sound, folder, false});
    dusk::defineScreens(game);
    game.onEnd([] { QCoreApplication::exit(0); });
    game.screens.show(dusk::forms::cselect);
    const int status = app.exec();
    game.screens.closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the screens go before the game
    if (recorder) recorder->finish();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    dusk::letWritesFailPastTheFileSizeLimit(); // a save past ulimit -f says "Not Saved" instead of ending the game
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--script") == 0) {
            if (k + 1 >= argc) {
                usage(stderr);
                return 2;
            }
            return playScript(argc, argv, argv[k + 1]);
        }
        if (std::strcmp(argv[k], "--record") == 0) {
            if (k + 1 >= argc) {
                usage(stderr);
                return 2;
            }
            return play(argc, argv, argv[k + 1]);
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::puts("Duskwander 1.5.1");
            return 0;
        }
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            usage(stdout);
            return 0;
        }
    }
    return play(argc, argv);
}
