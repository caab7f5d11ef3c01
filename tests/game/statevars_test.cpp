// The script mode's variables, one for each field of the tables of core/fields.h: each name reaches a
// field of its own, and a character written through the variables saves and comes back whole.
#include "../common/declineddialogs.h"
#include "core/savefile.h"
#include "game/game.h"
#include "game/statevars.h"
#include "widgets/dialogs.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace dusk {
namespace {

struct StateVars : ::testing::Test {
    DeclinedDialogs dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    Game game{Services{dialogs, random, sound, QStringLiteral("."), true}};
    std::vector<StateVar> vars = stateVars(game);

    QList<QByteArray> saveLines() { return writeSave(game.pc, game.travel.tier).split('\n'); }

    // A value that differs from the default, as the variable takes it.
    static QString distinctValue(const StateVar& v, int k)
    {
        if (v.get().startsWith(QLatin1Char('"'))) return QStringLiteral("\"v%1\"").arg(k);
        if (v.name == QLatin1String("intown")) return QStringLiteral("-1"); // a flag is saved as true or false
        if (v.name == QLatin1String("tier")) return QStringLiteral("2");    // a save holds no town past Eclipse
        return QString::number(100 + k);
    }
};

// Every variable set to a value of its own reads that value back once all the others are set: no
// two names share a field, and no name reaches nothing.
TEST_F(StateVars, EveryNameReachesAFieldOfItsOwn)
{
    for (int k = 0; k < int(vars.size()); ++k) ASSERT_TRUE(vars[k].set(distinctValue(vars[k], k))) << vars[k].name.toStdString();
    for (int k = 0; k < int(vars.size()); ++k) EXPECT_EQ(vars[k].get(), distinctValue(vars[k], k)) << vars[k].name.toStdString();
}

TEST_F(StateVars, ACharacterSetThroughTheVariablesComesBackWhole)
{
    for (int k = 0; k < int(vars.size()); ++k) ASSERT_TRUE(vars[k].set(distinctValue(vars[k], k)));
    std::map<QString, QString> written;
    for (const StateVar& v : vars) written[v.name] = v.get();
    const QByteArray bytes = writeSave(game.pc, game.travel.tier);

    DeclinedDialogs d2;
    GameRandom r2;
    RecordingSoundOutput s2;
    Game other{Services{d2, r2, s2, QStringLiteral("."), true}};
    ASSERT_TRUE(readSave(bytes, other.pc, other.travel.tier).ok);
    std::set<QString> saved; // the variables whose line went into the file
    const QList<QByteArray> lines = bytes.split('\n');
    for (const StateVar& v : stateVars(other)) {
        if (v.get() == written[v.name]) saved.insert(v.name);
    }
    for (const char* name : {"pname", "pclass", "plvl", "pexp", "pgold", "php", "tier", "intown", "special1",
                             "special8", "potname8", "pdefspellname", "resv10"})
        EXPECT_TRUE(saved.count(QString::fromLatin1(name))) << name;
    EXPECT_EQ(writeSave(other.pc, other.travel.tier), bytes);
}

// A text set with a line break or a double quote (as the script mode can) still saves to a file that
// loads: the save mends each text as a name is mended when the player types it.
TEST_F(StateVars, TextsWithLineBreaksOrQuotesSaveAsTheyAreMended)
{
    const QString typed = QStringLiteral("one\r\ntwo\nthree\r\"four\"");
    const QString mended = QStringLiteral("one two three 'four'");
    game.pc.pclass = 2; // a character to save has a class
    std::vector<QString> texts; // the text variables whose line is in the file
    for (StateVar& v : vars) {
        if (!v.get().startsWith(QLatin1Char('"'))) continue;
        const QList<QByteArray> before = saveLines();
        ASSERT_TRUE(v.set(QLatin1Char('"') + typed + QLatin1Char('"'))) << v.name.toStdString();
        if (saveLines() != before) texts.push_back(v.name);
    }
    ASSERT_EQ(texts.size(), 16u) << "the class name, the spare text, the name, five equipment names, eight potion names";

    const QByteArray bytes = writeSave(game.pc, game.travel.tier);
    DeclinedDialogs d2;
    GameRandom r2;
    RecordingSoundOutput s2;
    Game other{Services{d2, r2, s2, QStringLiteral("."), true}};
    const LoadResult r = readSave(bytes, other.pc, other.travel.tier);
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason.toStdString();
    for (const StateVar& v : stateVars(other)) {
        if (std::find(texts.begin(), texts.end(), v.name) != texts.end()) {
            EXPECT_EQ(v.get(), quoted(mended)) << v.name.toStdString();
        }
    }
}

TEST_F(StateVars, NamesAreUnique)
{
    std::set<QString> names;
    for (const StateVar& v : vars) EXPECT_TRUE(names.insert(v.name).second) << v.name.toStdString();
}

} // namespace
} // namespace dusk
