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

// The status line of the towns and the road: the level after levelPrefix with the class ("Lvl: 3
// Warrior"), hp, mp and abi beside their most, and exp.
struct StatusTexts {
    QString level, hp, mp, abi, exp;
};
StatusTexts statusTexts(const Character& pc, const QString& levelPrefix);

// Writes the status line into its labels, each through its own type (a label that tells its news
// to a listening player has a setText of its own).
template <typename Level, typename Hp, typename Mp, typename Abi, typename Exp>
void showStatusLine(const Character& pc, const QString& levelPrefix, Level* level, Hp* hp, Mp* mp, Abi* abi, Exp* exp)
{
    const StatusTexts texts = statusTexts(pc, levelPrefix);
    level->setText(texts.level);
    hp->setText(texts.hp);
    mp->setText(texts.mp);
    abi->setText(texts.abi);
    exp->setText(texts.exp);
}

} // namespace dusk
