// A session played through the real widgets and recorded (duskwander --record) plays again in the
// script mode to the same state: same character, same trip, same monster.
#include "app/recorder.h"
#include "app/recordingfile.h"
#include "app/screens.h"
#include "app/scriptrunner.h"
#include "app/scripttext.h"
#include "game/forms.h"
#include "game/game.h"
#include "game/statevars.h"
#include "platform/gametimer.h"
#include "platform/random.h"
#include "platform/settle.h"
#include "platform/soundoutput.h"
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include "core/savefile.h"
#include "platform/closesignals.h"
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace dusk {
namespace {

// A clock that stands still unless a test moves it: no pause is long enough for a wait line.
struct TestClock {
    qint64 now = 0;
    SessionRecorder::Clock clock() { return [this] { return now; }; }
};

// The player's answers, as a person would give them at the real dialogs, each after thinking a while.
class Player final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons b) override
    {
        think();
        return b == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override
    {
        think();
        return name;
    }
    QString fileDialog(QWidget*, const FileDialogSettings&) override
    {
        think();
        return file;
    }
    void think()
    {
        if (clock) clock->now += thinking;
    }
    QString name = QStringLiteral("Rec  Order");
    QString file;
    TestClock* clock = nullptr;
    qint64 thinking = 0; // milliseconds spent at each dialog
};

// A click through the window at the control's centre, as the mouse gives it.
void clickOn(Game& game, FormName form, const char* control)
{
    Screen* screen = game.screens.find(form);
    ASSERT_NE(screen, nullptr) << form.latin1();
    auto* w = screen->findChild<QWidget*>(QString::fromLatin1(control));
    ASSERT_NE(w, nullptr) << control;
    ASSERT_NE(screen->windowHandle(), nullptr);
    QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, w->mapTo(screen, w->rect().center()));
    settleEvents();
}

// A recording kept in a text, as a file keeps it: the lines settled, then the open ones.
class TextRecording final : public RecordingOutput {
public:
    explicit TextRecording(QString& text) : text_(text) {}
    void update(const QByteArray& settled, const QByteArray& open) override
    {
        text_ += QString::fromUtf8(settled);
        open_ = QString::fromUtf8(open);
    }
    bool keepsOpenLines() const override { return true; }
    QString open_;

private:
    QString& text_;
};

// A game whose dialogs go to the player through a recorder, as duskwander --record plays it.
struct RecordedGame {
    RecordedGame(Dialogs& player, RecordingOutput& out, std::uint64_t seed, bool headless = true)
        : recorder(player, out, seed, time.clock()),
          game(Services{recorder, random, sound, QCoreApplication::applicationDirPath(), headless})
    {
        random.pinSeed(seed);
        defineScreens(game);
    }
    ~RecordedGame()
    {
        game.screens.closeAll();
        settleEvents();
    }
    TestClock time;
    SessionRecorder recorder;
    GameRandom random;
    RecordingSoundOutput sound;
    Game game;
};

// The way to the road to the Abandon Mines, recorded: a new Wizard called "Rec  Order" walks in.
void walkIn(Game& game)
{
    game.screens.show(forms::cselect);
    settleEvents();
    clickOn(game, forms::cselect, "Command2");
    clickOn(game, forms::cselect, "Option2");
    clickOn(game, forms::cselect, "Create");
    clickOn(game, forms::cselect, "charname");
    clickOn(game, forms::cselect, "Continue");
    clickOn(game, forms::Cview, "Command3");
    clickOn(game, forms::Area1, "Image1");
    clickOn(game, forms::Area1, "Travel2");
    clickOn(game, forms::Encounter, "moveahead");
}

// Ticks of the travel timer by hand, as the script mode gives them.
void tick(Game& game, int n)
{
    for (int k = 0; k < n; ++k) {
        for (GameTimer* t : game.screens.find(forms::Encounter)->findChildren<GameTimer*>()) t->tick();
        settleEvents();
    }
}

