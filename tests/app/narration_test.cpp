// What a player who listens hears: the narrator watching the real screens, its news taken down by
// a fake announcer instead of a screen reader. A fight's blows, each once and again when repeated,
// the road's distance only when the walk stops or something happens, a story, the merchant's
// answer, a new level, and nothing at all while nobody listens.
#include "../common/playedgame.h"
#include "app/screens.h"
#include "game/forms.h"
#include "game/game.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogs.h"
#include "widgets/gametimer.h"
#include "access/narrator.h"
#include "widgets/picturebox.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include <QApplication>
#include <QPushButton>
#include "widgets/settle.h"
#include <gtest/gtest.h>
#include <ostream>

// what was said, readable when a test fails
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace dusk {
namespace {


// Takes down what would be said, screen by screen.
class Transcript final : public Announcer {
public:
    void announce(QWidget* screen, const QString& text) override
    {
        said.append(screen->objectName() + QStringLiteral(": ") + text);
    }
    QStringList take() { return std::exchange(said, {}); }
    QStringList said;
};

struct Narration : ::testing::Test {
    PlayedGame played{QStringLiteral("Brak"), 21};
    Game& game = played.game;
    GameRandom& random = played.random;
    Transcript heard;
    Narrator narrator{game.screens, heard};

    void SetUp() override
    {
        narrator.setListening(true);
        game.screens.show(forms::cselect);
        settle();
    }
    void TearDown() override
    {
        game.screens.closeAll();
        settle();
    }
    // what the game left for later (and what the narrator has to say of it)
    static void settle() { settleEvents(); }
    void click(FormName form, const char* name)
    {
        QWidget* w = played.control<QWidget>(form, name);
        ASSERT_NE(w, nullptr) << form.latin1() << "." << name;
        ASSERT_TRUE(w->isEnabled() && w->isVisibleTo(w->window())) << form.latin1() << "." << name;
        if (auto* b = qobject_cast<QPushButton*>(w)) b->click();
        else if (auto* picture = qobject_cast<PictureBox*>(w)) picture->click();
        else if (auto* label = qobject_cast<ClickLabel*>(w)) label->click();
        settle();
    }
    void tick()
    {
        played.control<GameTimer>(forms::Encounter, "Timer1")->tick();
        settle();
    }
    // A new Warrior, Brak, in Safe Haven with the roads open.
    void newWarriorInTown()
    {
        newWarriorIntoSafeHaven([this](FormName form, const char* name) { click(form, name); });
        click(forms::Area1, "Image1");
        heard.take();
    }
    // On the way to the Abandon Mines, ten miles out, a Diseased Rat two strides off.
    void meetTheRat()
    {
        click(forms::Area1, "Travel2");
        game.travel.traveldist = 10;
        click(forms::Encounter, "moveahead");
        random.queueDraws({0.5, 0.13, 0.0, 0.0, 0.2, 0.9});
        tick();
    }
};

TEST_F(Narration, AFightIsToldBlowByBlowOnceEach)
{
    newWarriorInTown();
    meetTheRat();
    const QStringList meeting = heard.take();
    ASSERT_EQ(meeting.size(), 1) << meeting.join('\n').toStdString();
    // the monster's line first, then what changed on the screen as the eye reads it
    EXPECT_TRUE(meeting[0].startsWith(QStringLiteral("Encounter: A Diseased Rat is Upon You! Its atk:13 def:10 hp:5. "
                                                      "Attack Range: 20 yards.")))
        << meeting[0].toStdString();
    EXPECT_TRUE(meeting[0].endsWith(QStringLiteral("Attack Range: 20 yards. 7 steps / 10 strides from Safe Haven. "
                                                    "Destination: Abandon Mines.")))
        << "where the walk stopped: " << meeting[0].toStdString();

    tick(); // the walk stops: nothing new to see
    EXPECT_EQ(heard.take(), QStringList());

    random.queueDraws({0.2});
    click(forms::Encounter, "padvance");
    EXPECT_EQ(heard.take(), QStringList{QStringLiteral(
                                "Encounter: You Advance toward A Diseased Rat to Smite it with your Bare Hands! "
                                "Attack Range: 0 yards.")});

    game.mon.monhp = 40;
    random.queueDraws({0.0, 0.99, 0.3, 0.9});
    click(forms::Encounter, "pattack");
    EXPECT_EQ(heard.take(), QStringList{QStringLiteral(
                                "Encounter: You Attack A Diseased Rat with your Bare Hands! Your blow: 19. "
                                "The Lords of Chaos guide A Diseased Rat! Its blow: 10. Its hp:21. hp: 6/16.")});

    // the same blow again: the labels show what they showed, and it is said again all the same
    game.mon.monhp = 40;
    game.pc.php = 16;
    random.queueDraws({0.0, 0.99, 0.3, 0.9});
    click(forms::Encounter, "pattack");
    EXPECT_EQ(heard.take(), QStringList{QStringLiteral(
                                "Encounter: You Attack A Diseased Rat with your Bare Hands! Your blow: 19. "
                                "The Lords of Chaos guide A Diseased Rat! Its blow: 10.")})
        << "the rat's and the Warrior's hit points came out as they were last said";

    click(forms::Encounter, "ability1");
    EXPECT_EQ(heard.take(), QStringList{QStringLiteral("Encounter: You go into a Bezerker Rage! abi: 28/30.")});

    random.queueDraws({0.5, 0.0, 0.0, 0.5});
    click(forms::Encounter, "pattack");
    const QStringList kill = heard.take();
    ASSERT_EQ(kill.size(), 1);
    EXPECT_TRUE(kill[0].startsWith(QStringLiteral("Encounter: You Attack A Diseased Rat with your Bare Hands! Your blow: 51. "
                                                  "You've Defeated A Diseased Rat! You find 6 Gold, and Gain 3 exp!")))
        << kill[0].toStdString();
    EXPECT_FALSE(kill[0].contains(QStringLiteral("Its blow"))) << "the rat's last blow is old news";
}

TEST_F(Narration, TheRoadSaysWhereItStopsNotEveryStep)
{
    newWarriorInTown();
    click(forms::Area1, "Travel2");
    EXPECT_EQ(heard.take(), QStringList()) << "the road's first look is the screen reader's to read";
    game.travel.traveldist = 10;
    click(forms::Encounter, "moveahead");
    for (int step = 0; step < 20; ++step) {
        random.queueDraws({0.5, 0.9}); // nothing on the way
        tick();
    }
    EXPECT_EQ(random.queuedDraws(), 0);
    EXPECT_GE(game.travel.traveldist, 12) << "the walk went on, mile after mile";
    EXPECT_EQ(heard.take(), QStringList()) << "no word at each step";

    ASSERT_EQ(game.pc.pblackpot, 0);
    random.queueDraws({0.5, 0.05}); // a Fear Potion by the way
    tick();

    const QStringList found = heard.take();
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("Encounter: You Found a Fear Potion! ")))
        << found[0].toStdString();
    EXPECT_TRUE(found[0].contains(QStringLiteral(" / ") + QString::number(game.travel.traveldist) +
                                  QStringLiteral(" strides from Safe Haven. Destination: Abandon Mines.")))
        << found[0].toStdString();

    click(forms::Encounter, "TurnAround"); // one step back, the timer off
    const QStringList back = heard.take();
    ASSERT_EQ(back.size(), 1);
    EXPECT_TRUE(back[0].contains(QStringLiteral("Returning to: Safe Haven"))) << back[0].toStdString();
}

