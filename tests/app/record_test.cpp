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
#include "platform/soundoutput.h"
#include <QApplication>
#include <QBuffer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// The player's answers, as a person would give them at the real dialogs.
class Player final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons b) override
    {
        return b == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return QStringLiteral("Rec  Order"); }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }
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
        SessionRecorder recorder(player, out, 4242);
        GameRandom random;
        random.pinSeed(4242);
        RecordingSoundOutput sound;
        Game game(Services{recorder, random, sound, QCoreApplication::applicationDirPath(), true});
        defineScreens(game);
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
        for (int k = 0; k < 40; ++k) {
            for (GameTimer* t : game.screens.find(forms::Encounter)->findChildren<GameTimer*>()) t->tick();
            settleEvents();
        }
        clickOn(game, forms::Encounter, "quit"); // Quit Game, answered No
        recorder.finish();
        const auto vars = stateVars(game);
        for (const QString& name : kCompared)
            for (const StateVar& v : vars)
                if (v.name == name) recorded << name + QLatin1Char('=') + v.get();
        game.screens.closeAll();
        settleEvents();
    }
    ASSERT_EQ(recorded.size(), kCompared.size());
    // the answer goes before the click that asks for it, as the script mode wants it
    EXPECT_TRUE(script.contains(QLatin1String("\nclick cselect.Create\ninput Rec  Order\nclick cselect.charname\n"))) << qPrintable(script);
    EXPECT_TRUE(script.contains(QLatin1String("\nanswer no\nclick Encounter.quit\n"))) << qPrintable(script);
    // ticks in a row are one line; a tick while the timer is off (the walk stopped) is nothing
    EXPECT_TRUE(script.contains(QRegularExpression(QStringLiteral("\nclick Encounter.moveahead\ntick [1-9][0-9]*\n")))) << qPrintable(script);

    QByteArray replay = script.toUtf8() + "get " + kCompared.join(QLatin1Char(' ')).toUtf8() + '\n';
    QBuffer in(&replay);
    in.open(QIODevice::ReadOnly);
    QString printed, errors;
    QTextStream o(&printed), e(&errors);
    ScriptRunner runner(o, e, QCoreApplication::applicationDirPath());
    ASSERT_EQ(runner.run(in), 0) << qPrintable(errors) << qPrintable(script);
    EXPECT_EQ(printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts), recorded) << qPrintable(script);
}

} // namespace
} // namespace dusk