// Plays a script in the script mode: its exit status, and what it printed on its two outputs.
int playScript(QByteArray script, QString& printed, QString& errors)
{
    ScriptText in(std::move(script));
    QTextStream o(&printed), e(&errors);
    ScriptRunner runner(o, e, QCoreApplication::applicationDirPath());
    return runner.run(in);
}

const QStringList kCompared = {"pname", "pclass", "plvl", "php", "pmp", "pabi", "pexp", "pgold", "tier", "route",
                               "traveldist", "travelsub", "regentick", "monname", "monhp", "mondist", "infight", "intown",
                               "inrealm", "predpot"};

TEST(Record, ASessionPlaysAgainToTheSameState)
{
    QString script;
    TextRecording out(script);
    QStringList recorded;
    {
        Player player;
        RecordedGame session(player, out, 4242);
        Game& game = session.game;
        walkIn(game);
        tick(game, 40);
        clickOn(game, forms::Encounter, "quit"); // Quit Game, answered No
        session.recorder.finish();
        const auto vars = stateVars(game);
        for (const QString& name : kCompared)
            for (const StateVar& v : vars)
                if (v.name == name) recorded << name + QLatin1Char('=') + v.get();
    }
    ASSERT_EQ(recorded.size(), kCompared.size());
    // the answer goes before the click that asks for it, as the script mode wants it
    EXPECT_TRUE(script.contains(QLatin1String("\nclick cselect.Create\ninput Rec  Order\nclick cselect.charname\n"))) << qPrintable(script);
    EXPECT_TRUE(script.contains(QLatin1String("\nanswer no\nclick Encounter.quit\n"))) << qPrintable(script);
    // ticks in a row are one line; a tick while the timer is off (the walk stopped) is nothing
    EXPECT_TRUE(script.contains(QRegularExpression(QStringLiteral("\nclick Encounter.moveahead\ntick [1-9][0-9]*\n")))) << qPrintable(script);

    QString printed, errors;
    ASSERT_EQ(playScript(script.toUtf8() + "get " + kCompared.join(QLatin1Char(' ')).toUtf8() + '\n', printed, errors), 0)
        << qPrintable(errors) << qPrintable(script);
    EXPECT_EQ(printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts), recorded) << qPrintable(script);
}

// A name is played again exactly as it was typed: blanks around it or only blanks, a # at its
// start, quotes, and a line break or a tab pasted into the box with it.
TEST(Record, NamesPlayAgainAsTheyWereTyped)
{
    for (const QString& name : {QStringLiteral("   "), QStringLiteral("  Ada  "), QStringLiteral("#1"), QStringLiteral("\"Bob\" "),
                                QStringLiteral("Bob\nSmith"), QStringLiteral("Bob\r\nclick cselect.Quit"), QStringLiteral("tab\tbed\\")}) {
        QString script;
        TextRecording out(script);
        QString named;
        {
            Player player;
            player.name = name;
            RecordedGame recorded(player, out, 11);
            Game& game = recorded.game;
            game.screens.show(forms::cselect);
            settleEvents();
            for (const char* control : {"Command2", "Create", "charname"}) clickOn(game, forms::cselect, control);
            recorded.recorder.finish();
            for (const StateVar& v : stateVars(game))
                if (v.name == QLatin1String("pname")) named = v.get();
        }
        QString printed, errors;
        ASSERT_EQ(playScript(script.toUtf8() + "get pname\n", printed, errors), 0) << qPrintable(errors) << qPrintable(script);
        EXPECT_EQ(printed, QStringLiteral("pname=%1\n").arg(named)) << qPrintable(script);
    }
}

// Ticks that come by the clock, as in real play, are one line too.
TEST(Record, TicksByTheClockInARowAreOneLine)
{
    QString script;
    TextRecording out(script);
    Player player;
    RecordedGame recorded(player, out, 7, false);
    Game& game = recorded.game;
    game.screens.clock().setSpeed(20);
    walkIn(game);
    GameTimer* timer = game.screens.find(forms::Encounter)->findChild<GameTimer*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isRunning(); }, 10000)) << "a find or a monster stops the walk";
    clickOn(game, forms::Encounter, "quit");
    recorded.recorder.finish();
    static const QRegularExpression ticks(QStringLiteral("\nclick Encounter.moveahead\ntick ([0-9]+)\nanswer no\nclick Encounter.quit\n$"));
    const auto m = ticks.match(script);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(script);
    EXPECT_GT(m.captured(1).toInt(), 1);
}

