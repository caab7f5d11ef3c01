#pragma once
// The road and the fight as arithmetic: which monster a route brings, how strong it is, how far
// a step carries the character, and what a blow does. The expedition screen draws the numbers and
// shows the results; these functions only compute.
#include "state.h"

namespace dusk {

// ---- monsters ----------------------------------------------------------------------------------

struct MonsterKind {
    const char* name;    // with its article: "A Large Rat"
    const char* picture; // a bitmap name
};

// The random monster of a route (1 to 4) for a rank of 1 to 10, and the route's danger; nullptr
// for a route outside 1 to 4.
struct RouteMonsters {
    i16 danger;
    MonsterKind ranks[4]; // ranks 1-3, 4-6, 7-9, 10
    const MonsterKind& forRank(int rank) const { return ranks[rank <= 3 ? 0 : rank <= 6 ? 1 : rank <= 9 ? 2 : 3]; }
};
const RouteMonsters* routeMonsters(int route);

// A rare monster of a route: how wide its draw is while the route allows one (0 when it does not),
// and what each result of that draw brings (nullptr for nothing).
struct RareMonster {
    const char* name;
    i16 rank;
    const char* picture;
    const char* message; // shown in the message text as it steps out; empty in the dungeons
};
int rareDrawRange(int route, int traveldist, int special1, int special3);
const RareMonster* rareMonster(int route, int draw);

// Deep in a dungeon monsters grow stronger: 2 beyond 45 units, else 0 (45 itself included).
int depthBonus(int traveldist);

struct MonsterRatings {
    i16 monbase, monatk, mondef, monhp;
};
// statDraw is the whole number of 0 to 4 drawn for the monster; plvl is added to it here.
MonsterRatings monsterRatings(int monrank, int tier, int danger, int traveldist, int plvl, int statDraw);

// The opening line of a random monster that starts at this distance (1 to 12); "%1" stands for
// the monster's name.
const char* openingLine(int mondist);

// How far the monster closes in for an approach roll of 1 to 6: 0, 2 or 1 units.
int approachFor(int roll);

// ---- the road ----------------------------------------------------------------------------------

struct Stride {
    i16 travelsub;
    i16 travelstep; // 1 when a whole unit was gained
};
// One step forward or back from the progress within the current unit; the excess over 60 is lost.
Stride strideForward(i16 travelsub, i16 pspeed);
Stride strideBack(i16 travelsub, i16 pspeed);

// ---- the exchange ------------------------------------------------------------------------------

// A melee blow with the player's roll P of 1 to 25 (25 counts double).
i16 meleeDamage(int roll, int pattackval, int plvl, int mondef);
// A ranged blow: the class rolls and the ability bonus count once more.
i16 rangedDamage(const FightState& f, int plvl, int mondef);
// The monster's answer to a melee blow, with its roll M of 1 to 50 (a 25 has already become 50):
// (M + mattackval) - (M / 2 + pdef + shieldbonus + defendbonus), the half kept exactly and the
// result rounded half to even.
i16 monsterAnswer(int roll, int mattackval, int pdef, int shieldbonus, int defendbonus);
// The strike of a monster at a retreating character: half of mattackval less the defences,
// rounded half to even.
i16 retreatStrike(int mattackval, int pdef, int shieldbonus, int defendbonus);

} // namespace dusk
