#include "core/classrules.h"
#include "core/fields.h"
#include "core/savefile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dusk {
namespace {

// A new Warrior named Newbie, saved right after creation.
Character newbie()
{
    Character pc;
    pc.pclass = 1;
    pc.pclassname = QStringLiteral("Warrior");
    pc.pname = QStringLiteral("Newbie");
    FightState fight;
    ApplyClassRules(pc, fight);
    return pc;
}

QByteArray newbieFile()
{
    QStringList lines = {"1", "\"Warrior\"", "", "\"\"", "\"Newbie\"", "1", "0", "#TRUE#", "16", "16", "0", "0",
                         "30", "30", "16", "24", "0", "0", "0", "0", "0", "0", "0", "15", "6", "7", "8", "15",
                         "10", "7", "10", "0", "100", "\"Bare Hands\"", "\"None\"", "\"Rags\"", "\"\"", "\"\"",
                         "4", "0", "0", "0"};
    for (int k = 0; k < 4; ++k) lines << "0";      // resv3 to resv6
    for (int k = 0; k < 4; ++k) lines << "4";      // capacities
    for (int k = 0; k < 4; ++k) lines << "0";      // resv7 to resv10
    for (int k = 0; k < 8; ++k) lines << "\"\"";   // potion names
    for (int k = 0; k < 8; ++k) lines << "0";      // story counters
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

QList<QByteArray> linesOf(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();
    for (QByteArray& l : lines) l.chop(1);
    return lines;
}

QByteArray withLine(QByteArray file, int line, const QByteArray& content)
{
    QList<QByteArray> lines = linesOf(file);
    lines[line - 1] = content;
    return lines.join("\r\n") + "\r\n";
}

TEST(SaveFile, NewWarriorIsByteExact)
{
    EXPECT_EQ(writeSave(newbie(), 0), newbieFile());
    const QByteArray entered = writeSave(newbie(), 1);
    EXPECT_EQ(linesOf(entered)[6], "1");
    EXPECT_EQ(linesOf(entered).size(), kSaveLines);
}

TEST(SaveFile, RoundTripKeepsEveryField)
{
    Character pc = newbie();
    pc.pspare = "spare text";
    pc.pname = "Ærwyn the Brave";       // beyond plain ASCII: written as UTF-8
    pc.resv1 = -1; pc.resv2 = 2; pc.resv3 = 3; pc.resv4 = 4; pc.resv5 = 5; pc.resv6 = 6;
    pc.resv7 = 7; pc.resv8 = 8; pc.resv9 = 9; pc.resv10 = -32768;
    pc.pattr8 = 32767;
    pc.pexp = 2147483647;
    pc.pgold = -2147483647 - 1;
    pc.intown = kFalse;
    pc.poffspellname = "Fireball";
    for (int k = 0; k < 8; ++k) pc.potname[k] = QStringLiteral("pot %1").arg(k);
    for (int k = 0; k < 8; ++k) pc.special[k] = k * 3 - 4;
    pc.special[7] = NumberCell{}; // an empty cell comes back empty
    const QByteArray bytes = writeSave(pc, 2);
    EXPECT_TRUE(bytes.contains("\"\xC3\x86rwyn the Brave\""));

    Character back;
    back.inrealm = kTrue; // not in the file: left alone by the load itself
    back.pnextexp = 77;
    i16 tier = 0;
    const LoadResult r = readSave(bytes, back, tier);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.reason.toStdString();
    EXPECT_EQ(tier, 2);
    Character expected = pc;
    expected.inrealm = kTrue;
    expected.pnextexp = 77;
    expected.pac = back.pac; // not saved either
    EXPECT_EQ(back, expected);
    EXPECT_FALSE(back.special[7].set);
    EXPECT_EQ(writeSave(back, tier), bytes);
}

TEST(SaveFile, OldCodePageFilesStillLoad)
{
    // "Cæsar" and "€" as the old 8-bit code page wrote them
    QByteArray file = withLine(newbieFile(), 5, "\"C\xE6sar \x80\"");
    Character pc;
    i16 tier = 0;
    ASSERT_TRUE(readSave(file, pc, tier).ok);
    EXPECT_EQ(pc.pname, QString::fromUtf8("Cæsar €"));
}

TEST(SaveFile, AcceptsPlainLineFeedsAndAMissingLastLineEnd)
{
    QByteArray file = newbieFile();
    file.replace("\r\n", "\n");
    Character pc;
    i16 tier = 0;
    EXPECT_TRUE(readSave(file, pc, tier).ok);
    file.chop(1);
    EXPECT_TRUE(readSave(file, pc, tier).ok);
    EXPECT_EQ(pc.pname, "Newbie");
}

struct BadFile {
    const char* what;
    int line;             // the line changed or where the file is cut
    QByteArray content;   // the new content of the line, or "<cut>" to end the file before it
    int reported;         // the line the load must name
    QString reason = {};  // the reason it must give, where the reason is the point
};

void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.what; }

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, ChangesNothingAndNamesTheLine)
{
    const BadFile& bad = GetParam();
    QByteArray file = newbieFile();
    if (bad.content == "<cut>") {
        QList<QByteArray> lines = linesOf(file).mid(0, bad.line - 1);
        file = lines.join("\r\n") + (lines.isEmpty() ? "" : "\r\n");
    } else {
        file = withLine(file, bad.line, bad.content);
    }
    Character pc;
    pc.pname = "Before";
    pc.pclass = 3;
    pc.plvl = 9;
    pc.special[0] = 4;
    const Character before = pc;
    i16 tier = 2;
    const LoadResult r = readSave(file, pc, tier);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, bad.reported);
    EXPECT_FALSE(r.reason.isEmpty());
    if (!bad.reason.isEmpty()) {
        EXPECT_EQ(r.reason, bad.reason);
    }
    EXPECT_EQ(pc, before);
    EXPECT_EQ(tier, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadFileTest,
    ::testing::Values(
        BadFile{"empty file", 1, "<cut>", 1},
        BadFile{"cut after line 40", 41, "<cut>", 41},
        BadFile{"cut before the last line", 70, "<cut>", 70},
        BadFile{"word for a number", 1, "Warrior", 1},
        BadFile{"blank inside a number", 9, "1 6", 9},
        BadFile{"16-bit overflow", 10, "32768", 10},
        BadFile{"16-bit underflow", 24, "-32769", 24},
        BadFile{"32-bit overflow", 33, "2147483648", 33},
        BadFile{"fraction", 32, "1.5", 32},
        BadFile{"empty integer line", 6, "", 6},
        BadFile{"text without quotes", 5, "Newbie", 5},
        BadFile{"text with a quote inside", 5, "\"New\"bie\"", 5},
        BadFile{"one quote alone", 34, "\"", 34},
        BadFile{"flag in lower case", 8, "#true#", 8},
        BadFile{"number for a flag", 8, "-1", 8},
        BadFile{"word in a number cell", 63, "one", 63},
        BadFile{"word on the empty line", 3, "x", 3},
        // a town past Eclipse would leave the character nowhere to enter
        BadFile{"a third town", 7, "3", 7, "expected a whole number up to 2: there is no town past Eclipse"},
        BadFile{"the last town a number holds", 7, "32767", 7, "expected a whole number up to 2: there is no town past Eclipse"},
        BadFile{"a town past a number", 7, "-32769", 7, "expected a whole number up to 2: there is no town past Eclipse"},
        BadFile{"a class past a number", 1, "32768", 1, "expected a whole number from -32768 to 32767"},
        BadFile{"a caves step past a number", 65, "-32769", 65, "expected an empty line or a whole number from -32768 to 32767"},
        // a text longer than the longest name a player can type
        BadFile{"a name one past the longest", 5, '"' + QByteArray(kLongestText + 1, 'x') + '"', 5,
                "expected a text of at most 32767 characters"},
        BadFile{"a potion name one past the longest, in three-byte characters", 62,
                '"' + QString(kLongestText + 1, QChar(0x20AC)).toUtf8() + '"', 62, "expected a text of at most 32767 characters"},
        // carriage returns where a line end belongs, which an editor can hide
        BadFile{"CR CR LF after a number", 1, "1\r", 1, "a stray carriage return before the line end"},
        BadFile{"CR CR LF after a text", 5, "\"Newbie\"\r", 5, "a stray carriage return before the line end"},
        BadFile{"CR CR LF after an empty cell", 70, "\r", 70, "a stray carriage return before the line end"},
        BadFile{"carriage return inside a number", 9, "1\r6", 9, "a carriage return inside the line"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Every value the rules know what to do with loads: any class code (outside 1 to 4 a character
// without a class), any town up to Eclipse (1 or less enters Safe Haven), any step of each story
// strand (one the story never reaches meets no story opponent).
TEST(SaveFile, LoadsEveryValueTheRulesHandle)
{
    const struct {
        int line;
        std::vector<QByteArray> values;
    } fields[] = {
        {1, {"1", "2", "3", "4", "0", "5", "-1", "32767", "-32768"}}, // the classes and none
        {7, {"0", "1", "2", "-1", "-32768"}},                       // no town yet, Safe Haven, Eclipse
        {63, {"0", "9", "32767", "-32768", ""}},                    // the main strand
        {64, {"0", "3", "32767", "-32768", ""}},                    // Kelorf's strand
        {65, {"0", "1", "2", "3", "4", "5", "-1", "32767", "-32768", ""}}, // the Goblin Caves
    };
    for (const auto& field : fields) {
        for (const QByteArray& value : field.values) {
            const QByteArray file = withLine(newbieFile(), field.line, value);
            Character pc;
            i16 tier = 0;
            const LoadResult r = readSave(file, pc, tier);
            EXPECT_TRUE(r.ok) << "line " << field.line << " = " << value.toStdString() << ": " << r.reason.toStdString();
            EXPECT_EQ(writeSave(pc, tier), file) << "line " << field.line << " = " << value.toStdString();
            EXPECT_TRUE(checkSave(pc, tier).ok) << "line " << field.line << " = " << value.toStdString();
        }
    }
}

// The tables give each line of the file to one field: lines 1 to 70, all but the empty line 3, each
// taken once, and only by the character and the town of its stay. No two fields share a name.
TEST(SaveFields, EachLineIsOneFieldsAndEachNameOne)
{
    std::map<int, QString> lines;
    std::set<QString> names;
    const auto walk = [&](const auto& table) {
        for (const auto& f : table) {
            EXPECT_TRUE(names.insert(f.name).second) << f.name.toStdString() << " is named twice";
            if (f.line == 0) continue;
            const auto [at, first] = lines.emplace(f.line, f.name);
            EXPECT_TRUE(first) << "line " << f.line << " is taken by " << at->second.toStdString() << " and "
                               << f.name.toStdString();
        }
    };
    walk(characterFields());
    walk(travelFields());
    const std::map<int, QString> saved = lines;
    walk(monsterFields());
    walk(fightFields());
    walk(shopFields());
    EXPECT_EQ(lines, saved) << "only the character and the town of its stay are saved";
    for (int line = 1; line <= kSaveLines; ++line) EXPECT_EQ(lines.count(line), line == 3 ? 0u : 1u) << "line " << line;
}

// A value written into a field of a record through its table row: a number, or a text of that
// many copies of c.
template <typename R>
void put(const Field<R>& f, R& record, long long value, QChar c = QLatin1Char('x'))
{
    std::visit(
        [&](const auto& member) {
            using T = typename std::decay_t<decltype(member)>::Value;
            if constexpr (std::is_same_v<T, QString>) member.of(record) = QString(qsizetype(value), c);
            else if constexpr (std::is_same_v<T, NumberCell>) member.of(record) = int(value);
            else member.of(record) = static_cast<T>(value);
        },
        f.ref);
}

// Each saved field takes what its row says and no more. Both ends of its range load and save back
// the same; one past either end, where a line can say it, is refused naming the field's line; and a
// character that holds a value past the range (as the script mode can set) is not saved:
// checkSave names the same line, so that nothing is written that does not load.
TEST(SaveFields, EachSavedFieldTakesItsRangeAndNoMore)
{
    const auto check = [](const auto& f, auto apply) {
        if (f.line == 0) return;
        const std::string name = f.name.toStdString();
        const auto loads = [&](const QByteArray& content) {
            const QByteArray file = withLine(newbieFile(), f.line, content);
            Character pc;
            i16 tier = 0;
            const LoadResult r = readSave(file, pc, tier);
            EXPECT_TRUE(r.ok) << name << " = " << content.left(20).toStdString() << ": " << r.reason.toStdString();
            EXPECT_EQ(writeSave(pc, tier), file) << name;
        };
        const auto refused = [&](const QByteArray& content) {
            Character pc;
            i16 tier = 0;
            const LoadResult r = readSave(withLine(newbieFile(), f.line, content), pc, tier);
            EXPECT_FALSE(r.ok) << name << " = " << content.left(20).toStdString();
            EXPECT_EQ(r.line, f.line) << name;
        };
        if (f.flag) {
            loads("#TRUE#");
            loads("#FALSE#");
            refused("-1");
            return;
        }
        if (f.isText()) {
            loads('"' + QByteArray(f.hi, 'x') + '"');
            refused('"' + QByteArray(f.hi + 1, 'x') + '"');
        } else {
            loads(QByteArray::number(f.lo));
            loads(QByteArray::number(f.hi));
            refused(QByteArray::number(f.lo - 1));
            refused(QByteArray::number(f.hi + 1));
        }
        // past the range, where the field's type can hold it
        const bool textPastIt = f.isText();
        const bool numberPastIt = !f.isText() && f.hi < std::numeric_limits<i16>::max();
        if (!textPastIt && !numberPastIt) return;
        Character pc = newbie();
        i16 tier = 1;
        apply(f, pc, tier, f.hi + 1);
        const LoadResult r = checkSave(pc, tier);
        EXPECT_FALSE(r.ok) << name << " past its range is saved";
        EXPECT_EQ(r.line, f.line) << name;
    };
    for (const Field<Character>& f : characterFields())
        check(f, [](const Field<Character>& g, Character& pc, i16&, long long v) { put(g, pc, v); });
    for (const Field<TravelState>& f : travelFields())
        check(f, [](const Field<TravelState>& g, Character&, i16& tier, long long v) {
            TravelState t;
            put(g, t, v);
            tier = t.tier;
        });
}

// The largest character: every text as long as a save holds, in characters of three UTF-8 bytes,
// every number at its widest. Saved to a file, it is read and loaded back whole, with a byte-order
// mark an editor put before it too: the reader's limit on a file's size agrees with what a save
// writes.
TEST(SaveFields, TheLargestCharacterSavesAndLoadsBack)
{
    Character pc = newbie();
    for (const Field<Character>& f : characterFields()) put(f, pc, f.isText() ? f.hi : f.lo, QChar(0x20AC));
    pc.intown = kFalse; // the longer of the two
    const i16 tier = std::numeric_limits<i16>::min();
    const QByteArray bytes = "\xEF\xBB\xBF" + writeSave(pc, tier);
    EXPECT_LE(bytes.size(), largestSaveFile());
    EXPECT_GT(bytes.size(), largestSaveFile() - 1000) << "the limit is close to the largest save";
    ASSERT_TRUE(checkSave(pc, tier).ok);

    QTemporaryDir dir;
    const QString path = dir.filePath("largest.rpg");
    ASSERT_EQ(writeFileAtomically(path, bytes), QString());
    QByteArray read;
    ASSERT_EQ(readWholeFile(path, read), QString());
    Character back;
    i16 tierBack = 0;
    const LoadResult r = readSave(read, back, tierBack);
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason.toStdString();
    EXPECT_EQ(writeSave(back, tierBack), bytes.mid(3));
}

struct WholeFile {
    const char* what;
    QByteArray bytes;
    int reported;        // the line the load must name; 0 when it loads
    QString reason = {};
};

QByteArray withLineEnds(const char* end)
{
    QByteArray file = newbieFile();
    return file.replace("\r\n", end);
}

QByteArray asUtf16(const QByteArray& file)
{
    QByteArray out("\xFF\xFE");
    for (char c : file) out.append(c).append('\0');
    return out;
}

TEST(SaveFile, TheMarksAndLineEndsOfAWholeFile)
{
    const QByteArray utf8Mark = "\xEF\xBB\xBF";
    const WholeFile cases[] = {
        {"a UTF-8 byte-order mark, as some editors save", utf8Mark + newbieFile(), 0},
        {"a mark and line feeds alone", utf8Mark + withLineEnds("\n"), 0},
        {"CR CR LF line ends", withLineEnds("\r\r\n"), 1, "a stray carriage return before the line end"},
        {"a mark and CR CR LF line ends", utf8Mark + withLineEnds("\r\r\n"), 1,
         "a stray carriage return before the line end"},
        {"carriage returns alone", withLineEnds("\r"), 1, "a carriage return inside the line"},
        {"two marks", utf8Mark + utf8Mark + newbieFile(), 1, "expected a whole number from -32768 to 32767"},
        {"UTF-16", asUtf16(newbieFile()), 1, "the file is written as UTF-16, which the game does not read"},
    };
    for (const WholeFile& c : cases) {
        Character pc;
        pc.pname = "Before";
        const Character before = pc;
        i16 tier = 2;
        const LoadResult r = readSave(c.bytes, pc, tier);
        if (c.reported == 0) {
            EXPECT_TRUE(r.ok) << c.what << ": line " << r.line << ": " << r.reason.toStdString();
            EXPECT_EQ(writeSave(pc, tier), newbieFile()) << c.what << ": saved again without the mark";
            continue;
        }
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.line, c.reported) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
        EXPECT_EQ(pc, before) << c.what;
        EXPECT_EQ(tier, 2) << c.what;
    }
}

// The file has no escape: a double quote would end a text and a line break its line, so a name
// never holds either, and a save mends any that reached a text some other way.
TEST(SaveFile, NamesNeverHoldADoubleQuoteOrALineBreak)
{
    const struct {
        QString text, storable;
    } cases[] = {
        {"Bob \"the Brave\"", "Bob 'the Brave'"},
        {"Two\r\nLines", "Two Lines"},
        {"Two\nLines", "Two Lines"},
        {"Two\rLines", "Two Lines"},
        {"\n\r", "  "},             // a line feed, then a carriage return: two breaks
        {"\r\n\r\nEnd\r\n", "  End "},
        {"Plain Name", "Plain Name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storableText(c.text), c.storable) << c.text.toStdString();
        Character pc = newbie();
        pc.pname = c.text;
        pc.potname[7] = c.text; // the last text of the file
        const QByteArray bytes = writeSave(pc, 0);
        EXPECT_EQ(bytes.count('\n'), kSaveLines) << c.text.toStdString();
        Character back;
        i16 tier = 0;
        const LoadResult r = readSave(bytes, back, tier);
        ASSERT_TRUE(r.ok) << c.text.toStdString() << ": line " << r.line << ": " << r.reason.toStdString();
        EXPECT_EQ(back.pname, c.storable);
        EXPECT_EQ(back.potname[7], c.storable);
    }
}

// What a folder holds, hidden files (such as a save's temporary file) included.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(SaveFile, FailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hero.rpg");
    ASSERT_TRUE(writeFileAtomically(path, newbieFile()).isEmpty());
    QByteArray read;
    ASSERT_TRUE(readWholeFile(path, read).isEmpty());
    EXPECT_EQ(read, newbieFile());

    // (a folder the player cannot write to: SavesAsAnOrdinaryUser)

    // a target that is a folder: nobody can save over it, root neither, and what it holds stays
    const QString folder = dir.filePath("party.rpg");
    ASSERT_TRUE(QDir(dir.path()).mkdir("party.rpg"));
    ASSERT_TRUE(writeFileAtomically(folder + "/hero.rpg", newbieFile()).isEmpty());
    EXPECT_FALSE(writeFileAtomically(folder, "garbage").isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_TRUE(readWholeFile(folder + "/hero.rpg", read).isEmpty());
    EXPECT_EQ(read, newbieFile());

    // a path that cannot be created at all fails whoever runs it
    EXPECT_FALSE(writeFileAtomically(dir.filePath("no/such/folder/hero.rpg"), newbieFile()).isEmpty());
    EXPECT_FALSE(writeFileAtomically(dir.filePath("hero.rpg/under/a/file.rpg"), newbieFile()).isEmpty());
    EXPECT_FALSE(readWholeFile(dir.filePath("missing.rpg"), read).isEmpty());
    EXPECT_EQ(entries(dir.path()), QStringList({"hero.rpg", "party.rpg"})) << "no temporary file stays behind";
}

// What stands at a path, link or not: its kind, its identity and, for a link, where it leads.
QString entryAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return QStringLiteral("nothing");
    char target[4096] = {};
    if (S_ISLNK(st.st_mode) && ::readlink(name.constData(), target, sizeof target - 1) < 0) target[0] = '?';
    return QStringLiteral("type %1 inode %2 size %3 -> %4")
        .arg(st.st_mode & S_IFMT)
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(QFile::decodeName(target));
}

// Everything in a folder, as entryAt sees it.
QStringList folderAsItStands(const QString& folder)
{
    QStringList out;
    for (const QString& name : entries(folder)) out << name + ": " + entryAt(QDir(folder).filePath(name));
    return out;
}

struct RefusedTarget {
    const char* what;
    QString path;
    QString reason;
};

// A save goes only to a new name or over a regular file. Renaming a new file over anything else
// would replace it: a pipe, a folder, a socket, a device (as root, /dev/null itself). Each is refused
// with what it is, and nothing in the folder changes, no temporary file included.
TEST(SaveFile, SavesOnlyOverARegularFileOrANewName)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto link = [&](const QString& target, const char* name) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at(name)).constData()) == 0;
    };
    ASSERT_EQ(mkfifo(QFile::encodeName(at("pipe.rpg")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.rpg"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(at("socket.rpg"));
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(sock);
    // a device of our own where the system lets us make one (a copy of /dev/null: replacing it harms
    // nothing); else /dev/null itself, but only for a player who cannot replace it
    QString device = at("device.rpg");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        device = ::geteuid() != 0 ? QStringLiteral("/dev/null") : QString();
    ASSERT_TRUE(link("pipe.rpg", "link-to-pipe.rpg"));
    ASSERT_TRUE(link("folder.rpg", "link-to-folder.rpg"));
    ASSERT_TRUE(link(at("socket.rpg"), "link-to-socket.rpg"));
    ASSERT_TRUE(link("link-to-pipe.rpg", "link-to-a-link-to-pipe.rpg"));
    ASSERT_TRUE(link("missing.rpg", "link-to-nothing.rpg"));
    ASSERT_TRUE(link("no/such/folder/hero.rpg", "link-into-a-missing-folder.rpg"));
    ASSERT_TRUE(link("loop-b.rpg", "loop-a.rpg"));
    ASSERT_TRUE(link("loop-a.rpg", "loop-b.rpg"));
    if (!device.isEmpty()) {
        ASSERT_TRUE(link(device, "link-to-device.rpg"));
    }

    std::vector<RefusedTarget> cases = {
        {"a pipe", at("pipe.rpg"), "it is a pipe, not a file"},
        {"a link to a pipe", at("link-to-pipe.rpg"), "it is a link to a pipe, not to a file"},
        {"a link to a link to a pipe", at("link-to-a-link-to-pipe.rpg"), "it is a link to a pipe, not to a file"},
        {"a folder", at("folder.rpg"), "it is a folder, not a file"},
        {"a link to a folder", at("link-to-folder.rpg"), "it is a link to a folder, not to a file"},
        {"a socket", at("socket.rpg"), "it is a socket, not a file"},
        {"a link to a socket", at("link-to-socket.rpg"), "it is a link to a socket, not to a file"},
        {"a link to nothing", at("link-to-nothing.rpg"), "it is a link to something that does not exist"},
        {"a link into a missing folder", at("link-into-a-missing-folder.rpg"),
         "it is a link to something that does not exist"},
        {"a loop of links", at("loop-a.rpg"), QString::fromLocal8Bit(std::strerror(ELOOP))},
    };
    if (!device.isEmpty()) {
        cases.push_back({"a device", device, "it is a device, not a file"});
        cases.push_back({"a link to a device", at("link-to-device.rpg"), "it is a link to a device, not to a file"});
    } else {
        std::fprintf(stderr, "no device to save to: making one was not allowed, and /dev/null is not for root to try\n");
    }

    const QStringList before = folderAsItStands(dir.path());
    for (const RefusedTarget& c : cases) {
        const QString target = entryAt(c.path);
        EXPECT_EQ(writeFileAtomically(c.path, newbieFile()), c.reason) << c.what;
        EXPECT_EQ(entryAt(c.path), target) << c.what;
        EXPECT_EQ(folderAsItStands(dir.path()), before) << c.what;
    }
}

// A link to a regular file saves that file, written whole beside it, and stays the link it was;
// the file keeps its permissions. A new name gets a new file.
TEST(SaveFile, SavesThroughALinkToTheFileItLeadsTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("party"));
    const QString file = dir.filePath("party/hero.rpg");
    ASSERT_TRUE(writeFileAtomically(file, "old").isEmpty());
    const QByteArray fileName = QFile::encodeName(file);
    ASSERT_EQ(::chmod(fileName.constData(), 0640), 0);
    const auto permissions = [&] {
        struct stat st {};
        return ::stat(fileName.constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    const auto link = [&](const QString& target, const char* name) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(name)).constData()) == 0;
    };
    ASSERT_TRUE(link("party/hero.rpg", "hero.rpg"));       // beside the folder, pointing into it
    ASSERT_TRUE(link("hero.rpg", "again.rpg"));            // a link to that link
    ASSERT_TRUE(link(file, "absolute.rpg"));               // the whole path
    ASSERT_TRUE(link("../hero.rpg", "party/up.rpg"));      // from inside the folder, back out and in again

    const QStringList outside = entries(dir.path()), inside = entries(dir.filePath("party"));
    for (const char* name : {"hero.rpg", "again.rpg", "absolute.rpg", "party/up.rpg"}) {
        const QString path = dir.filePath(name);
        const QString linkBefore = entryAt(path);
        const QByteArray bytes = writeSave(newbie(), 0) + name;
        ASSERT_EQ(writeFileAtomically(path, bytes), QString()) << name;
        EXPECT_EQ(entryAt(path), linkBefore) << name << ": the link stays as it was";
        QByteArray read;
        ASSERT_TRUE(readWholeFile(file, read).isEmpty());
        EXPECT_EQ(read, bytes) << name;
        EXPECT_EQ(permissions(), 0640u) << name;
        EXPECT_EQ(entries(dir.path()), outside) << name << ": no temporary file stays behind";
        EXPECT_EQ(entries(dir.filePath("party")), inside) << name << ": no temporary file stays behind";
    }

    ASSERT_EQ(writeFileAtomically(dir.filePath("new.rpg"), "new"), QString());
    QByteArray read;
    ASSERT_TRUE(readWholeFile(dir.filePath("new.rpg"), read).isEmpty());
    EXPECT_EQ(read, "new");
    EXPECT_TRUE(QFileInfo(dir.filePath("new.rpg")).isFile());
}