// A player who dies at the Exit Game box: the program ends there, with the click in progress.
enum class Death { Abort, Fault, Kill, Exit };
Death dying = Death::Abort;

// A store through a null pointer, as a real fault is: past the undefined-behaviour checks, which
// would otherwise stop the program before the fault that the crash handlers are for.
__attribute__((noinline, no_sanitize("undefined"))) void faultOnPurpose(volatile int* nowhere) { *nowhere = 1; }

class DyingPlayer final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons) override
    {
        switch (dying) {
        case Death::Abort: std::abort();
        case Death::Fault: faultOnPurpose(nullptr); break;                 // the sanitizer, if any, reports it
        case Death::Kill: raise(SIGKILL); break;                            // no handler runs: the file holds it already
        case Death::Exit: std::exit(1);                                     // as Qt ends the program when the X server goes
        }
        std::abort();
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return QStringLiteral("Rec  Order"); }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }
};

// A recorded walk onto the road, three ticks, and a click on Quit Game, whose box the player answers.
void recordToTheExitBox(Dialogs& player, const QString& path)
{
    RecordingFile out;
    if (!out.open(path).isEmpty()) std::exit(3);
    RecordedGame recorded(player, out, 4242);
    Game& game = recorded.game;
    walkIn(game);
    tick(game, 3);
    clickOn(game, forms::Encounter, "quit");
}

void recordUntilDeath(const QString& path)
{
    DyingPlayer player;
    recordToTheExitBox(player, path);
    std::exit(4); // never reached
}

bool inDeathTestChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A FIFO's reader in another thread: everything written to it until the last writer goes.
class FifoReader {
public:
    explicit FifoReader(const QString& path)
        : thread_([this, name = QFile::encodeName(path)] {
              const int fd = ::open(name.constData(), O_RDONLY);
              char buffer[4096];
              for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) != 0;)
                  if (n > 0) read_.append(buffer, n);
              if (fd >= 0) ::close(fd);
          })
    {
    }
    QString all()
    {
        thread_.join();
        return QString::fromUtf8(read_);
    }

private:
    QByteArray read_;
    std::thread thread_;
};

// However the program dies inside an action, a file or a FIFO being recorded ends with that action,
// the ticks and answers before it: played again, it stops at the very action that failed. A fault
// still gets the sanitizer's own report, with its stack, when the program runs under one.
TEST(Record, AProgramThatDiesInsideAnActionLeavesThatActionInTheRecording)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#if defined(__SANITIZE_ADDRESS__) // GCC's name; Clang's is its address_sanitizer feature
    constexpr bool sanitized = true;
#elif defined(__has_feature)
    constexpr bool sanitized = __has_feature(address_sanitizer);
#else
    constexpr bool sanitized = false;
