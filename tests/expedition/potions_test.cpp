// The red, blue and green potions on the road, one case a line: each restores its pool by its own
// amount for the level, never past the most, takes one from its count, rewrites the pool's label
// and the button, and plays its wave; with none left it says so, plays the empty wave and changes
// nothing. In a fight the monster moves toward the drinker; out of one the fight line stays.
#include "../common/playedgame.h"
#include "game/forms.h"
#include "game/game.h"
#include "game/playeraction.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace dusk {
namespace {

struct Potions : ::testing::Test {
    PlayedGame played{QStringLiteral("Drinker"), 3};
    Game& game = played.game;
    RecordingSoundOutput& sound = played.sound;
    PlayerActions actions{game};

    void SetUp() override
    {
        game.screens.show(forms::cselect);
        newWarriorIntoSafeHaven([this](FormName form, const char* name) { click(form, name); });
        click(forms::Area1, "Image1");
        click(forms::Area1, "Travel2");
        ASSERT_TRUE(game.screens.isOpen(forms::Encounter));
        sound.takeLines();
    }
    // a click as the player gives it, refused where the player's would be
    void click(FormName form, const char* name)
    {
        const QString refused = actions.take(PlayerAction::click(form.toString(), QLatin1String(name)));
        ASSERT_TRUE(refused.isEmpty()) << form.latin1() << "." << name << ": " << refused.toStdString();
    }
    QString text(const char* label) { return played.control<QLabel>(forms::Encounter, label)->text(); }
};

struct Case {
    const char* button;
    i16 Character::*count;
    i16 Character::*pool;
    i16 Character::*most;
    int have, before, most_, after; // at level 3
    const char* said;
    const char* wave;
    const char* label;   // the pool's label and its text after
    const char* shown;
    const char* caption; // the button's after
};

const Case kCases[] = {
    // red: 4 a level
    {"item1", &Character::predpot, &Character::php, &Character::pmaxhp, 2, 5, 40, 17, "You feel a little healthier.",
     "\\sound\\heal.wav", "hplabel", "hp: 17/40", "Red 1"},
    {"item1", &Character::predpot, &Character::php, &Character::pmaxhp, 1, 35, 40, 40, "You feel a little healthier.",
     "\\sound\\heal.wav", "hplabel", "hp: 40/40", "Red 0"},
    {"item1", &Character::predpot, &Character::php, &Character::pmaxhp, 0, 5, 40, 5, "You don't have any potions!",
     "\\sound\\nopotion.wav", "hplabel", nullptr, nullptr},
    // blue: 6 a level and 6
    {"item2", &Character::pbluepot, &Character::pmp, &Character::pmaxmp, 3, 2, 40, 26, "You Mind feels more at ease.",
     "\\sound\\bluepotion.wav", "mplabel", "mp: 26/40", "Blue 2"},
    {"item2", &Character::pbluepot, &Character::pmp, &Character::pmaxmp, 1, 30, 40, 40, "You Mind feels more at ease.",
     "\\sound\\bluepotion.wav", "mplabel", "mp: 40/40", "Blue 0"},
    {"item2", &Character::pbluepot, &Character::pmp, &Character::pmaxmp, 0, 2, 40, 2, "You don't have any Mana Potions!",
     "\\sound\\nopotion.wav", "mplabel", nullptr, nullptr},
    // green: 4 a level
    {"item3", &Character::pgreenpot, &Character::pabi, &Character::pmaxabi, 1, 1, 30, 13, "You feel more Confident!",
     "\\sound\\greenpotion.wav", "abilabel", "abi: 13/30", "Green 0"},
    {"item3", &Character::pgreenpot, &Character::pabi, &Character::pmaxabi, 2, 29, 30, 30, "You feel more Confident!",
     "\\sound\\greenpotion.wav", "abilabel", "abi: 30/30", "Green 1"},
    {"item3", &Character::pgreenpot, &Character::pabi, &Character::pmaxabi, 0, 1, 30, 1, "You don't have any Green Potions!",
     "\\sound\\nopotion.wav", "abilabel", nullptr, nullptr},
};

TEST_F(Potions, EachRestoresItsPoolOrSaysThereIsNone)
{
    for (const bool fighting : {false, true})
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.button) + (fighting ? " in a fight, " : " on the road, ") + std::to_string(c.have) +
                         " left, " + std::to_string(c.before) + " of " + std::to_string(c.most_));
            Character& pc = game.pc;
            pc.plvl = 3;
            pc.*c.count = i16(c.have);
            pc.*c.pool = i16(c.before);
            pc.*c.most = i16(c.most_);
            game.mon.infight = fighting ? kTrue : kFalse;
            game.mon.monname = QStringLiteral("Diseased Rat");
            played.control<QLabel>(forms::Encounter, "fdistance")->setText(QStringLiteral("before"));
            const QString labelBefore = text(c.label);
            const QString captionBefore = played.control(forms::Encounter, c.button)->text();
            played.control<QLabel>(forms::Encounter, "pdmglabel")->setText(QStringLiteral("7"));

            click(forms::Encounter, c.button);

            EXPECT_EQ(pc.*c.pool, c.after);
            EXPECT_EQ(pc.*c.count, c.have > 0 ? c.have - 1 : 0);
            EXPECT_EQ(text("ptxt"), QLatin1String(c.said));
            EXPECT_EQ(sound.takeLines(), QStringList{QStringLiteral("wave %1").arg(QLatin1String(c.wave))});
            EXPECT_EQ(text("pdmglabel"), QString()) << "the last blow's number is cleared";
            if (c.shown) {
                EXPECT_EQ(text(c.label), QLatin1String(c.shown));
                EXPECT_EQ(played.control(forms::Encounter, c.button)->text(), QLatin1String(c.caption));
                EXPECT_EQ(text("fdistance"), fighting ? QStringLiteral("Diseased Rat moves toward you.") : QStringLiteral("before"));
            } else {
                EXPECT_EQ(text(c.label), labelBefore);
                EXPECT_EQ(played.control(forms::Encounter, c.button)->text(), captionBefore);
                EXPECT_EQ(text("fdistance"), QStringLiteral("before"));
            }
        }
    game.mon.infight = kFalse;
}

} // namespace
} // namespace dusk
