#pragma once
// The shop tests' customer: a character of a class, level and gold, named Newbie, with room for
// four potions of each colour and nothing else to his name.
#include "core/state.h"

namespace dusk::shopper {

enum { Warrior = 1, Wizard, Ranger, Rogue };

inline Character character(int pclass, int level, i32 gold)
{
    static const char* names[] = {"", "Warrior", "Wizard", "Ranger", "Rogue"};
    Character pc;
    pc.pclass = i16(pclass);
    pc.pclassname = QString::fromLatin1(names[pclass]);
    pc.pname = QStringLiteral("Newbie");
    pc.plvl = i16(level);
    pc.pgold = gold;
    pc.predmax = pc.pbluemax = pc.pgreenmax = pc.pblackmax = 4;
    return pc;
}

} // namespace dusk::shopper
