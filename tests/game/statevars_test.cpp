// The state is named in three places: the structs, the save file's table of lines and the script
// mode's variables. These tests prove the three agree: every line of the save file is reached by
// exactly one variable, and a character written through the variables comes back whole.
#include "../common/declineddialogs.h"
#include "core/savefile.h"
#include "game/game.h"
#include "game/statevars.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/soundoutput.h"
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
        // the game gives these only a few values, and a save holds no other: the last class, Eclipse,
        // the last step of the Goblin Caves
        if (v.name == QLatin1String("pclass")) return QStringLiteral("4");
        if (v.name == QLatin1String("tier")) return QStringLiteral("2");
        if (v.name == QLatin1String("special3")) return QStringLiteral("4");
        return QString::number(100 + k);
    }
};

TEST_F(StateVars, EverySaveLineBelongsToExactlyOneVariable)
{
    const QList<QByteArray> before = saveLines();
    std::map<int, std::vector<QString>> owners; // save line (1-based) -> variables that change it
    for (int k = 0; k < int(vars.size()); ++k) {
        const QString old = vars[k].get();
        ASSERT_TRUE(vars[k].set(distinctValue(vars[k], k))) << vars[k].name.toStdString();
        const QList<QByteArray> after = saveLines();
        for (int line = 0; line < kSaveLines; ++line)
            if (after[line] != before[line]) owners[line + 1].push_back(vars[k].name);
        ASSERT_TRUE(vars[k].set(old));
    }
    for (int line = 1; line <= kSaveLines; ++line) {
        if (line == 3) { // the one line the game leaves empty
            EXPECT_EQ(owners.count(line), 0u);
            continue;
        }
        ASSERT_EQ(owners[line].size(), 1u) << "save line " << line << " is reached by " << owners[line].size()
                                           << " variables";
    }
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
