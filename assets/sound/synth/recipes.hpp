// Every sound effect the game plays, one function each. The table in main.cpp names them.
#pragma once

#include "dsp.hpp"

namespace sfx {

// music.cpp: the tuned sounds
Buf flute1();
Buf flute2();
Buf flute3();
Buf killmon();
Buf death();
Buf levelup();
Buf heal();
Buf look();

// nature.cpp: birds, wind, water, wings and stone
Buf bird();
Buf birdforest();
Buf windbird();
Buf waterbird();
Buf wingflap();
Buf rockfall();

// combat.cpp: blows, bows, grunts and roars
Buf attack();
Buf rattack();
Buf miss();
Buf evade();
Buf pain();
Buf getmon();
Buf bezerk();

// magic.cpp: spells, abilities and the sounds of failing at them
Buf spell1();
Buf spell2();
Buf nomana();
Buf noability();
Buf deadeye();

// items.cpp: potions, poison and coins
Buf nopotion();
Buf bluepotion();
Buf greenpotion();
Buf blackpotion();
Buf posion();
Buf pay();

} // namespace sfx
