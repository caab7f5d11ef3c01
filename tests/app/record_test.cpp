// A session played through the real widgets and recorded (duskwander --record) plays again in the
// script mode to the same state: same character, same trip, same monster.
#include "app/recorder.h"
#include "system/recordingfile.h"
#include "app/screens.h"
#include "app/scriptrunner.h"
#include "app/scripttext.h"
#include "game/forms.h"
#include "game/game.h"
#include "game/statevars.h"
#include "widgets/gametimer.h"
#include "system/random.h"
#include "widgets/settle.h"
#include "sound/soundoutput.h"
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include "core/savefile.h"
#include "system/closesignals.h"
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

// The same, the control named as a script names it: FORM.CONTROL.
void clickOn(Game& game, const QString& target)
{
    const qsizetype dot = target.indexOf(QLatin1Char('.'));
    Screen* screen = game.screens.find(target.left(dot));
    ASSERT_NE(screen, nullptr) << qPrintable(target);
    auto* w = screen->findChild<QWidget*>(target.mid(dot + 1));
    ASSERT_NE(w, nullptr) << qPrintable(target);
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
// the ticks and answers before it, and the dialog it died at counted as cancelled: played again, it
// comes to the very action that failed and the screens it showed. A fault still gets the
// sanitizer's own report, with its stack, when the program runs under one.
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
        if (inDeathTestChild()) continue; // a child runs the cases before its own too: it has only to die
        const QString script = reader ? reader->all() : readAll(path);
        QFile::remove(path);
        const QLatin1String end("\nclick Encounter.moveahead\ntick 3\ncancel-dialogs\nclick Encounter.quit\n");
        ASSERT_TRUE(script.endsWith(end)) << qPrintable(script);

        // played again, it comes to the very action that failed, whose box counts as closed (No):
        // the screens are those before it
        QString printed, errors, dialogsBefore, screensBefore;
        EXPECT_EQ(playScript(script.toUtf8() + "dialogs\nscreens\n", printed, errors), 0) << qPrintable(errors);
        const QByteArray cut = script.chopped(end.size()).toUtf8() + "\nclick Encounter.moveahead\ntick 3\n";
        ASSERT_EQ(playScript(cut + "dialogs\n", dialogsBefore, errors), 0) << qPrintable(errors);
        ASSERT_EQ(playScript(cut + "screens\n", screensBefore, errors), 0) << qPrintable(errors);
        EXPECT_EQ(printed, dialogsBefore +
                               QStringLiteral("msgbox title=\"Exit Game?\" text=\"Are You Sure You Want to Exit This Game?\" buttons=yesno\n") +
                               screensBefore);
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

// The open screens as the script mode's screens command prints them.
QString screensOf(Game& game)
{
    QString lines;
    for (Screen* s : game.screens.openScreens())
        lines += s->formName() + QLatin1Char(' ') + quoted(s->windowTitle()) + QStringLiteral(" modal=") +
                 (game.screens.isModal(s) ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\n');
    return lines;
}

// A player who looks at the recording each time a dialog opens, as a game killed at that moment
// would leave it, and at the screens then on show; then answers: a message box with its No or OK,
// an input box and a file dialog with the next text given (an empty one cancels).
class PeekingPlayer final : public Dialogs {
public:
    PeekingPlayer(const QString& settled, const TextRecording& out, QStringList texts)
        : settled_(settled), out_(out), texts_(std::move(texts))
    {
    }
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons b) override
    {
        peek();
        return b == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override
    {
        peek();
        return texts_.isEmpty() ? QString() : texts_.takeFirst();
    }
    QString fileDialog(QWidget*, const FileDialogSettings&) override
    {
        peek();
        return texts_.isEmpty() ? QString() : texts_.takeFirst();
    }
    void peek()
    {
        recordings << settled_ + out_.open_;
        screens << screensOf(*game);
    }
    Game* game = nullptr;
    QStringList recordings, screens; // at each dialog

private:
    const QString& settled_;
    const TextRecording& out_;
    QStringList texts_;
};

// While a dialog is open, the recording answers it with cancel-dialogs, just before the action that
// opened it and after the answers given so far; the player's answer takes its place. A game killed
// with a dialog open so leaves a recording that plays to the screens it showed, the dialogs
// cancelled: a cancelled name box asks again, and a save that failed says so in a box of its own.
TEST(Record, ADialogOpenWhenTheGameDiesIsRecordedAsCancelled)
{
    const QString nowhere = QStringLiteral("no-such-folder-of-record-tests/x.rpg");
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(nowhere).path()));
    const QStringList toTheName = {"cselect.Command2", "cselect.Create", "cselect.charname"};
    const QStringList toTheView = toTheName + QStringList{"cselect.Continue"};
    const struct Case {
        const char* what;
        QStringList clicks;
        QStringList texts;        // for the input boxes and file dialogs, in turn
        QStringList whileOpen;    // how the recording ends at each dialog
        QString answered;         // how it ends once the last click is over
    } cases[] = {
        {"a name given", toTheName, {"Ada"},
         {"click cselect.Create\ncancel-dialogs\nclick cselect.charname\n"},
         "click cselect.Create\ninput Ada\nclick cselect.charname\n"},
        {"the name box cancelled: asked again", toTheName, {"", "Bo"},
         {"click cselect.Create\ncancel-dialogs\nclick cselect.charname\n",
          "click cselect.Create\ninput-cancel\ncancel-dialogs\nclick cselect.charname\n"},
         "click cselect.Create\ninput-cancel\ninput Bo\nclick cselect.charname\n"},
        {"the Exit Game box", toTheView + QStringList{"Cview.Exit"}, {"Ada"},
         {"click cselect.Create\ncancel-dialogs\nclick cselect.charname\n",
          "click cselect.Continue\ncancel-dialogs\nclick Cview.Exit\n"},
         "click cselect.Continue\nanswer no\nclick Cview.Exit\n"},
        {"a save cancelled", toTheView + QStringList{"Cview.SaveChar"}, {"Ada", ""},
         {"click cselect.Create\ncancel-dialogs\nclick cselect.charname\n",
          "click cselect.Continue\ncancel-dialogs\nclick Cview.SaveChar\n"},
         "click cselect.Continue\nfile-cancel\nclick Cview.SaveChar\n"},
        {"a save that fails", toTheView + QStringList{"Cview.SaveChar"}, {"Ada", nowhere},
         {"click cselect.Create\ncancel-dialogs\nclick cselect.charname\n",
          "click cselect.Continue\ncancel-dialogs\nclick Cview.SaveChar\n",
          "click cselect.Continue\nfile " + nowhere + "\ncancel-dialogs\nclick Cview.SaveChar\n"},
         "click cselect.Continue\nfile " + nowhere + "\nanswer ok\nclick Cview.SaveChar\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString settled;
        TextRecording out(settled);
        PeekingPlayer player(settled, out, c.texts);
        QString recording, screens;
        {
            RecordedGame session(player, out, 31);
            player.game = &session.game;
            session.game.screens.show(forms::cselect);
            settleEvents();
            for (const QString& click : c.clicks) clickOn(session.game, click);
            recording = settled + out.open_;
            screens = screensOf(session.game);
        }
        ASSERT_EQ(player.recordings.size(), c.whileOpen.size());
        EXPECT_TRUE(recording.endsWith(c.answered)) << qPrintable(recording);
        player.recordings << recording;
        player.screens << screens;
        for (qsizetype k = 0; k < player.recordings.size(); ++k) {
            const QString& cut = player.recordings[k];
            if (k < c.whileOpen.size()) {
                EXPECT_TRUE(cut.endsWith(c.whileOpen[k])) << qPrintable(cut);
            }
            // played again, it comes to the screens the game showed then
            QString printed, errors;
            EXPECT_EQ(playScript(cut.toUtf8() + "screens\n", printed, errors), 0) << qPrintable(errors) << qPrintable(cut);
            EXPECT_EQ(printed, player.screens[k]) << qPrintable(cut);
        }
    }
}

// A tick that opens a dialog is no longer one of the ticks before it: cancel-dialogs goes before it.
TEST(Record, ATickThatOpensADialogStandsAfterTheTicksBeforeIt)
{
    QString settled;
    TextRecording out(settled);
    PeekingPlayer player(settled, out, {"Ada"});
    RecordedGame session(player, out, 4242);
    player.game = &session.game;
    walkIn(session.game);
    tick(session.game, 2);
    // a handler of the road's timer that asks the player something, as none of the game's does yet
    GameTimer* timer = session.game.screens.find(forms::Encounter)->findChild<GameTimer*>();
    ASSERT_NE(timer, nullptr);
    QObject::connect(timer, &GameTimer::timeout, &session.game.screens, [&session] {
        session.game.dialogs.messageBox(nullptr, QStringLiteral("Onward?"), {}, MsgButtons::YesNo);
    });
    tick(session.game, 1);
    ASSERT_EQ(player.recordings.size(), 2);
    EXPECT_TRUE(player.recordings[1].endsWith(QLatin1String("\nclick Encounter.moveahead\ntick 2\ncancel-dialogs\ntick\n")))
        << qPrintable(player.recordings[1]);
    EXPECT_TRUE(out.open_.endsWith(QLatin1String("tick 2\nanswer no\ntick\n"))) << qPrintable(settled + out.open_);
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
