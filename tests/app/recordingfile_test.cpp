// Where a recording goes: a file that always holds what is known, a FIFO opened without waiting for
// its reader, a reader that goes, a full disk; and the signals that close the game.
#include "system/recordingfile.h"
#include "system/closesignals.h"
#include "system/lastwords.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dusk {
namespace {

QString scratch(const QString& name)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("recordingfile-") + name);
    QFile::remove(path);
    return path;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(cannot be read)");
}

// What a FIFO's reader finds there now, without waiting.
QByteArray readNow(int fd)
{
    QByteArray got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    return got;
}

// A FIFO made afresh in the tests' folder.
QString fifo(const QString& name)
{
    const QString path = scratch(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

int openToRead(const QString& path) { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK); }

struct Troubles {
    explicit Troubles(RecordingFile& file)
    {
        file.failed = [this](const QString& trouble) { said << trouble; };
    }
    QStringList said;
};

// A file is one game's recording at a time: a second recording into it, by its name or another name
// of the same file, is refused and leaves it as it is, while the first goes on; once the first is
// done, a new recording takes the file and starts it afresh.
TEST(RecordingFile, ASecondRecordingIntoTheSameFileIsRefused)
{
    const QString path = scratch(QStringLiteral("locked.script"));
    const QString link = scratch(QStringLiteral("locked-link.script"));
    auto first = std::make_unique<RecordingFile>();
    ASSERT_EQ(first->open(path), QString());
    first->update("seed 1\n", "click a.b\n");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    for (const QString& name : {path, link}) {
        RecordingFile second;
        Troubles troubles(second);
        EXPECT_EQ(second.open(name), QStringLiteral("another game is recording into it"));
        second.update("seed 2\n", "");
        second.finish();
        EXPECT_TRUE(troubles.said.isEmpty()) << qPrintable(troubles.said.join(QLatin1Char('\n')));
        EXPECT_EQ(contents(path), QByteArray("seed 1\nclick a.b\n"));
    }
    first->update("", "click c.d\n");
    EXPECT_EQ(contents(path), QByteArray("seed 1\nclick c.d\n"));
    first.reset();
    RecordingFile next;
    EXPECT_EQ(next.open(link), QString());
    EXPECT_EQ(contents(path), QByteArray());
    QFile::remove(link);
}

// A file holds the settled lines, then the open ones as they stand now, and nothing after them.
TEST(RecordingFile, AFileHoldsTheSettledLinesThenTheOpenOnes)
{
    const QString path = scratch(QStringLiteral("file.script"));
    RecordingFile file;
    ASSERT_EQ(file.open(path), QString());
    EXPECT_TRUE(file.keepsOpenLines());
    const struct {
        QByteArray settled, open, holds;
    } steps[] = {
        {"seed 1\n", "", "seed 1\n"},
        {"", "click a.b\n", "seed 1\nclick a.b\n"},
        {"", "tick 12\n", "seed 1\ntick 12\n"},           // shorter than before: nothing left of it
        {"tick 12\n", "answer no\nclick c.d\n", "seed 1\ntick 12\nanswer no\nclick c.d\n"},
        {"answer no\nclick c.d\n", "", "seed 1\ntick 12\nanswer no\nclick c.d\n"},
    };
    for (const auto& step : steps) {
        file.update(step.settled, step.open);
        EXPECT_EQ(contents(path).toStdString(), step.holds.toStdString());
    }
    file.update("", "tick\n");
    file.finish();
    EXPECT_EQ(contents(path).toStdString(), "seed 1\ntick 12\nanswer no\nclick c.d\ntick\n");
    QFile::remove(path);
}

// A recording into a FIFO that no program reads yet.
class OnAFifo : public ::testing::Test {
protected:
    OnAFifo() : path(fifo(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()))), troubles(file)
    {
        EXPECT_EQ(file.open(path), QString()); // at once, with no reader
    }
    ~OnAFifo() override { QFile::remove(path); }
    QString path;
    RecordingFile file;
    Troubles troubles;
};

