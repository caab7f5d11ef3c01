// dusk-bench: the foundation's speed in one run, printed side by side (scripts/bench.sh runs it).
//   start   the game and a minimal Qt Widgets program, each started afresh and ended at its first
//           painted frame: time from the start of the process to that frame, and peak memory
//   clicks  real clicks through the window on the game's screens (offscreen platform), each with
//           the repaint it causes: median and 99th percentile
//   ticks   ticks of the travel timer on the road, each with what it sets off (a step, a scene, a
//           monster stepping out, an arrival in town) and the repaint: median and 99th percentile
//   music   how long the sound thread takes to start a new piece of music
//   script  commands per second of the script mode
#include "app/screens.h"
#include "core/classrules.h"
#include "core/savefile.h"
#include "game/forms.h"
#include "game/game.h"
#include "widgets/dialogs.h"
#include "system/random.h"
#include "sound/sdlsound.h"
#include "sound/soundoutput.h"
#include "sound/musicservice.h"
#include "common/roadwalk.h"
#include "system/commandline.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Options {
    std::string game, minimal;
    int runs = 15;
    int clicks = 2000;
    int steps = 20000;
    int ticks = 5000;
};

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(p / 100.0 * double(v.size())));
    return v[at];
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "dusk-bench: %s\n", why.c_str());
    std::exit(2);
}

struct Run {
    double seconds = 0;  // from the spawn to the first frame, or to the end
    double peakMiB = 0;
    std::string out;
};

// Runs a program to its end with extra environment entries, standard output read back and
// standard error dropped.
Run runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> envStrings(extraEnv);
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> env, args;
    for (auto& s : envStrings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> argCopy(argv);
    for (auto& s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) die("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const long long started = monotonicNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) die("cannot start " + argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    Run run;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) die("lost " + argv[0]);
    const long long ended = monotonicNs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die(argv[0] + " failed");
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.seconds = double(ended - started) / 1e9;
    const auto mark = run.out.find("first-frame ");
    if (mark != std::string::npos) run.seconds = double(std::atoll(run.out.c_str() + mark + 12) - started) / 1e9;
    return run;
}

struct StartFigures {
    double ms = 0, peakMiB = 0;
};

void start(const Options& o, StartFigures& game, StartFigures& minimal)
{
    std::vector<double> gameMs, gameMiB, minMs, minMiB;
    for (int k = 0; k < o.runs; ++k) { // taken in turns, so that both meet the same machine
        const Run g = runProgram({o.game}, {"DUSK_BENCH_FIRST_FRAME=1"});
        const Run m = runProgram({o.minimal}, {"DUSK_BENCH_FIRST_FRAME=1"});
        if (g.out.find("first-frame") == std::string::npos) die("the game never said it painted its first frame");
        gameMs.push_back(g.seconds * 1e3);
        gameMiB.push_back(g.peakMiB);
        minMs.push_back(m.seconds * 1e3);
        minMiB.push_back(m.peakMiB);
    }
    game = {median(gameMs), median(gameMiB)};
    minimal = {median(minMs), median(minMiB)};
}

// A Warrior far into the story, so that the character view shows its rings and its amulet.
QString writeHero(const QString& folder)
{
    dusk::Character pc;
    pc.pclass = 1;
    pc.pclassname = QStringLiteral("Warrior");
    pc.pname = QStringLiteral("Hero");
    dusk::FightState fight;
    dusk::ApplyClassRules(pc, fight);
    pc.special[0] = 9;
    const QString path = QDir(folder).filePath(QStringLiteral("hero.rpg"));
    if (!dusk::writeFileAtomically(path, dusk::writeSave(pc, 1)).isEmpty()) die("cannot write a character");
    return path;
}

// Answers every dialog at once: OK or Yes, the name Newbie, the file it is given (or a cancel).
class Answers final : public dusk::Dialogs {
public:
    QString file;
    dusk::MsgAnswer messageBox(QWidget*, const QString&, const QString&, dusk::MsgButtons buttons) override
    {
        return buttons == dusk::MsgButtons::YesNo ? dusk::MsgAnswer::Yes : dusk::MsgAnswer::Ok;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return QStringLiteral("Newbie"); }
    QString fileDialog(QWidget*, const dusk::FileDialogSettings&) override { return file; }
};

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QWidget* control(dusk::Game& game, const char* form, const char* name)
{
    dusk::Screen* screen = game.screens.find(QString::fromLatin1(form));
    QWidget* w = screen ? screen->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
    if (!w) die(std::string("no control ") + form + "." + name);
    return w;
}

// A click as the player makes it, through the window, and everything it causes to be repainted.
double click(QWidget* w)
{
    QElapsedTimer clock;
    clock.start();
    QWidget* window = w->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, w->rect().center()));
    settle();
    return double(clock.nsecsElapsed()) / 1e6;
}