#endif
    struct Case {
        Death death;
        std::function<bool(int)> ended;
        const char* said;
        bool fifo;
    };
    const std::function<bool(int)> faulted = [](int status) {
        return sanitized ? ::testing::ExitedWithCode(1)(status) : ::testing::KilledBySignal(SIGSEGV)(status);
    };
    const std::vector<Case> cases = {
        {Death::Abort, ::testing::KilledBySignal(SIGABRT), "", false},
        {Death::Fault, faulted, sanitized ? "AddressSanitizer: SEGV.*#0 " : "", false},
        {Death::Kill, ::testing::KilledBySignal(SIGKILL), "", false},
        {Death::Exit, ::testing::ExitedWithCode(1), "", false},
        {Death::Abort, ::testing::KilledBySignal(SIGABRT), "", true},
        {Death::Fault, faulted, sanitized ? "AddressSanitizer: SEGV.*#0 " : "", true},
        {Death::Exit, ::testing::ExitedWithCode(1), "", true},
        // a pipe keeps only lines that stay as they are: a killed program's action in progress is lost
    };
    // the dying run is a program of its own (the test's, started again): names both know
    const QDir folder(QCoreApplication::applicationDirPath());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(testing::Message() << "case " << k);
        const QString path = folder.filePath(QStringLiteral("dying-session-%1.script").arg(k));
        dying = c.death;
        std::optional<FifoReader> reader;
        if (c.fifo && !inDeathTestChild()) {
            QFile::remove(path);
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            reader.emplace(path);
        }
        EXPECT_EXIT(recordUntilDeath(path), c.ended, c.said);
        const QString script = reader ? reader->all() : readAll(path);
        QFile::remove(path);
        EXPECT_TRUE(script.endsWith(QLatin1String("\nclick Encounter.moveahead\ntick 3\nclick Encounter.quit\n"))) << qPrintable(script);

        // played again, it stops at the very action that failed
        QString printed, errors;
        EXPECT_EQ(playScript(script.toUtf8(), printed, errors), 1);
        const int lines = int(script.count(QLatin1Char('\n')));
        EXPECT_EQ(errors, QStringLiteral("line %1: no answer queued for the message box \"Are You Sure You Want to Exit This Game?\"\n").arg(lines));
    }
}

// A player's pauses of 100 ms or more are noted before their actions, after the answers they queue:
// counted from the player's last action or answer, or from the timer's last tick, which needs none.
// The script mode skips them and plays the same game.
TEST(Record, ThePlayersPausesAreNotedBeforeTheirActions)
{
    QString script;
    TextRecording out(script);
    QStringList recorded;
    {
        Player player;
        RecordedGame session(player, out, 99);
        player.clock = &session.time;
        player.thinking = 4000;
        Game& game = session.game;
        qint64& now = session.time.now;
        game.screens.show(forms::cselect);
        settleEvents();
        now += 2500;
        clickOn(game, forms::cselect, "Command2");
        now += 99;
        clickOn(game, forms::cselect, "Option2");
        now += 100;
        clickOn(game, forms::cselect, "Create");
        now += 300;
        clickOn(game, forms::cselect, "charname"); // the player takes 4 s over the name
        clickOn(game, forms::cselect, "Continue");
        clickOn(game, forms::Cview, "Command3");
        clickOn(game, forms::Area1, "Image1");
        clickOn(game, forms::Area1, "Travel2");
        clickOn(game, forms::Encounter, "moveahead");
        for (int k = 0; k < 3; ++k) {
            now += 500;
            tick(game, 1);
        }
        now += 700;
        clickOn(game, forms::Encounter, "quit");
        session.recorder.finish();
        for (const StateVar& v : stateVars(game))
            if (v.name == QLatin1String("pname") || v.name == QLatin1String("traveldist")) recorded << v.name + '=' + v.get();
    }
    EXPECT_TRUE(script.startsWith(QLatin1String("# a session of Duskwander, recorded; duskwander --script plays it again\n"
                                                "seed 99\n"
                                                "wait 2500\nclick cselect.Command2\n"
                                                "click cselect.Option2\n"
                                                "wait 100\nclick cselect.Create\n"
                                                "input Rec  Order\nwait 300\nclick cselect.charname\n"
                                                "click cselect.Continue\n"))) // the 4 s spent naming is no pause before it
        << qPrintable(script);
    EXPECT_TRUE(script.endsWith(QLatin1String("\nclick Encounter.moveahead\ntick 3\nanswer no\nwait 700\nclick Encounter.quit\n")))
        << qPrintable(script);

    QString printed, errors;
    ASSERT_EQ(playScript(script.toUtf8() + "get pname traveldist\n", printed, errors), 0) << qPrintable(errors) << qPrintable(script);
    EXPECT_EQ(printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts), recorded);
}