// A disk that fills up during the save, played by a limit on the size of files (which binds root
// too) in a child process: the save says why it failed, in the system's words, and the old file
// stays whole. The limit is met at once (no room at all) or after a first, short write.
TEST(SaveFile, NoRoomToWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hero.rpg");
    ASSERT_TRUE(writeFileAtomically(path, newbieFile()).isEmpty());
    Character pc = newbie();
    pc.pname = "Ærwyn the Brave";
    const QByteArray save = writeSave(pc, 1);
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));

    for (const rlim_t room : {rlim_t(0), rlim_t(100)}) {
        ASSERT_GT(save.size(), qsizetype(room));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            letWritesFailPastTheFileSizeLimit(); // as the game does at its start
            const rlimit limit{room, room};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
            const QString problem = writeFileAtomically(path, save);
            if (problem.isEmpty()) _exit(1);
            std::fprintf(stderr, "room %d: %s\n", int(room), qPrintable(problem));
            _exit(problem == tooLarge ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "room " << room << ": the child ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "room " << room << ": the save was reported as done (1), gave another "
                                          << "reason than " << tooLarge.toStdString() << " (2) or the limit was not set (3)";

        QByteArray read;
        ASSERT_TRUE(readWholeFile(path, read).isEmpty());
        EXPECT_EQ(read, newbieFile()) << "room " << room;
        EXPECT_EQ(entries(dir.path()), QStringList({"hero.rpg"})) << "room " << room << ": no temporary file stays behind";
    }
}