struct ClickFigures {
    double median = 0, p99 = 0;
    double paints = 0; // widgets painted per click: a click that repaints nothing measures nothing
};

// Counts the paint events of every widget.
class PaintCounter final : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    long paints = 0;
};

ClickFigures clicks(int count, const std::function<QWidget*(int)>& target)
{
    for (int k = 0; k < 50; ++k) click(target(k)); // every picture drawn once, the fonts loaded
    std::vector<double> ms;
    PaintCounter counter;
    for (int k = 0; k < count; ++k) ms.push_back(click(target(k)));
    return {median(ms), percentile(ms, 99), double(counter.paints) / count};
}

struct AllClicks {
    ClickFigures title, view, classes;
};

void clickFigures(const Options& o, const QString& folder, AllClicks& figures)
{
    QTemporaryDir dir;
    Answers answers;
    dusk::GameRandom random;
    dusk::RecordingSoundOutput sound;
    dusk::Game game(dusk::Services{answers, random, sound, folder, true});
    dusk::defineScreens(game);
    game.screens.show(dusk::forms::cselect);
    settle();
    // Load, cancelled: the button is pressed and let go over the title picture, nothing else changes
    figures.title = clicks(o.clicks, [&](int) { return control(game, "cselect", "Command1"); });
    answers.file = writeHero(dir.path());
    click(control(game, "cselect", "Command1"));
    const char* items[] = {"Ring1", "Amulet"};
    figures.view = clicks(o.clicks, [&](int k) { return control(game, "Cview", items[k % 2]); });
    click(control(game, "Cview", "Exit")); // back to the start screen
    click(control(game, "cselect", "Command2")); // New
    const char* options[] = {"Option1", "Option2", "Option3", "Option4"};
    figures.classes = clicks(o.clicks, [&](int k) { return control(game, "cselect", options[k % 4]); });
    game.screens.closeAll();
    settle();
}

// Ticks of the travel timer as the road sees them: a Warrior walks the woods between the towns
// with a fixed seed. Each tick is timed with everything it sets off and the repaint; what happens
// between ticks (a monster cleared through the state, the next departure, Forward pressed again
// after a stop) is not.
ClickFigures tickFigures(int count)
{
    Answers answers;
    dusk::RoadWalk walk(answers, settle);
    for (int k = 0; k < 50; ++k) { // the scenes drawn once
        walk.ready()->tick();
        settle();
    }
    std::vector<double> ms;
    PaintCounter counter;
    long painted = 0; // by the ticks alone, not by what readies the road between them
    for (int k = 0; k < count; ++k) {
        dusk::GameTimer* timer = walk.ready();
        (void)walk.sound.takeLines();
        const long before = counter.paints;
        QElapsedTimer clock;
        clock.start();
        timer->tick();
        settle();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        painted += counter.paints - before;
    }
    return {median(ms), percentile(ms, 99), double(painted) / count};
}

// The time the sound thread takes to start a new piece (open, play), as the median of a few.
double musicStart(const QString& folder)
{
    setenv("SDL_AUDIODRIVER", "disk", 1); // a real device would do, but the machine may have none
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    dusk::SdlSoundOutput out(folder, QDir(folder).filePath(QStringLiteral("music")),
                             QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"));
    dusk::MusicService service(out);
    if (service.SoundDevices() != 3) return -1;
    const QString pieces[] = {QStringLiteral("village.mid"), QStringLiteral("outdoor.mid")};
    std::vector<double> ms;
    for (int k = 0; k < 8; ++k) {
        QElapsedTimer clock;
        clock.start();
        service.PlayMedia(pieces[k % 2], true);
        service.PlayWaveAndWait(QStringLiteral("\\sound\\no-such-wave.wav")); // waits for the sound thread
        if (k > 0) ms.push_back(double(clock.nsecsElapsed()) / 1e6); // the first also starts SDL
        service.StopMusic();
    }
    return median(ms);
}

// The script mode's commands per second: a long and a short script, the difference between them,
// so that the program's own start and end are left out.
double scriptSteps(const Options& o)
{
    QTemporaryDir dir;
    const QByteArray hero = writeHero(dir.path()).toUtf8();
    const auto write = [&](const QString& name, int rounds) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly)) die("cannot write a script");
        f.write("draw 0.5\nfile " + hero + "\nclick cselect.Command1\n");
        for (int k = 0; k < rounds; ++k)
            f.write("click Cview.Ring1\nshow Cview.lvluptxt\nget php pname\nclick Cview.Amulet\nset pgold 100\n");
        return 3 + 5 * rounds;
    };
    const int shortLines = write("short.script", 10);
    const int longLines = write("long.script", o.steps / 5);
    std::vector<double> rates;
    for (int k = 0; k < 3; ++k) {
        const Run s = runProgram({o.game, "--script", dir.filePath("short.script").toStdString()}, {});
        const Run l = runProgram({o.game, "--script", dir.filePath("long.script").toStdString()}, {});
        rates.push_back(double(longLines - shortLines) / std::max(1e-9, l.seconds - s.seconds));
    }
    return median(rates);
}

} // namespace

