#pragma once
// The character's values as the screens write them: "hp: 16" where the character is looked at (the
// character view, the test panel), "hp: 16/20" on the status line of the towns and the road.
#include "../core/state.h"
#include <QString>
#include <initializer_list>

class QLabel;

namespace dusk {

enum class Stat { Level, Hp, Mp, Abi, Atk, Ac, Def, Str, Wis, Dex, Agi, Con, Sta, Exp, Gold };

// "hp: 16", "Level: 3", "gold: 250"
QString statText(const Character& pc, Stat stat);
// "hp: 16/20", "mp: 0/0", "abi: 30/30": a pool beside its most (Hp, Mp and Abi only)
QString statOfMaxText(const Character& pc, Stat stat);

// Each label shows its value as statText writes it.
struct StatLabel {
    QLabel* label;
    Stat stat;
};
void showStats(const Character& pc, std::initializer_list<StatLabel> labels);

// Writes the status line of the towns and the road into its labels: the level after levelPrefix
// with the class ("Lvl: 3 Warrior"), hp, mp and abi beside their most, and exp.
void showStatusLine(const Character& pc, const QString& levelPrefix, QLabel* level, QLabel* hp, QLabel* mp, QLabel* abi,
                    QLabel* exp);

} // namespace dusk
