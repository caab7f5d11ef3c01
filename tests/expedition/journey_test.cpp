// A whole journey through the real screens: a new Warrior walks from Safe Haven through the
// Whispering Woods to Eclipse and back, by the travel timer, fighting what steps onto the road,
// with a fixed seed. Between steps the only help is a healer's touch (hit points back to full), so
// the walk is never cut short by death; everything else is the game's own.
#include "../common/playedgame.h"
#include "app/screens.h"
#include "game/forms.h"
#include "game/game.h"
#include "widgets/dialogs.h"
#include "widgets/gametimer.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include "widgets/settle.h"
#include <gtest/gtest.h>

namespace dusk {
namespace {

struct Journey : ::testing::Test {
    PlayedGame played{QStringLiteral("Walker"), 1998};
    Game& game = played.game;
    GameRandom& random = played.random;
    int ticks = 0, fights = 0, finds = 0;

    void SetUp() override { game.screens.show(forms::cselect); }
    void TearDown() override
    {
        game.screens.closeAll();
        settle();
    }
    // what the game left for later (and what the narrator has to say of it)
    static void settle() { settleEvents(); }
    void click(FormName form, const char* name)
    {
        QPushButton* b = played.control(form, name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled() && b->isVisibleTo(b->window()))
            << form.latin1() << "." << name << " mondist " << game.mon.mondist << " infight " << game.mon.infight
            << " monhp " << game.mon.monhp << " php " << game.pc.php << " enabled " << b->isEnabled();
        b->click();
        settle();
    }

    // Walks until another screen takes the expedition's place; returns that screen's name.
    QString walk()
    {
        for (int guard = 0; guard < 20000; ++guard) {
            Screen* road = game.screens.find(forms::Encounter);
            if (!road) return game.screens.openScreens().first()->formName();
            game.pc.pmaxhp = game.pc.php = 999; // the blessing that keeps the walker alive
            if (game.mon.infight == kTrue) {
                if (played.control(forms::Encounter, "pattack")->isEnabled()) click(forms::Encounter, "pattack");
                else click(forms::Encounter, "padvance");
                continue;
            }
            auto* timer = road->findChild<GameTimer*>(QStringLiteral("Timer1"));
            if (!timer->isEnabled()) {
                if (game.pc.predpot + game.pc.pblackpot + game.pc.pgreenpot + game.pc.pbluepot > 0) ++finds;
                click(forms::Encounter, "moveahead");
            }
            timer->tick();
            ++ticks;
            settle();
            if (game.mon.infight == kTrue) ++fights;
        }
        return QStringLiteral("lost on the road");
    }
};

TEST_F(Journey, SafeHavenToEclipseAndBack)
{
    newWarriorIntoSafeHaven([this](FormName form, const char* name) { click(form, name); });
    ASSERT_TRUE(game.screens.isOpen(forms::Area1));
    click(forms::Area1, "pview"); // View Stats unlocks the departures
    click(forms::Cview, "Command4");
    click(forms::Area1, "Travel");
    EXPECT_EQ(game.travel.route, 2);

    EXPECT_EQ(walk(), QStringLiteral("Area2"));
    EXPECT_EQ(game.travel.tier, 2);
    EXPECT_EQ(game.travel.traveldist, 1) << "Eclipse at rest";
    EXPECT_EQ(game.travel.placename, QStringLiteral("The City of Eclipse"));
    const int ticksThere = ticks;
    EXPECT_GT(ticksThere, 50 * 9) << "fifty miles at nine ticks a mile, and more for the stops";
    EXPECT_GT(fights, 0);
    EXPECT_GT(game.pc.pexp, 0) << "the fights paid";

    click(forms::Area2, "pview");
    click(forms::Cview, "Command4");
    click(forms::Area2, "Travel");
    EXPECT_EQ(game.travel.route, 1);
    EXPECT_EQ(walk(), QStringLiteral("Area1"));
    EXPECT_EQ(game.travel.tier, 1);
    EXPECT_EQ(game.travel.traveldist, 0) << "Safe Haven at rest";
    EXPECT_EQ(game.pc.intown, kTrue);
    EXPECT_GT(ticks - ticksThere, 50 * 9);
}

TEST_F(Journey, TheSameSeedWalksTheSameWay)
{
    const auto run = [this] {
        click(forms::cselect, "Command2");
        click(forms::cselect, "Create");
        click(forms::cselect, "charname");
        click(forms::cselect, "Continue");
        click(forms::Cview, "Command3");
        click(forms::Area1, "pview");
        click(forms::Cview, "Command4");
        click(forms::Area1, "Travel");
        walk();
        return std::tuple(ticks, fights, game.pc.pexp, game.pc.pgold, game.pc.plvl);
    };
    const auto first = run();
    game.screens.closeAll();
    settle();
    game.pc = Character{};
    game.travel = TravelState{};
    game.mon = MonsterState{};
    game.fight = FightState{};
    ticks = fights = 0;
    random.pinSeed(1998);
    game.screens.show(forms::cselect);
    settle();
    EXPECT_EQ(run(), first);
}

} // namespace
} // namespace dusk
