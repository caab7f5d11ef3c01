#pragma once
// The game's shared state: the Character record and the Travel, Monster and Fight states. Plain
// structs named as the game names them; one Game object owns one of each.
#include <QString>
#include <cstdint>

namespace dusk {

using i16 = std::int16_t;
using i32 = std::int32_t;

// Flags hold -1 for true and 0 for false; handlers test for exactly one of the two.
constexpr i16 kTrue = -1;
constexpr i16 kFalse = 0;

// The class codes that pclass holds, as the save file keeps them. A character of any other code has
// no class: no attributes, no potions, no portrait.
struct ClassCode {
    static constexpr i16 Warrior = 1, Wizard = 2, Ranger = 3, Rogue = 4;
    // one of the four; the index of a class in a table of four is code - Warrior
    static constexpr bool known(int code) { return code >= Warrior && code <= Rogue; }
};

// The trips that route holds: the two ways through the Whispering Woods and the two dungeons, or none
// while the character is at rest in a town.
struct RouteCode {
    static constexpr i16 AtRest = 0, WoodsToSafeHaven = 1, WoodsToEclipse = 2, AbandonMines = 3, GoblinCaves = 4;
};

// The towns, by the code that tier holds.
enum class TownCode : i16 { SafeHaven = 1, Eclipse = 2 };

// A cell that is either empty or holds a 16-bit integer. Empty counts as 0 everywhere.
struct NumberCell {
    bool set = false;
    i16 number = 0;

    int value() const { return set ? number : 0; }
    NumberCell& operator=(int v) { set = true; number = static_cast<i16>(v); return *this; }
    bool operator==(const NumberCell&) const = default;
};

// Everything about the one player character.
struct Character {
    // identity and place
    i16 pclass = 0;
    QString pclassname;
    QString pspare;
    QString pname;
    i16 intown = 0;
    i16 inrealm = 0;
    i16 prayed = 0;
    // level and money
    i16 plvl = 0;
    i32 pexp = 0;
    i32 pnextexp = 0;
    i32 pgold = 0;
    // attributes
    i16 pstr = 0, pwis = 0, pdex = 0, pagi = 0, pcon = 0, psta = 0, pspeed = 0, pattr8 = 0;
    // pools and ratings
    i16 php = 0, pmaxhp = 0, pmp = 0, pmaxmp = 0, pabi = 0, pmaxabi = 0;
    i16 patk = 0, pdef = 0;
    NumberCell pac;
    i16 resv1 = 0, resv2 = 0;
    // equipment
    i16 parmor = 0;
    QString parmorname;
    i16 pmelee = 0;
    QString pmeleename;
    i16 pranged = 0;
    QString prangedname;
    i16 poffspell = 0;
    QString poffspellname;
    i16 pdefspell = 0;
    QString pdefspellname;
    // potions
    i16 predpot = 0, pbluepot = 0, pgreenpot = 0, pblackpot = 0;
    i16 resv3 = 0, resv4 = 0, resv5 = 0, resv6 = 0;
    i16 predmax = 0, pbluemax = 0, pgreenmax = 0, pblackmax = 0;
    i16 resv7 = 0, resv8 = 0, resv9 = 0, resv10 = 0;
    QString potname[8];
    // story progress: special[0] is special1 (main line), special[1] special2 (Kelorf's line),
    // special[2] special3 (Goblin Caves), the rest spare counters
    NumberCell special[8];
    // the shop reopens after the merchant dialog while this is set
    i16 shopreturn = 0;

    bool operator==(const Character&) const = default;
};

// The trip under way and the town of the current stay.
struct TravelState {
    i16 route = 0; // a RouteCode
    i16 tier = 0;  // the town of the stay (a TownCode); saved with the character
    QString destname;
    QString originname;
    QString placename;
    i16 danger = 0;
    i16 traveldist = 0;
    i16 travelsub = 0;
    i16 travelstep = 0;
    i16 regentick = 0;
    i16 msgticks = 0;
    i16 restcount = 0;
};

// The monster of the current fight.
struct MonsterState {
    QString monname;
    i16 monrank = 0;
    i16 monhp = 0;
    i16 monbase = 0;
    i16 monatk = 0;
    i16 mondef = 0;
    i16 mondist = 0;
    i16 monactive = 0;
    i16 infight = 0;
    i16 bossfight = 0;
    i16 storyfight = 0;
    // the story opponent met in the current story fight (1 Zisikpus's test, 2 the Earth Elemental,
    // 3 Zisikpus's revenge, 4 the Blood Reaver, 6 the Crazed Goblin Lord, 7 the Evil Eye, 8 the
    // Monster Eye), so the fight ends as that opponent's fight; 0 before the first
    i16 storyfoe = 0;
};

// The values of one exchange of blows.
struct FightState {
    i16 pattackval = 0;
    i16 pdamage = 0;
    i16 mattackval = 0;
    i16 mdamage = 0;
    i16 abilitybonus = 0;
    i16 shieldbonus = 0;
    i16 defendbonus = 0;
    i16 strroll = 0;
    i16 wisroll = 0;
    i16 agiroll = 0;
    i16 dexroll = 0;
    i16 rangedshot = 0;
    i16 monmove = 0;
};

} // namespace dusk
