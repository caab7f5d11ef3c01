#include "core/classrules.h"
#include "core/savefile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    int line;           // the line changed or where the file is cut
    QByteArray content; // the new content of the line, or "<cut>" to end the file before it
    int reported;       // the line the load must name
};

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
        BadFile{"word on the empty line", 3, "x", 3}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(SaveFile, NamesNeverHoldADoubleQuote)
{
    EXPECT_EQ(storableText("Bob \"the Brave\""), "Bob 'the Brave'");
    Character pc = newbie();
    pc.pname = "Say \"hi\"";
    Character back;
    i16 tier = 0;
    ASSERT_TRUE(readSave(writeSave(pc, 0), back, tier).ok);
    EXPECT_EQ(back.pname, "Say 'hi'");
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

// A disk that fills up during the save, played by a limit on the size of files (which binds root
// too) in a child process: the save says it failed and the old file stays whole.
TEST(SaveFile, NoRoomToWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hero.rpg");
    ASSERT_TRUE(writeFileAtomically(path, newbieFile()).isEmpty());
    Character pc = newbie();
    pc.pname = "Ærwyn the Brave";
    const QByteArray save = writeSave(pc, 1);
    constexpr rlim_t kRoom = 100;
    ASSERT_GT(save.size(), qsizetype(kRoom));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        const rlimit room{kRoom, kRoom};
        if (setrlimit(RLIMIT_FSIZE, &room) != 0) _exit(3);
        _exit(writeFileAtomically(path, save).isEmpty() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was reported as done (1) or the limit was not set (3)";

    QByteArray read;
    ASSERT_TRUE(readWholeFile(path, read).isEmpty());
    EXPECT_EQ(read, newbieFile());
    EXPECT_EQ(entries(dir.path()), QStringList({"hero.rpg"})) << "no temporary file stays behind";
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
