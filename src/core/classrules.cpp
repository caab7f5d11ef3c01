/*
 * Tables of the four classes (name, text, portrait, starting attributes and potion) are indexed by
 * the class code less ClassCode::Warrior. ApplyClassRules runs the rules on a character in a fixed
 * order: a level-0 character is first given its starting gear, gold and attributes, then one level
 * is raised when the experience has reached the threshold, and last the armour, attack and defence
 * ratings are derived. Sums on 16-bit fields go through wrap16.
 */
#include "classrules.h"
#include "numeric.h"
#include <limits>

namespace dusk {

namespace {

// Each entry sits at its code less ClassCode::Warrior, the index classInfo uses.
constexpr ClassInfo kClasses[] = {
    {ClassCode::Warrior, "Warrior",
     "Warriors are Strong and Hearty. Masters of Close Combat and can use Two-Handed Weapons and Wear Heavy Armor.",
     101},
    {ClassCode::Wizard, "Wizard", "Wizards are Weak and Fragile, but more than make up for that with  Powerful Magic Spells.", 102},
    {ClassCode::Ranger, "Ranger",
     "Rangers are Masters of the Bow with a Limited Understanding of Magic. In a pinch they can use Swords to Deliver the Killing Blow.",
     103},
    {ClassCode::Rogue, "Rogue",
     "Rogues are Fast and Stealthy. They can use Poison Daggers and have an Uncanny Ability to Evade Attackers.", 104},
};

struct StartingValues {
    i16 str, wis, dex, agi, con, sta, speed, attr8;
    // The member initialise sets to 4; the other three potions stay 0.
    i16 Character::*potion; // the class's four starting potions
};

constexpr StartingValues kStart[] = {
    {15, 6, 7, 8, 15, 10, 7, 10, &Character::predpot},   // Warrior: Red
    {6, 15, 7, 6, 6, 5, 8, 10, &Character::pbluepot},    // Wizard: Blue
    {8, 10, 8, 15, 8, 10, 10, 10, &Character::pblackpot}, // Ranger: Black
    {10, 6, 15, 9, 10, 9, 15, 15, &Character::pgreenpot}, // Rogue: Green
};

void initialise(Character& pc)
{
    pc.intown = kTrue;
    pc.pexp = 0;
    pc.pmelee = pc.pranged = pc.parmor = pc.poffspell = pc.pdefspell = 0;
    pc.pac = 0;
    pc.pmeleename = QStringLiteral("Bare Hands");
    pc.prangedname = QStringLiteral("None");
    pc.parmorname = QStringLiteral("Rags");
    pc.poffspellname.clear();
    pc.pdefspellname.clear();
    // Each class may carry four of every potion but starts with four of its own kind only.
    pc.predpot = pc.pbluepot = pc.pgreenpot = pc.pblackpot = 0;
    pc.resv3 = pc.resv4 = pc.resv5 = pc.resv6 = 0;
    pc.predmax = pc.pbluemax = pc.pgreenmax = pc.pblackmax = 4;
    for (NumberCell& s : pc.special) s = 0;
    pc.pgold = 100;
    // A class code outside the four keeps its attributes as they were and gets no potions.
    if (ClassCode::known(pc.pclass)) {
        const StartingValues& v = kStart[pc.pclass - ClassCode::Warrior];
        pc.pstr = v.str;
        pc.pwis = v.wis;
        pc.pdex = v.dex;
        pc.pagi = v.agi;
        pc.pcon = v.con;
        pc.psta = v.sta;
        pc.pspeed = v.speed;
        pc.pattr8 = v.attr8;
        pc.*v.potion = 4;
    }
}

void raiseLevel(Character& pc)
{
    pc.prayed = kFalse;
    pc.plvl = wrap16(pc.plvl + 1);
    // The pools are sized for the level after the new one: a Wizard of wis 15 reaching level 2
    // gets 15 x 3 = 45 mana.
    const int next = pc.plvl + 1;
    i16 mana = 0, ability = 0;
    switch (pc.pclass) {
    case ClassCode::Warrior: ability = wrap16(pc.pstr * next); break;
    case ClassCode::Wizard: mana = wrap16(pc.pwis * next); break;
    case ClassCode::Ranger: mana = wrap16(pc.pwis * next); ability = wrap16(pc.pagi * next); break;
    case ClassCode::Rogue: ability = wrap16(pc.pdex * next); break;
    default: break;
    }
    pc.pmp = pc.pmaxmp = mana;
    pc.pabi = pc.pmaxabi = ability;
    // All three pools start full; hit points are (con + 1) x level, so a Warrior of con 15 at
    // level 1 has 16.
    pc.php = pc.pmaxhp = wrap16(wrap16(pc.pcon + 1) * pc.plvl);
}

} // namespace

const ClassInfo* classInfo(int code)
{
    return ClassCode::known(code) ? &kClasses[code - ClassCode::Warrior] : nullptr;
}

i32 experienceThreshold(i16 level)
{
    const long long square = static_cast<long long>(level) * level;
    // Up to level 181 the square stays within 32767: level 10 needs 100 x 100 = 10000.
    if (square <= std::numeric_limits<i16>::max()) return static_cast<i32>(square * 100);
    const long long full = square * 100;
    return full > std::numeric_limits<i32>::max() ? std::numeric_limits<i32>::max() : static_cast<i32>(full);
}

bool ApplyClassRules(Character& pc, FightState& fight)
{
    // The threshold is of the level before any raise, so a new character has pexp 0 against a
    // threshold of 0 and reaches level 1 on this same call.
    pc.pnextexp = experienceThreshold(pc.plvl);
    if (pc.plvl == 0) initialise(pc);
    // At most one level is gained per call, however far the experience passes the threshold.
    const bool raised = pc.pexp >= pc.pnextexp;
    if (raised) raiseLevel(pc);
    // pac takes parmor before pdef adds both, so armour counts twice in defence: parmor 3 adds 6.
    pc.pac = pc.parmor;
    pc.patk = wrap16(pc.plvl + pc.pstr + pc.pmelee);
    pc.pdef = wrap16(pc.plvl + pc.pagi + pc.pcon + pc.parmor + pc.pac.value());
    fight.agiroll = pc.pagi;
    return raised;
}

QString levelUpMessage(i16 level)
{
    return QStringLiteral("Welcome to Level ") + QString::number(level) + QStringLiteral("!");
}

} // namespace dusk
