// The arithmetic of the road and of the fight, straight from the rules.
#include "core/expeditionrules.h"
#include <gtest/gtest.h>
#include <string>

namespace dusk {
namespace {

// Each route has its own monster list, looked up by rank, and one danger value for all its
// monsters. Picture names differ in case between routes, so they are compared exactly.
TEST(Monsters, RandomMonsterByRouteAndRank)
{
    struct Row { int route, rank; const char* name; const char* picture; int danger; };
    const Row rows[] = {
        {1, 1, "A Large Rat", "RAT", 4},       {1, 5, "A Giant Bat", "BAT", 4},   {1, 9, "An Orc", "ORC", 4},
        {1, 10, "A Griffon", "GRIFF", 4},      {2, 3, "A Large Rat", "RAT", 3},   {2, 10, "A Griffon", "GRIFF", 3},
        {3, 3, "A Diseased Rat", "rat", 2},    {3, 4, "A Mud Man", "mudman", 2},  {3, 7, "An Angry Mud Man", "mudman", 2},
        {3, 10, "A Minotaur", "minotaur", 2},  {4, 2, "A Rabid Rat", "rat", 5},   {4, 6, "A Goblin", "goblin1", 5},
        {4, 8, "A Goblin Warrior", "goblin2", 5}, {4, 10, "A Goblin WarLord", "goblinlord", 5},
    };
    for (const Row& r : rows) {
        const RouteMonsters* route = routeMonsters(r.route);
        ASSERT_NE(route, nullptr);
        EXPECT_STREQ(route->forRank(r.rank).name, r.name) << r.route << "/" << r.rank;
        EXPECT_STREQ(route->forRank(r.rank).picture, r.picture);
        EXPECT_EQ(route->danger, r.danger);
    }
    // Only routes 1 to 4 exist; 0 and 5 give null.
    EXPECT_EQ(routeMonsters(0), nullptr);
    EXPECT_EQ(routeMonsters(5), nullptr);
}

TEST(Monsters, RareMonstersOnlyWhereTheRouteAllowsThem)
{
    struct Row { int route, traveldist, special1, special3, range; };
    // Per these rows, route 1 allows rare monsters below distance 25 (range 3) and route 2 beyond
    // 25 (range 5). Route 3 allows them at 21 with special1 3, and route 4 at 21 with special3 2.
    // Route 0 gives none.
    const Row rows[] = {
        {1, 24, 0, 0, 3}, {1, 25, 0, 0, 0}, {2, 25, 0, 0, 0}, {2, 26, 0, 0, 5}, {3, 21, 3, 0, 3},
        {3, 21, 2, 0, 0}, {3, 20, 9, 0, 0}, {4, 21, 0, 2, 5}, {4, 21, 0, 1, 0}, {4, 20, 0, 4, 0}, {0, 30, 9, 9, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rareDrawRange(r.route, r.traveldist, r.special1, r.special3), r.range)
            << r.route << " at " << r.traveldist;
    EXPECT_STREQ(rareMonster(1, 1)->name, "A Skele-Dragon");
    EXPECT_EQ(rareMonster(1, 1)->rank, 15);
    // Route 1 has one rare monster and route 4 two; asking past them gives null.
    EXPECT_EQ(rareMonster(1, 2), nullptr);
    EXPECT_STREQ(rareMonster(2, 1)->name, "A Crazed Skele-Dragon");
    EXPECT_EQ(rareMonster(2, 1)->rank, 20);
    EXPECT_STREQ(rareMonster(3, 1)->picture, "Elemental");
    EXPECT_STREQ(rareMonster(3, 1)->message, "");
    EXPECT_STREQ(rareMonster(4, 1)->name, "A Floating Eye");
    EXPECT_EQ(rareMonster(4, 1)->rank, 12);
    EXPECT_STREQ(rareMonster(4, 2)->name, "A Gazing Eye");
    EXPECT_EQ(rareMonster(4, 2)->rank, 14);
    EXPECT_EQ(rareMonster(4, 3), nullptr);
}

TEST(Monsters, Ratings)
{
    struct Row { int rank, tier, danger, dist, plvl, stat; MonsterRatings want; };
    const Row rows[] = {
        {5, 1, 4, 10, 3, 2, {20, 33, 30, 35}}, // the Giant Bat of the woods
        {1, 1, 2, 10, 1, 0, {8, 13, 10, 5}},   // a first rat of the mines
        {1, 1, 2, 45, 1, 0, {8, 13, 10, 5}},   // 45 itself brings no depth bonus
        {1, 1, 2, 46, 1, 0, {12, 19, 14, 7}},  // beyond it, 2
        {30, 2, 5, 50, 40, 4, {78, 171, 166, 1604}},
    };
    for (const Row& r : rows) {
        const MonsterRatings got = monsterRatings(r.rank, r.tier, r.danger, r.dist, r.plvl, r.stat);
        EXPECT_EQ(got.monbase, r.want.monbase);
        EXPECT_EQ(got.monatk, r.want.monatk);
        EXPECT_EQ(got.mondef, r.want.mondef);
        EXPECT_EQ(got.monhp, r.want.monhp) << "rank " << r.rank;
    }
    // The depth bonus starts only past distance 45, as the rows above show: 45 leaves the ratings
    // as at 10, while 46 raises them.
    EXPECT_EQ(depthBonus(44), 0);
    EXPECT_EQ(depthBonus(45), 0);
    EXPECT_EQ(depthBonus(46), 2);
}

TEST(Monsters, OpeningLinesAndApproach)
{
    const std::string upon = "%1 is Upon You!", surprise = "%1 catches you by Surprise!",
                      blocking = "%1 is Blocking Your Path...", moving = "You See Something Moving Ahead of You...";
    // Index 0 is unused. Distances 1 to 4 give Upon You, 5 and 6 Surprise, 7 to 9 Blocking, and 10
    // to 12 the unseen movement, with %1 left in the text.
    const std::string want[13] = {"", upon, upon, upon, upon, surprise, surprise, blocking, blocking, blocking, moving, moving, moving};
    for (int d = 1; d <= 12; ++d) EXPECT_EQ(openingLine(d), want[d]) << d;
    // Index 0 is unused; a roll of 1 gives 0, 2 gives 2, and 3 to 6 give 1.
    const int approach[7] = {-1, 0, 2, 1, 1, 1, 1};
    for (int roll = 1; roll <= 6; ++roll) EXPECT_EQ(approachFor(roll), approach[roll]);
}

TEST(Road, StridesForwardAndBack)
{
    // pspeed 7 from 0: the ninth step overflows (63 > 60) and starts the next unit from 0
    i16 sub = 0;
    int gained = 0, steps = 0;
    while (gained == 0) {
        const Stride s = strideForward(sub, 7);
        sub = s.travelsub;
        gained += s.travelstep;
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(strideForward(53, 7).travelstep, 0) << "exactly 60 gains nothing";
    EXPECT_EQ(strideForward(53, 7).travelsub, 60);
    EXPECT_EQ(strideForward(-3, 7).travelsub, 4) << "after a Retreat the walk counts on from its step";
    // back: 14, 42, 98 -> a unit on every third click
    EXPECT_EQ(strideBack(0, 7).travelsub, 14);
    EXPECT_EQ(strideBack(14, 7).travelsub, 42);
    const Stride third = strideBack(42, 7);
    // 98 is over 60, so the third step back gains a unit and clears the remainder.
    EXPECT_EQ(third.travelstep, 1);
    EXPECT_EQ(third.travelsub, 0);
}

TEST(Exchange, Damage)
{
    // Melee damage is the roll plus the second and third values minus the fourth: 7 + 20 + 2 - 10
    // = 19. A roll of 25 is taken as 50, giving 62.
    EXPECT_EQ(meleeDamage(7, 20, 2, 10), 19); // the worked example
    EXPECT_EQ(meleeDamage(25, 20, 2, 10), 62) << "a roll of 25 counts double";
    EXPECT_EQ(meleeDamage(24, 20, 2, 10), 36);
    EXPECT_EQ(meleeDamage(1, 0, 1, 2), 0) << "exactly 0 is a miss";
    FightState f;
    f.pattackval = 30;
    f.abilitybonus = 5;
    f.agiroll = 4;
    f.dexroll = 3;
    f.wisroll = 2;
    // Ranged damage sums the attack value, ability bonus and three rolls, adds the second argument
    // and subtracts the third.
    EXPECT_EQ(rangedDamage(f, 3, 40), 30 + 5 + 4 + 3 + 2 + 3 - 40);
}

TEST(Exchange, MonsterAnswerRoundsHalfToEven)
{
    struct Row { int roll, mattackval, pdef, shield, defend, want; };
    // The answer is roll + attack - defence - roll / 2 - shield - defend, rounded half to even: 15
    // + 10 - 24 - 7.5 = -6.5 -> -6.
    const Row rows[] = {
        {15, 10, 24, 0, 0, -6},  // 25 - 31.5 = -6.5 -> -6
        {13, 10, 10, 0, 0, 6},   // 23 - 16.5 = 6.5 -> 6
        {11, 10, 10, 0, 0, 6},   // 21 - 15.5 = 5.5 -> 6
        {50, 20, 30, 5, 3, 7},   // a roll of 25 became 50: mattackval + 25 - defences
        {2, 10, 11, 0, 0, 0},    // 12 - 12 = 0: a miss
        {1, 1, 30, 0, 0, -28},   // 2 - 30.5 = -28.5 -> -28
    };
    for (const Row& r : rows) {
        EXPECT_EQ(monsterAnswer(r.roll, r.mattackval, r.pdef, r.shield, r.defend), r.want) << "M=" << r.roll;
    }
    // The retreat strike is half of the first value minus the second, rounded the same way: (21 -
    // 10) / 2 = 5.5 -> 6, and (19 - 10) / 2 = 4.5 -> 4.
    EXPECT_EQ(retreatStrike(21, 10, 0, 0), 6) << "5.5 -> 6";
    EXPECT_EQ(retreatStrike(19, 10, 0, 0), 4) << "4.5 -> 4";
    EXPECT_EQ(retreatStrike(10, 20, 0, 0), -5);
    EXPECT_EQ(retreatStrike(10, 11, 0, 0), 0) << "-0.5 -> 0";
}

TEST(Exchange, SixteenBitResultsWrapInsteadOfOverflowing)
{
    // 50 + 32767 + 100 = 32917 comes back as -32619.
    EXPECT_EQ(meleeDamage(25, 32767, 100, 0), static_cast<i16>(32767 + 150 - 65536));
    // The expected hp keeps only the low 16 bits of the wide product before the cast.
    EXPECT_EQ(monsterRatings(30, 2, 5, 50, 32767, 4).monhp, static_cast<i16>((32767LL * 39 + 32771) & 0xFFFF));
}

} // namespace
} // namespace dusk