int main(int argc, char** argv)
{
    dusk::CommandLine line("dusk-bench", QStringLiteral("Measures the game's start, clicks, ticks, music and script mode against a minimal Qt program."));
    line.add({QStringLiteral("game"), QStringLiteral("the game's program"), QStringLiteral("PROGRAM")});
    line.add({QStringLiteral("minimal"), QStringLiteral("the minimal Qt Widgets program"), QStringLiteral("PROGRAM")});
    Options o;
    const auto count = [&line](const char* name, const char* description, int least) {
        line.add({QString::fromLatin1(name), QString::fromLatin1(description), QStringLiteral("NUMBER")},
                 dusk::CommandLine::wholeNumber(quint64(least), 10'000'000));
    };
    count("runs", "starts of each program (default 15)", 1);
    count("clicks", "clicks measured (default 2000)", 1);
    count("ticks", "ticks of the travel timer measured (default 5000)", 1);
    count("steps", "commands of the script mode measured (default 20000)", 100); // more than the short script's 50 commands it is measured against
    line.read(argc, argv);
    o.game = line.value(QStringLiteral("game")).toStdString();
    o.minimal = line.value(QStringLiteral("minimal")).toStdString();
    if (o.game.empty() || o.minimal.empty()) line.refuse(QStringLiteral("--game and --minimal are needed"));
    o.runs = int(line.wholeNumber(QStringLiteral("runs"), quint64(o.runs)));
    o.clicks = int(line.wholeNumber(QStringLiteral("clicks"), quint64(o.clicks)));
    o.ticks = int(line.wholeNumber(QStringLiteral("ticks"), quint64(o.ticks)));
    o.steps = int(line.wholeNumber(QStringLiteral("steps"), quint64(o.steps)));
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string shown = platform && *platform ? platform : (std::getenv("DISPLAY") ? "xcb" : "default");

    StartFigures game, minimal;
    start(o, game, minimal);
    const double steps = scriptSteps(o);

    // the rest runs in this process, on the offscreen platform
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1; // the command line is the tool's own: Qt reads none of it
    QApplication app(qtArgc, argv);
    const QString folder = QFileInfo(QString::fromStdString(o.game)).absolutePath();
    AllClicks clicked;
    clickFigures(o, folder, clicked);
    const ClickFigures ticked = tickFigures(o.ticks);
    const double music = musicStart(folder);

    std::printf("Duskwander benchmark: medians of %d starts on the %s platform\n", o.runs, shown.c_str());
    std::printf("%-34s %12s %12s %8s\n", "", "duskwander", "minimal Qt", "ratio");
    std::printf("%-34s %9.1f ms %9.1f ms %7.2fx\n", "start to first screen", game.ms, minimal.ms, game.ms / minimal.ms);
    std::printf("%-34s %8.1f MiB %8.1f MiB %7.2fx\n", "peak memory", game.peakMiB, minimal.peakMiB, game.peakMiB / minimal.peakMiB);
    for (const auto& [what, f] : {std::pair{"click, start screen button", clicked.title},
                                  {"click, character view message", clicked.view},
                                  {"click, class choice (new picture)", clicked.classes}})
        std::printf("%-34s median %.3f ms, 99th percentile %.3f ms (%d clicks, %.1f widgets painted each)\n",
                    what, f.median, f.p99, o.clicks, f.paints);
    std::printf("%-34s median %.3f ms, 99th percentile %.3f ms (%d ticks, %.1f widgets painted each)\n",
                "tick of the travel timer", ticked.median, ticked.p99, o.ticks, ticked.paints);
    if (music >= 0) std::printf("%-34s median %.1f ms\n", "music: start of a new piece", music);
    else std::printf("%-34s no sound output\n", "music: start of a new piece");
    std::printf("%-34s %.0f steps/s\n", "script mode", steps);
    return 0;
}