TEST_F(Narration, StoriesAnswersAndANewLevel)
{
    newWarriorInTown();
    random.queueDraws({0.0});
    click(forms::Area1, "Library");
    const QStringList tome = heard.take();
    ASSERT_EQ(tome.size(), 1);
    EXPECT_TRUE(tome[0].startsWith(QStringLiteral("Area1: "))) << tome[0].toStdString();
    click(forms::Area1, "StoryTxt"); // the panel goes
    EXPECT_EQ(heard.take(), QStringList());
    random.queueDraws({0.0});
    click(forms::Area1, "Library");
    EXPECT_EQ(heard.take(), tome) << "the same tome read again is said again";

    click(forms::Area1, "Shop1");
    click(forms::Shop, "Command9");
    click(forms::Shop, "Command5"); // a Short Sword
    EXPECT_EQ(heard.take(), QStringList{QStringLiteral(
                                "ShopDialog: I see you are an up and coming Warrior, Brak! And you're looking to buy the "
                                "Short Sword... I do give some credit if you are here to Upgrade. credit: 0. Your cost: 90. Your gold: 100. Well, are ya gonna buy the Short Sword?")});
    click(forms::ShopDialog, "OKButton");
    heard.take();
    click(forms::Shop, "Command13"); // Exit Shop
    heard.take();

    game.pc.pexp = 100;
    click(forms::Area1, "pview");
    EXPECT_EQ(heard.take(), QStringList{QStringLiteral("Cview: Welcome to Level 2!")});
}

TEST_F(Narration, NothingIsSaidWhileNobodyListens)
{
    newWarriorInTown();
    narrator.setListening(false);
    random.queueDraws({0.0});
    click(forms::Area1, "Library");
    meetTheRat();
    ASSERT_EQ(game.mon.infight, kTrue);
    EXPECT_EQ(heard.take(), QStringList());

    // turned on mid-fight, it starts from what the screens show now
    narrator.setListening(true);
    settle();
    EXPECT_EQ(heard.take(), QStringList());
    random.queueDraws({0.2});
    click(forms::Encounter, "padvance");
    EXPECT_EQ(heard.take(), QStringList{QStringLiteral(
                                "Encounter: You Advance toward A Diseased Rat to Smite it with your Bare Hands! "
                                "Attack Range: 0 yards.")});
}

} // namespace
} // namespace dusk