// A crash in the middle of a save, played by the limit on the size of files with its signal left to
// end the process, as it does by default: the old file stays whole and no temporary file is left
// beside it, whether the name leaves QSaveFile room for its own temporary name or not.
TEST(SaveFile, ACrashLeavesNoTemporaryFile)
{
    for (const int length : {8, 255}) {
        QTemporaryDir dir;
        const QString name = QString(length - 4, QLatin1Char('h')) + ".rpg";
        const QString path = dir.filePath(name);
        ASSERT_EQ(writeFileAtomically(path, newbieFile()), QString());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{100, 100};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
            (void)writeFileAtomically(path, QByteArray(500, 'x'));
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
            << "name of " << length << " bytes: the save did not end the process mid-write (status " << status << ")";
        EXPECT_EQ(entries(dir.path()), QStringList({name})) << "name of " << length << " bytes";
        QByteArray read;
        ASSERT_EQ(readWholeFile(path, read), QString());
        EXPECT_EQ(read, newbieFile()) << "name of " << length << " bytes";
    }
}

// Names of every length the system takes, up to 255 bytes, save and save again over themselves, and
// leave nothing else in the folder; a longer one is refused as the system refuses it.
TEST(SaveFile, SavesUnderNamesOfEveryLength)
{
    QTemporaryDir dir;
    for (int length = 240; length <= 255; ++length) {
        const QString name = QString(length - 4, QLatin1Char('n')) + ".rpg";
        const QString path = dir.filePath(name);
        ASSERT_EQ(QFile::encodeName(name).size(), length);
        for (const QByteArray& bytes : {QByteArray("first"), QByteArray("second, over the first")}) {
            ASSERT_EQ(writeFileAtomically(path, bytes), QString()) << length << " bytes";
            QByteArray read;
            ASSERT_EQ(readWholeFile(path, read), QString());
            EXPECT_EQ(read, bytes) << length << " bytes";
            EXPECT_EQ(entries(dir.path()), QStringList({name})) << length << " bytes";
        }
        ASSERT_TRUE(QFile::remove(path));
    }
    EXPECT_EQ(writeFileAtomically(dir.filePath(QString(256, QLatin1Char('n'))), "x"),
              QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

// What fn returns when an ordinary user runs it: the caller, or, where the tests run as root (who
// may write to any file and folder), the user nobody in a child process, to whom the folder and
// what it holds are given first, apart from othersFiles. "ran as root" when the child could not
// become nobody.
QString asOrdinaryUser(const QString& folder, const QStringList& othersFiles, const std::function<QString()>& fn)
{
    if (::geteuid() != 0) return fn();
    constexpr uid_t kNobody = 65534;
    const QByteArray top = QFile::encodeName(folder);
    if (::chown(top.constData(), kNobody, kNobody) != 0) return QStringLiteral("could not give the folder to nobody");
    for (const QString& name : entries(folder)) {
        if (othersFiles.contains(name)) continue;
        if (::lchown(QFile::encodeName(QDir(folder).filePath(name)).constData(), kNobody, kNobody) != 0)
            return QStringLiteral("could not give %1 to nobody").arg(name);
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(3);
        const QByteArray out = fn().toUtf8();
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(pipeEnds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0) _exit(2);
            done += n;
        }
        _exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return QStringLiteral("ran as root");
    return QString::fromUtf8(out);
}

struct AsPlayer {
    const char* what;
    mode_t folder;      // the folder's permissions
    mode_t file;        // the file's, or 0 for a new name
    bool othersFile;    // the file is root's, not the player's (only where the tests run as root)
    QString reason;     // the save's answer: empty when it is saved
};

// Saves as an ordinary user would meet them. A file the player protected (chmod 444) or may not write
// is not replaced although the folder would let a new file take its place: "Not Saved" and the
// reason. A file the player may write in a folder that is read-only is written in place. A new name
// in a read-only folder is refused as the system refuses it.
TEST(SaveFile, SavesAsAnOrdinaryUser)
{
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    std::vector<AsPlayer> cases = {
        {"a write-protected save in a writable folder", 0755, 0444, false, denied},
        {"a save in a writable folder", 0755, 0644, false, {}},
        {"a writable save in a read-only folder", 0555, 0644, false, {}},
        {"a new name in a read-only folder", 0555, 0, false, denied},
        {"a new name in a writable folder", 0755, 0, false, {}},
    };
    if (::geteuid() == 0) cases.push_back({"another player's save in the player's own folder", 0755, 0644, true, denied});
    else std::fprintf(stderr, "the case of another player's save needs a file of another user: run as root to try it\n");
    for (const AsPlayer& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("hero.rpg");
        const QByteArray old = newbieFile();
        if (c.file) {
            ASSERT_EQ(writeFileAtomically(path, old), QString()) << c.what;
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.file), 0);
        }
        const QStringList before = entries(dir.path());
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.folder), 0);
        const QByteArray bytes = "new " + old;
        const QStringList othersFiles = c.othersFile ? QStringList({"hero.rpg"}) : QStringList();
        const QString problem = asOrdinaryUser(dir.path(), othersFiles, [&] { return writeFileAtomically(path, bytes); });
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
        EXPECT_EQ(problem, c.reason) << c.what;
        QByteArray read;
        if (c.reason.isEmpty()) {
            ASSERT_EQ(readWholeFile(path, read), QString()) << c.what;
            EXPECT_EQ(read, bytes) << c.what;
            EXPECT_EQ(entries(dir.path()), QStringList({"hero.rpg"})) << c.what;
            if (c.file) {
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, c.file) << c.what << ": the file keeps its permissions";
            }
        } else {
            EXPECT_EQ(entries(dir.path()), before) << c.what;
            if (c.file) {
                ASSERT_EQ(readWholeFile(path, read), QString()) << c.what;
                EXPECT_EQ(read, old) << c.what;
            }
        }
    }

    // the owner of a write-protected save may be root, who could write it but protected it
    QTemporaryDir dir;
    const QString path = dir.filePath("hero.rpg");
    ASSERT_EQ(writeFileAtomically(path, newbieFile()), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    EXPECT_EQ(writeFileAtomically(path, "new"), denied);
    QByteArray read;
    ASSERT_EQ(readWholeFile(path, read), QString());
    EXPECT_EQ(read, newbieFile());
}

