// A session played through the real widgets and recorded (duskwander --record) plays again in the
// script mode to the same state: same character, same trip, same monster.
#include "app/recorder.h"
#include "app/screens.h"
#include "app/scriptrunner.h"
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
#include <csignal>
#include <cstdlib>

namespace dusk {
namespace {

// The player's answers, as a person would give them at the real dialogs.
class Player final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons b) override
    {
        return b == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return name; }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }
    QString name = QStringLiteral("Rec  Order");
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

// A game whose dialogs go to the player through a recorder, as duskwander --record plays it.
struct RecordedGame {
    RecordedGame(Dialogs& player, QTextStream& out, std::uint64_t seed, bool headless = true)
        : recorder(player, out, seed), game(Services{recorder, random, sound, QCoreApplication::applicationDirPath(), headless})
    {
        random.pinSeed(seed);
        defineScreens(game);
    }
    ~RecordedGame()
    {
        game.screens.closeAll();
        settleEvents();
    }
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
    QBuffer in(&script);
    in.open(QIODevice::ReadOnly);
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
    QTextStream out(&script);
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
        QTextStream out(&script);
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
    QTextStream out(&script);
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
class DyingPlayer final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons) override { std::abort(); }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return QStringLiteral("Rec  Order"); }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }
};

void recordUntilDeath(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) std::exit(3);
    QTextStream out(&file);
    DyingPlayer player;
    RecordedGame recorded(player, out, 4242);
    Game& game = recorded.game;
    walkIn(game);
    tick(game, 3);
    clickOn(game, forms::Encounter, "quit");
    std::exit(4); // never reached
}

TEST(Record, AProgramThatDiesInsideAnActionLeavesThatActionInTheRecording)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // the dying run is a program of its own (the test's, started again): a name both know
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dying-session.script"));
    EXPECT_EXIT(recordUntilDeath(path), ::testing::KilledBySignal(SIGABRT), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(file.readAll());
    file.remove();
    EXPECT_TRUE(script.endsWith(QLatin1String("\nclick Encounter.moveahead\ntick 3\nclick Encounter.quit\n"))) << qPrintable(script);

    // played again, it stops at the very action that failed
    QString printed, errors;
    EXPECT_EQ(playScript(script.toUtf8(), printed, errors), 1);
    const int lines = int(script.count(QLatin1Char('\n')));
    EXPECT_EQ(errors, QStringLiteral("line %1: no answer queued for the message box \"Are You Sure You Want to Exit This Game?\"\n").arg(lines));
}

} // namespace
} // namespace dusk