// A FIFO that no program reads yet does not hold the game up: its lines wait, and go once a reader
// comes. A pipe gets only settled lines while the game runs, and the open ones at the end.
TEST_F(OnAFifo, ItIsOpenedOnceItsReaderComes)
{
    EXPECT_FALSE(file.keepsOpenLines());
    file.update("seed 1\n", "click a.b\n");
    file.poll();
    const int reader = openToRead(path);
    ASSERT_GE(reader, 0);
    file.update("click a.b\n", "tick 3\n");
    EXPECT_EQ(readNow(reader), QByteArray()); // not opened before the next poll
    file.poll();
    EXPECT_EQ(readNow(reader), "seed 1\nclick a.b\n");
    file.finish();
    EXPECT_EQ(readNow(reader), "tick 3\n");
    ::close(reader);
    EXPECT_TRUE(troubles.said.isEmpty()) << qPrintable(troubles.said.join('\n'));
}

// Nothing ever read the FIFO: said at the end.
TEST_F(OnAFifo, NeverReadItIsSaidAtTheEnd)
{
    file.update("seed 1\n", "");
    file.finish();
    EXPECT_EQ(troubles.said, QStringList{QStringLiteral("the recording %1 was not written: no program opened it for reading").arg(path)});
}

// A reader that goes is said once, with the reason; SIGPIPE, which the game ignores, ends nothing;
// nothing more is written.
TEST_F(OnAFifo, AReaderThatGoesIsSaidOnce)
{
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    const int reader = openToRead(path);
    ASSERT_GE(reader, 0);
    file.poll();
    file.update("seed 1\n", "");
    EXPECT_EQ(readNow(reader), "seed 1\n");
    ::close(reader);
    file.update("click a.b\n", "");
    file.update("click c.d\n", "tick\n");
    file.poll();
    file.finish();
    EXPECT_EQ(troubles.said, QStringList{QStringLiteral("the recording %1 cannot be written: Broken pipe").arg(path)});
    std::signal(SIGPIPE, before);
}

// A full disk is said once, with the reason. A file keeps its settled lines whole: what it holds
// still plays.
TEST(RecordingFile, AFullDiskIsSaidOnceAndTheLinesSoFarStayWhole)
{
    {
        RecordingFile full;
        Troubles troubles(full);
        ASSERT_EQ(full.open(QStringLiteral("/dev/full")), QString());
        full.update("seed 1\n", "click a.b\n");
        full.update("click a.b\n", "");
        full.finish();
        EXPECT_EQ(troubles.said, QStringList{QStringLiteral("the recording /dev/full cannot be written: No space left on device")});
    }
    // a file that meets the limit on the size of files (as a full disk stops it, part way)
    const QString path = scratch(QStringLiteral("limited.script"));
    const auto before = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit limited{40, limit.rlim_max};
    RecordingFile file;
    Troubles troubles(file);
    ASSERT_EQ(file.open(path), QString());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    file.update("seed 1\n", "");
    file.update("wait 250\nclick cselect.Command2\n", "tick 15\n"); // 40 bytes and more
    file.update("tick 15\n", "");
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, before);
    file.finish();
    EXPECT_EQ(troubles.said, QStringList{QStringLiteral("the recording %1 cannot be written: File too large").arg(path)});
    EXPECT_EQ(contents(path), "seed 1\n");
    QFile::remove(path);
}

// The first close signal calls the game's close from its event loop, not from the handler; a second
// while it closes says the last words and ends the program at once, by that signal.
void sayLast(int) { [[maybe_unused]] auto n = ::write(2, "last words\n", 11); }

void closeTwice()
{
    addLastWords(sayLast);
    CloseSignals closing([](int signal) {
        std::fprintf(stderr, "closing on %d\n", signal);
        std::fflush(stderr);
        raise(SIGINT);
        std::fprintf(stderr, "still closing\n");
        std::exit(0);
    });
    raise(SIGTERM);
    std::fprintf(stderr, "the handler has returned\n");
    std::fflush(stderr);
    QCoreApplication::exec();
    std::exit(5);
}

TEST(CloseSignals, TheFirstClosesFromTheEventLoopASecondEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(closeTwice(), ::testing::KilledBySignal(SIGINT),
                QStringLiteral("the handler has returned\nclosing on %1\nlast words\n$").arg(SIGTERM).toStdString());
}

} // namespace
} // namespace dusk
