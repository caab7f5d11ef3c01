/*
 * Pure arithmetic for the road and the fight: route monster tables, rare monster chances, monster
 * ratings, opening lines, strides and blows. Callers draw every random number and pass it in, so
 * each function returns the same result for the same arguments. Tables live in function-local
 * statics, so the pointers returned stay valid for the life of the program.
 */
#include "expeditionrules.h"
#include "numeric.h"

namespace dusk {

const RouteMonsters* routeMonsters(int route)
{
    static const RouteMonsters routes[4] = { // in route order
        {4, {{"A Large Rat", "RAT"}, {"A Giant Bat", "BAT"}, {"An Orc", "ORC"}, {"A Griffon", "GRIFF"}}},
        {3, {{"A Large Rat", "RAT"}, {"A Giant Bat", "BAT"}, {"An Orc", "ORC"}, {"A Griffon", "GRIFF"}}},
        {2, {{"A Diseased Rat", "rat"}, {"A Mud Man", "mudman"}, {"An Angry Mud Man", "mudman"}, {"A Minotaur", "minotaur"}}},
        {5, {{"A Rabid Rat", "rat"}, {"A Goblin", "goblin1"}, {"A Goblin Warrior", "goblin2"}, {"A Goblin WarLord", "goblinlord"}}},
    };
    // Route codes are counted from WoodsToSafeHaven, and anything before or past the four rows
    // gives nullptr.
    const int index = route - RouteCode::WoodsToSafeHaven;
    return index >= 0 && index < 4 ? &routes[index] : nullptr;
}

// Example: GoblinCaves at traveldist 21 with special3 = 2 gives 5. Drawing from that range,
// rareMonster returns an eye on 1 or 2 and nothing on 3 to 5. On WoodsToSafeHaven, the chance
// exists only below 25 units.
int rareDrawRange(int route, int traveldist, int special1, int special3)
{
    switch (route) {
    case RouteCode::WoodsToSafeHaven: return traveldist < 25 ? 3 : 0;
    case RouteCode::WoodsToEclipse: return traveldist > 25 ? 5 : 0;
    case RouteCode::AbandonMines: return special1 > 2 && traveldist > 20 ? 3 : 0;
    case RouteCode::GoblinCaves: return traveldist > 20 && special3 > 1 ? 5 : 0;
    default: return 0;
    }
}

const RareMonster* rareMonster(int route, int draw)
{
    static const char* const rampage = "An Abomination Rampages into Your Path!";
    static const RareMonster skeleDragon{"A Skele-Dragon", 15, "dragskelly", rampage};
    static const RareMonster crazedSkeleDragon{"A Crazed Skele-Dragon", 20, "dragskelly", rampage};
    static const RareMonster elemental{"An Elemental", 15, "Elemental", ""};
    static const RareMonster floatingEye{"A Floating Eye", 12, "evileye", ""};
    static const RareMonster gazingEye{"A Gazing Eye", 14, "evileye", ""};
    switch (route) {
    case RouteCode::WoodsToSafeHaven: return draw == 1 ? &skeleDragon : nullptr;
    case RouteCode::WoodsToEclipse: return draw == 1 ? &crazedSkeleDragon : nullptr;
    case RouteCode::AbandonMines: return draw == 1 ? &elemental : nullptr;
    case RouteCode::GoblinCaves: return draw == 1 ? &floatingEye : draw == 2 ? &gazingEye : nullptr;
    default: return nullptr;
    }
}

int depthBonus(int traveldist) { return traveldist > 45 ? 2 : 0; }

// Example: monrank 3, tier 1, danger 4, traveldist 50 (d = 2), plvl 5, statDraw 2. Then s = 7, k =
// 10 and base = 20. monatk is 20+5+1+4+2+7 = 39, mondef is 2×17 = 34 and monhp is 5×10+7 = 57.
MonsterRatings monsterRatings(int monrank, int tier, int danger, int traveldist, int plvl, int statDraw)
{
    const int d = depthBonus(traveldist);
    const int s = statDraw + plvl;
    const int k = monrank + tier + danger + d;
    const int base = 2 * k;
    return {wrap16(base), wrap16(base + plvl + tier + danger + d + s), wrap16(2 * (k + s)), wrap16(plvl * k + s)};
}

// A distance of 10 or more returns a line without "%1", so the name is not shown.
const char* openingLine(int mondist)
{
    if (mondist <= 4) return "%1 is Upon You!";
    if (mondist <= 6) return "%1 catches you by Surprise!";
    if (mondist <= 9) return "%1 is Blocking Your Path...";
    return "You See Something Moving Ahead of You...";
}

// Roll 1 gives 0, roll 2 gives 2, and every other roll gives 1.
int approachFor(int roll) { return roll == 1 ? 0 : roll == 2 ? 2 : 1; }

Stride strideForward(i16 travelsub, i16 pspeed)
{
    const int sub = travelsub + pspeed;
    // Example: travelsub 50 with pspeed 15 gives 65, so the stride is {0, 1} and the extra 5 is
    // lost. A total of exactly 60 stays 60 with no step.
    return sub > 60 ? Stride{0, 1} : Stride{wrap16(sub), 0};
}

Stride strideBack(i16 travelsub, i16 pspeed)
{
    // The sum is doubled after adding: travelsub 20 with pspeed 15 gives 70, so the stride is a
    // whole step.
    const int sub = (travelsub + pspeed) * 2;
    return sub > 60 ? Stride{0, 1} : Stride{wrap16(sub), 0};
}

i16 meleeDamage(int roll, int pattackval, int plvl, int mondef)
{
    const int p = roll == 25 ? 2 * roll : roll;
    return wrap16(p + pattackval + plvl - mondef);
}

i16 rangedDamage(const FightState& f, int plvl, int mondef)
{
    return wrap16(f.pattackval + f.abilitybonus + f.agiroll + f.dexroll + f.wisroll + plvl - mondef);
}

i16 monsterAnswer(int roll, int mattackval, int pdef, int shieldbonus, int defendbonus)
{
    // twice the answer is a whole number; half of it is rounded half to even
    const long long twice = 2LL * (roll + mattackval) - (roll + 2LL * (pdef + shieldbonus + defendbonus));
    return wrap16(roundHalfEven(double(twice) / 2.0));
}

i16 retreatStrike(int mattackval, int pdef, int shieldbonus, int defendbonus)
{
    // Example: mattackval 15 against total defences 8 gives 3.5, which rounds to 4.
    return wrap16(roundHalfEven(double(mattackval - (pdef + shieldbonus + defendbonus)) / 2.0));
}

} // namespace dusk
