// Where the game finds its sound and music, and where its file dialogs open, for each way it can be
// laid out: its build folder, Debian's places for an installed game (under /usr or /usr/local), and
// a program with no data anywhere.
#include "app/datafolder.h"
#include "game/game.h"
#include "widgets/dialogs.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dusk {
namespace {

struct Layout {
    const char* what;
    QStringList folders; // made under a scratch root
    QString program;     // the program's folder
    QString data;        // where its data must be found
};

TEST(DataFolder, IsFoundFromTheProgramsOwnPlace)
{
    const Layout layouts[] = {
        {"the build folder", {"build/sound", "build/music"}, "build", "build"},
        {"installed under /usr", {"usr/games", "usr/share/games/duskwander/sound", "usr/share/games/duskwander/music"},
         "usr/games", "usr/share/games/duskwander"},
        {"installed under /usr/local", {"usr/local/games", "usr/local/share/games/duskwander/sound"},
         "usr/local/games", "usr/local/share/games/duskwander"},
        {"data beside the program comes first", {"usr/games/sound", "usr/share/games/duskwander/sound"},
         "usr/games", "usr/games"},
        {"no data anywhere", {"opt/duskwander"}, "opt/duskwander", "opt/duskwander"},
    };
    for (const Layout& layout : layouts) {
        QTemporaryDir root;
        for (const QString& folder : layout.folders) ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        EXPECT_EQ(gameDataFolder(root.filePath(layout.program)), root.filePath(layout.data)) << layout.what;
    }
}

class NoDialogs final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons) override { return MsgAnswer::Ok; }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }
};

// The file dialogs open beside the program only when the game runs from its own folder; an
// installed game keeps characters among the player's documents even where it could write beside
// its data (as root, or unpacked into a scratch folder).
TEST(CharacterFolder, IsBesideTheProgramOnlyWhenTheGameRunsFromThere)
{
    QTemporaryDir home, data;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit()); // no user-dirs.dirs: ~/Documents
    NoDialogs dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    const struct {
        QString programFolder;
        QString characters;
    } cases[] = {
        {QCoreApplication::applicationDirPath(), QCoreApplication::applicationDirPath()},
        {data.path(), home.filePath("Documents/Duskwander")},
    };
    for (const auto& c : cases) {
        Game game(Services{dialogs, random, sound, c.programFolder, true});
        EXPECT_EQ(game.characterFolder(), c.characters) << qPrintable(c.programFolder);
        EXPECT_TRUE(QDir(c.characters).exists());
    }
}

} // namespace
} // namespace dusk
