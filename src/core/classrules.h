#pragma once
// The four classes and the rules that make a new character playable, raise its level and derive
// its ratings.
#include "state.h"
#include <QString>

namespace dusk {

struct ClassInfo {
    i16 code;
    const char* name;        // what pclassname holds
    const char* description; // the start screen's text for the class
    int portrait;            // the numbered picture of the class
};

// Warrior, Wizard, Ranger, Rogue, in class-code order. Returns nullptr for any other code.
const ClassInfo* classInfo(int code);

// The experience a character of this level needs for the next one: level x level x 100. The
// square is 16-bit as the game always did; from level 182 on, where that square no longer fits,
// the threshold is computed in full and kept within 32 bits.
i32 experienceThreshold(i16 level);

// Initialises a level-0 character, raises one level when the experience has reached the
// threshold, and recomputes the derived ratings. Returns true when a level was gained: the caller
// plays the level-up sound and announces "Welcome to Level N!".
bool ApplyClassRules(Character& pc, FightState& fight);

// The level-up announcement.
QString levelUpMessage(i16 level);

} // namespace dusk