// A file path chosen in the file dialog with a line break in it plays again as chosen: a character
// saved under such a name is loaded from the start screen, and the script mode loads the same.
TEST(Record, FilePathsWithLineBreaksPlayAgain)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("record-paths"));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("Ada\nLovelace \"1\"\t.rpg");
    Character pc;
    pc.pclass = 2;
    pc.pname = QStringLiteral("Ada");
    pc.plvl = 3;
    pc.php = 17;
    QFile save(QDir(folder).filePath(name));
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write(writeSave(pc, 1));
    save.close();

    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    QString script, loaded;
    {
        TextRecording out(script);
        Player player;
        player.file = QDir(folder).filePath(name);
        RecordedGame session(player, out, 5);
        Game& game = session.game;
        game.screens.show(forms::cselect);
        settleEvents();
        clickOn(game, forms::cselect, "Command1");
        session.recorder.finish();
        for (const StateVar& v : stateVars(game))
            if (v.name == QLatin1String("php")) loaded = v.get();
    }
    EXPECT_EQ(loaded, QStringLiteral("17"));
    EXPECT_TRUE(script.contains(QLatin1String("\nfile-escaped \"Ada\\nLovelace \\\"1\\\"\\t.rpg\"\nclick cselect.Command1\n")))
        << qPrintable(script);
    QString printed, errors;
    EXPECT_EQ(playScript(script.toUtf8() + "get php\n", printed, errors), 0) << qPrintable(errors) << qPrintable(script);
    EXPECT_EQ(printed, QStringLiteral("php=17\n"));
    QDir::setCurrent(before);
    QDir(folder).removeRecursively();
}

// The player sits at a real message box (Qt's, in its own event loop) when TERM comes.
class PlayerAtARealBox final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override
    {
        QTimer::singleShot(100, [] { raise(SIGTERM); });
        return real.messageBox(parent, text, title, buttons);
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return QStringLiteral("Rec  Order"); }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }
    QtDialogs real;
};

void recordUntilTerm(const QString& path)
{
    CloseSignals closing([](int) { QCoreApplication::exit(0); }); // as the game closes
    PlayerAtARealBox player;
    recordToTheExitBox(player, path);
    if (CloseSignals::received()) endBySignal(CloseSignals::received());
    std::exit(4);
}

// TERM while a dialog is open: the dialog counts as cancelled (No), the game closes, the recording
// is written whole and the program ends by TERM. The recording plays again to its end.
TEST(Record, TermAtAnOpenDialogClosesTheGameWithTheRecordingWhole)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("closed-session.script"));
    EXPECT_EXIT(recordUntilTerm(path), ::testing::KilledBySignal(SIGTERM), "");
    const QString script = readAll(path);
    QFile::remove(path);
    EXPECT_TRUE(script.endsWith(QLatin1String("\nclick Encounter.moveahead\ntick 3\nanswer no\nclick Encounter.quit\n"))) << qPrintable(script);
    QString printed, errors;
    EXPECT_EQ(playScript(script.toUtf8() + "get infight\n", printed, errors), 0) << qPrintable(errors) << qPrintable(script);
}

// A pipe cannot take a line back: each action goes once the game has been quiet for a second, a run
// of ticks once a second has passed.
TEST(Record, APipeGetsEachActionOnceTheGameIsQuietForASecond)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("piped-session.fifo"));
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto readNow = [reader] {
        QByteArray got;
        char buffer[4096];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
        return QString::fromUtf8(got);
    };
    RecordingFile out;
    ASSERT_EQ(out.open(path), QString());
    {
        Player player;
        RecordedGame recorded(player, out, 8);
        Game& game = recorded.game;
        qint64& now = recorded.time.now;
        walkIn(game);
        EXPECT_TRUE(readNow().endsWith(QLatin1String("\nclick Area1.Travel2\n")));
        now += 1000;
        QTest::qWait(1300);
        EXPECT_EQ(readNow(), QStringLiteral("click Encounter.moveahead\n"));
        for (int k = 0; k < 4; ++k) {
            now += 300;
            tick(game, 1);
        }
        QTest::qWait(1300); // the tick under way is not final: the game is not quiet a second after it
        EXPECT_EQ(readNow(), QStringLiteral("tick 3\n"));
        now += 1000;
        QTest::qWait(1300);
        EXPECT_EQ(readNow(), QStringLiteral("tick\n"));
    }
    ::close(reader);
    QFile::remove(path);
}

} // namespace
} // namespace dusk
