/*
 * Turns a Character's values into the caption-and-number texts that the screens put into labels. A
 * table indexed by the Stat enum pairs each caption with a function that reads the matching field,
 * so statText is one lookup followed by one number. statOfMaxText adds the pool's most for Hp, Mp
 * and Abi, and the two show functions write these texts into QLabels.
 */
#include "statustext.h"
#include <QLabel>
#include <iterator>

namespace dusk {

namespace {

// One table row: the caption written before the number, and a plain function pointer that reads
// the value, widened to long long. The captureless lambdas below convert to that pointer.
struct StatInfo {
    const char* caption;
    long long (*value)(const Character&);
};

// in the order of Stat
constexpr StatInfo kStats[] = {
    {"Level: ", [](const Character& pc) -> long long { return pc.plvl; }},
    {"hp: ", [](const Character& pc) -> long long { return pc.php; }},
    {"mp: ", [](const Character& pc) -> long long { return pc.pmp; }},
    {"abi: ", [](const Character& pc) -> long long { return pc.pabi; }},
    {"atk: ", [](const Character& pc) -> long long { return pc.patk; }},
    {"ac: ", [](const Character& pc) -> long long { return pc.pac.value(); }},
    {"def: ", [](const Character& pc) -> long long { return pc.pdef; }},
    {"str: ", [](const Character& pc) -> long long { return pc.pstr; }},
    {"wis: ", [](const Character& pc) -> long long { return pc.pwis; }},
    {"dex: ", [](const Character& pc) -> long long { return pc.pdex; }},
    {"agi: ", [](const Character& pc) -> long long { return pc.pagi; }},
    {"con: ", [](const Character& pc) -> long long { return pc.pcon; }},
    {"sta: ", [](const Character& pc) -> long long { return pc.psta; }},
    {"exp: ", [](const Character& pc) -> long long { return pc.pexp; }},
    {"gold: ", [](const Character& pc) -> long long { return pc.pgold; }},
};
// The table is indexed by int(stat), so it needs exactly one row per Stat up to Gold, in enum
// order. A missing or extra row stops the build; a swapped pair does not.
static_assert(std::size(kStats) == std::size_t(Stat::Gold) + 1);

i16 mostOf(const Character& pc, Stat stat)
{
    // Only the three pools have a most. Any other stat reaches Q_UNREACHABLE, so statOfMaxText
    // must be called with Hp, Mp or Abi only.
    switch (stat) {
    case Stat::Hp: return pc.pmaxhp;
    case Stat::Mp: return pc.pmaxmp;
    case Stat::Abi: return pc.pmaxabi;
    default: Q_UNREACHABLE();
    }
}

} // namespace

QString statText(const Character& pc, Stat stat)
{
    // Stat::Ac is 5, so it takes row 5: "ac: " followed by pc.pac.value().
    const StatInfo& info = kStats[int(stat)];
    return QLatin1String(info.caption) + QString::number(info.value(pc));
}

QString statOfMaxText(const Character& pc, Stat stat)
{
    // With php 16 and pmaxhp 20, Stat::Hp gives "hp: " + "16" + "/" + "20".
    return statText(pc, stat) + QLatin1Char('/') + QString::number(mostOf(pc, stat));
}

void showStats(const Character& pc, std::initializer_list<StatLabel> labels)
{
    for (const StatLabel& l : labels) l.label->setText(statText(pc, l.stat));
}

void showStatusLine(const Character& pc, const QString& levelPrefix, QLabel* level, QLabel* hp, QLabel* mp, QLabel* abi,
                    QLabel* exp)
{
    // The level uses the caller's prefix rather than the table's "Level: " caption.
    level->setText(levelPrefix + QString::number(pc.plvl) + QLatin1Char(' ') + pc.pclassname);
    hp->setText(statOfMaxText(pc, Stat::Hp));
    mp->setText(statOfMaxText(pc, Stat::Mp));
    abi->setText(statOfMaxText(pc, Stat::Abi));
    exp->setText(statText(pc, Stat::Exp));
}

} // namespace dusk
