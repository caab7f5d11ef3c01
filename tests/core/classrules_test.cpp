/*
 * Checks the character rules. ApplyClassRules turns a character fresh from the start screen into a
 * level-one character, and each later call rebuilds its ratings and raises at most one level once
 * experience reaches the threshold. created gives the starting state and warriorAtLevelOne the
 * state after the first call. The tests then edit fields and call again. experienceThreshold,
 * levelUpMessage and the class table classInfo are checked on their own.
 */
#include "core/classrules.h"
#include <gtest/gtest.h>

namespace dusk {
namespace {

// A character as the start screen leaves it: class chosen, level 0.
Character created(i16 pclass)
{
    Character pc;
    pc.pclass = pclass;
    // classInfo gives null for an unknown class, so the name falls back to empty instead of
    // reading through the null.
    pc.pclassname = QString::fromLatin1(classInfo(pclass) ? classInfo(pclass)->name : "");
    pc.pname = QStringLiteral("Newbie");
    return pc;
}

// One row of expected first-refresh values for a class: pools, ratings, potions by colour and the
// eight attributes.
struct NewCharacter {
    i16 pclass;
    i16 hp, mp, ability, atk, def;
    i16 red, blue, green, black;
    i16 str, wis, dex, agi, con, sta, speed, attr8;
};

class NewCharacterTest : public ::testing::TestWithParam<NewCharacter> {};

TEST_P(NewCharacterTest, FirstRefreshMakesALevelOneCharacter)
{
    const NewCharacter& want = GetParam();
    Character pc = created(want.pclass);
    pc.parmor = 7;             // left from an earlier character: initialisation clears it
    pc.special[3] = 5;         // so are the story counters
    pc.resv1 = 11;             // spare values are not touched
    pc.potname[2] = "kept";
    FightState fight;
    // The first refresh returns true, as a level-up does.
    EXPECT_TRUE(ApplyClassRules(pc, fight));

    EXPECT_EQ(pc.plvl, 1);
    EXPECT_EQ(pc.pexp, 0);
    EXPECT_EQ(pc.pnextexp, 0);
    EXPECT_EQ(pc.pgold, 100);
    EXPECT_EQ(pc.intown, kTrue);
    EXPECT_EQ(pc.php, want.hp);
    EXPECT_EQ(pc.pmaxhp, want.hp);
    EXPECT_EQ(pc.pmp, want.mp);
    EXPECT_EQ(pc.pmaxmp, want.mp);
    EXPECT_EQ(pc.pabi, want.ability);
    EXPECT_EQ(pc.pmaxabi, want.ability);
    EXPECT_EQ(pc.patk, want.atk);
    EXPECT_EQ(pc.pdef, want.def);
    // The armour class is a counter cell, so it must be both marked set and zero, not merely read
    // as zero.
    EXPECT_EQ(pc.pac.value(), 0);
    EXPECT_TRUE(pc.pac.set);
    EXPECT_EQ(pc.parmor, 0);
    EXPECT_EQ((std::array{pc.predpot, pc.pbluepot, pc.pgreenpot, pc.pblackpot}),
              (std::array{want.red, want.blue, want.green, want.black}));
    EXPECT_EQ((std::array{pc.predmax, pc.pbluemax, pc.pgreenmax, pc.pblackmax}), (std::array<i16, 4>{4, 4, 4, 4}));
    EXPECT_EQ((std::array{pc.pstr, pc.pwis, pc.pdex, pc.pagi, pc.pcon, pc.psta, pc.pspeed, pc.pattr8}),
              (std::array{want.str, want.wis, want.dex, want.agi, want.con, want.sta, want.speed, want.attr8}));
    EXPECT_EQ(pc.pmeleename, "Bare Hands");
    EXPECT_EQ(pc.prangedname, "None");
    EXPECT_EQ(pc.parmorname, "Rags");
    for (const NumberCell& s : pc.special) {
        EXPECT_TRUE(s.set);
        EXPECT_EQ(s.value(), 0);
    }
    EXPECT_EQ(pc.resv1, 11);
    EXPECT_EQ(pc.potname[2], "kept");
    // The fight state's agility roll is filled from the new character's agility.
    EXPECT_EQ(fight.agiroll, want.agi);
}

// Each row is named after its class in the test output. The rows bear out the level-one rules: a
// Warrior's hp 16 is (15 + 1) x 1, its attack 16 is 1 + strength 15, and its defence 24 is 1 +
// agility 8 + constitution 15.
INSTANTIATE_TEST_SUITE_P(
    AllClasses, NewCharacterTest,
    ::testing::Values(
        //           class hp  mp abi atk def  R  B  G  K  str wis dex agi con sta spd a8
        NewCharacter{1, 16, 0, 30, 16, 24, 4, 0, 0, 0, 15, 6, 7, 8, 15, 10, 7, 10},
        NewCharacter{2, 7, 30, 0, 7, 13, 0, 4, 0, 0, 6, 15, 7, 6, 6, 5, 8, 10},
        NewCharacter{3, 9, 20, 30, 9, 24, 0, 0, 0, 4, 8, 10, 8, 15, 8, 10, 10, 10},
        NewCharacter{4, 11, 0, 30, 11, 20, 0, 0, 4, 0, 10, 6, 15, 9, 10, 9, 15, 15}),
    [](const auto& info) { return std::string(classInfo(info.param.pclass)->name); });

// Class 7 has no table entry: level and pools are still set, but from zero attributes.
TEST(ClassRules, UnknownClassGetsNoAttributesOrPotions)
{
    Character pc = created(7);
    FightState fight;
    EXPECT_TRUE(ApplyClassRules(pc, fight));
    EXPECT_EQ(pc.plvl, 1);
    EXPECT_EQ(pc.pstr, 0);
    EXPECT_EQ(pc.predpot + pc.pbluepot + pc.pgreenpot + pc.pblackpot, 0);
    EXPECT_EQ(pc.php, 1); // (0 + 1) x 1
    EXPECT_EQ(pc.pmp, 0);
    EXPECT_EQ(pc.pabi, 0);
}

Character warriorAtLevelOne()
{
    Character pc = created(1);
    FightState fight;
    ApplyClassRules(pc, fight);
    return pc;
}

TEST(ClassRules, LevelUpAtExactlyTheThreshold)
{
    FightState fight;
    Character pc = warriorAtLevelOne();
    pc.pexp = 99;
    pc.prayed = kTrue;
    pc.php = 3;
    // At 99, one short of level 1's threshold of 100, the refresh returns false.
    EXPECT_FALSE(ApplyClassRules(pc, fight));
    EXPECT_EQ(pc.plvl, 1);
    EXPECT_EQ(pc.php, 3) << "a refresh without a level-up changes no pool";
    EXPECT_EQ(pc.prayed, kTrue);

    pc.pexp = 100;
    // Reaching 100 exactly raises to level 2, refills hp and ability to the new maxima (hp (15 +
    // 1) x 2 = 32) and clears the prayer flag.
    EXPECT_TRUE(ApplyClassRules(pc, fight));
    EXPECT_EQ(pc.plvl, 2);
    EXPECT_EQ(pc.php, 32);
    EXPECT_EQ(pc.pmaxhp, 32);
    EXPECT_EQ(pc.pabi, 45);
    EXPECT_EQ(pc.pmaxabi, 45);
    EXPECT_EQ(pc.prayed, kFalse);
    EXPECT_EQ(pc.pnextexp, 100) << "the threshold of the old level stays until the next refresh";
    EXPECT_EQ(levelUpMessage(pc.plvl), "Welcome to Level 2!");
}

TEST(ClassRules, OneLevelPerRefresh)
{
    FightState fight;
    Character pc = warriorAtLevelOne();
    // 1000 experience passes the thresholds 100, 400 and 900 of levels 1 to 3 but not 1600 of
    // level 4, and each call climbs only one of them.
    pc.pexp = 1000;
    const int levels[] = {2, 3, 4, 4, 4};
    const bool raised[] = {true, true, true, false, false};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(ApplyClassRules(pc, fight), raised[k]) << "refresh " << k + 1;
        EXPECT_EQ(pc.plvl, levels[k]) << "refresh " << k + 1;
    }
    EXPECT_EQ(pc.pnextexp, 1600);
}

TEST(ClassRules, ArmourCountsTwiceInDefence)
{
    FightState fight;
    Character pc = warriorAtLevelOne();
    pc.parmor = 5;
    pc.pmelee = 3;
    ApplyClassRules(pc, fight);
    EXPECT_EQ(pc.pac.value(), 5);
    // Level 1 + agility 8 + constitution 15, then the armour 5 twice: once as parmor and once
    // through pac, which the refresh sets from it.
    EXPECT_EQ(pc.pdef, 1 + 8 + 15 + 5 + 5);
    EXPECT_EQ(pc.patk, 1 + 15 + 3);
}

TEST(ClassRules, AttributeGainsReachThePoolsOnlyAtTheNextLevel)
{
    FightState fight;
    Character pc = created(2);
    ApplyClassRules(pc, fight);
    // Wisdom and constitution raised by hand leave the pool maxima alone on a refresh that gains
    // no level.
    pc.pwis = 20;
    pc.pcon = 10;
    ApplyClassRules(pc, fight);
    EXPECT_EQ(pc.pmaxmp, 30);
    pc.pexp = 100;
    ApplyClassRules(pc, fight);
    EXPECT_EQ(pc.pmaxmp, 60); // 20 x (2 + 1)
    EXPECT_EQ(pc.pmaxhp, 22); // (10 + 1) x 2
}

TEST(ClassRules, SixteenBitResultsWrap)
{
    FightState fight;
    Character pc = warriorAtLevelOne();
    pc.pstr = 30000;
    pc.pmelee = 5000;
    ApplyClassRules(pc, fight);
    // 1 + 30000 + 5000 = 35001 does not fit 16 bits and comes back as -30535.
    EXPECT_EQ(pc.patk, static_cast<i16>(1 + 30000 + 5000 - 65536));
    pc.pexp = 100;
    pc.pcon = 20000;
    ApplyClassRules(pc, fight); // level 2: (20001 x 2) wraps
    EXPECT_EQ(pc.pmaxhp, static_cast<i16>(40002 - 65536));
}

TEST(ClassRules, ThresholdBeyondTheSixteenBitSquare)
{
    // Thresholds are level squared times 100 in 32 bits. 4634 gives 2147395600, which is within
    // range, while 4635 would give 2148322500 and is clamped to the largest i32. -3 squares to 9.
    EXPECT_EQ(experienceThreshold(0), 0);
    EXPECT_EQ(experienceThreshold(4), 1600);
    EXPECT_EQ(experienceThreshold(181), 181 * 181 * 100);
    EXPECT_EQ(experienceThreshold(182), 182 * 182 * 100); // the square no longer fits 16 bits
    EXPECT_EQ(experienceThreshold(4634), 4634 * 4634 * 100);
    EXPECT_EQ(experienceThreshold(4635), std::numeric_limits<i32>::max());
    EXPECT_EQ(experienceThreshold(32767), std::numeric_limits<i32>::max());
    EXPECT_EQ(experienceThreshold(-3), 900);
}

TEST(ClassRules, ClassTable)
{
    // Codes 0 and 5 fall outside the table, and codes 1 to 4 have portraits 101 to 104.
    EXPECT_EQ(classInfo(0), nullptr);
    EXPECT_EQ(classInfo(5), nullptr);
    EXPECT_STREQ(classInfo(2)->description,
                 "Wizards are Weak and Fragile, but more than make up for that with  Powerful Magic Spells.");
    for (int code = 1; code <= 4; ++code) EXPECT_EQ(classInfo(code)->portrait, 100 + code);
}

} // namespace
} // namespace dusk
