#include "core/classrules.h"
#include "core/savefile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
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
        // fields the game gives only a few values: a class, a town, a step of the Goblin Caves
        BadFile{"no class", 1, "0", 1, "expected a whole number from 1 to 4"},
        BadFile{"a fifth class", 1, "5", 1, "expected a whole number from 1 to 4"},
        BadFile{"a third town", 7, "3", 7, "expected a whole number from 0 to 2"},
        BadFile{"a town below none", 7, "-1", 7, "expected a whole number from 0 to 2"},
        BadFile{"a step past the end of the caves", 65, "5", 65, "expected an empty line or a whole number from 0 to 4"},
        BadFile{"a step before the caves", 65, "-1", 65, "expected an empty line or a whole number from 0 to 4"},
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

// Every value the game itself can give a field with a closed range still loads, and so do the
// extremes of the story strands that the test panel raises without limit.
TEST(SaveFile, LoadsEveryValueTheGameGives)
{
    const struct {
        int line;
        std::vector<QByteArray> values;
    } fields[] = {
        {1, {"1", "2", "3", "4"}},                 // the classes
        {7, {"0", "1", "2"}},                      // no town yet, Safe Haven, Eclipse
        {63, {"0", "9", "32767", "-32768", ""}},   // the main strand
        {64, {"0", "3", "32767", "-32768", ""}},   // Kelorf's strand
        {65, {"0", "1", "2", "3", "4", ""}},       // the Goblin Caves
    };
    for (const auto& field : fields) {
        for (const QByteArray& value : field.values) {
            const QByteArray file = withLine(newbieFile(), field.line, value);
            Character pc;
            i16 tier = 0;
            const LoadResult r = readSave(file, pc, tier);
            EXPECT_TRUE(r.ok) << "line " << field.line << " = " << value.toStdString() << ": " << r.reason.toStdString();
            EXPECT_EQ(writeSave(pc, tier), file) << "line " << field.line << " = " << value.toStdString();
        }
    }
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
        {"two marks", utf8Mark + utf8Mark + newbieFile(), 1, "expected a whole number from 1 to 4"},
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

    // a folder the game cannot write to: the save fails, says why, and the file is untouched
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool writable = QFileInfo(dir.path()).isWritable(); // running as root ignores permissions
    const QString problem = writeFileAtomically(path, "garbage");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!writable) {
        EXPECT_FALSE(problem.isEmpty());
        ASSERT_TRUE(readWholeFile(path, read).isEmpty());
        EXPECT_EQ(read, newbieFile());
    }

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
    constexpr qsizetype kLargest = 1 << 20;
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
        {"a file one byte too large", dir.filePath("toolarge.rpg")},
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