TEST(SaveFile, AByteOrderMarkStartingATextIsKept)
{
    // the class name, the name, a weapon and a potion, each beginning with U+FEFF
    for (int line : {2, 5, 34, 55}) {
        const QByteArray file = withLine(newbieFile(), line, "\"\xEF\xBB\xBFNewbie\"");
        Character pc;
        i16 tier = 0;
        ASSERT_TRUE(readSave(file, pc, tier).ok) << "line " << line;
        EXPECT_EQ(writeSave(pc, tier), file) << "line " << line;
    }
    Character pc;
    i16 tier = 0;
    ASSERT_TRUE(readSave(withLine(newbieFile(), 5, "\"\xEF\xBB\xBFNewbie\""), pc, tier).ok);
    EXPECT_EQ(pc.pname, QString(QChar(0xFEFF)) + "Newbie");
}

struct Unreadable {
    const char* what;
    QString path;
};

TEST(SaveFile, LoadsOnlyRegularFilesOfACharactersSize)
{
    QTemporaryDir dir;
    const qsizetype kLargest = largestSaveFile();
    const auto make = [&](const QString& name, qsizetype size) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
    };
    make("largest.rpg", kLargest);
    make("toolarge.rpg", kLargest + 1);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    QByteArray read;
    EXPECT_TRUE(readWholeFile(dir.filePath("largest.rpg"), read).isEmpty());
    EXPECT_EQ(read.size(), kLargest);

    const Unreadable cases[] = {
        {"a file one byte larger than the largest save", dir.filePath("toolarge.rpg")},
        {"a folder", dir.filePath("folder")},
        {"an endless device", "/dev/zero"},
        {"a device that reads as empty", "/dev/null"},
    };
    for (const Unreadable& c : cases) {
        read = "before";
        EXPECT_FALSE(readWholeFile(c.path, read).isEmpty()) << c.what;
        EXPECT_LE(read.size(), kLargest) << c.what;
    }
}

// A pipe would hold the load until something wrote to it: it is refused without being opened.
TEST(SaveFile, APipeIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe.rpg"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);

    // a writer that waits for a reader, then sends a little more than a character can take
    std::atomic<bool> reached = false;
    std::thread writer([&] {
        sigset_t pipeSignal; // a reader that goes away makes the write fail rather than end the test
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const int fd = ::open(fifo.constData(), O_WRONLY);
        reached = true;
        const QByteArray chunk((1 << 20) + 1, 'x');
        for (qsizetype done = 0; fd >= 0 && done < chunk.size();) {
            const ssize_t n = ::write(fd, chunk.constData() + done, size_t(chunk.size() - done));
            if (n <= 0) break;
            done += n;
        }
        if (fd >= 0) ::close(fd);
    });

    QByteArray read;
    const QString problem = readWholeFile(QFile::decodeName(fifo), read);
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(reached) << "the load opened the pipe";

    // let the writer go (it may not have reached its open yet): open the other end until it has
    while (!reached) {
        const int fd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        std::this_thread::yield();
    }
    writer.join();
}

} // namespace
} // namespace dusk
