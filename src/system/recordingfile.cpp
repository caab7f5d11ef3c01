#include "recordingfile.h"
#include "lastwords.h"
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dusk {

namespace {

// What the one recording under way still has to write if the program dies now. Swapped whole, so
// that a signal handler reads either the old or the new.
std::atomic<const RecordingFile::Dying*> dying{nullptr};

void writeDying(int)
{
    const RecordingFile::Dying* v = dying.exchange(nullptr);
    if (!v || v->fd < 0) return;
    const char* p = v->bytes.data();
    std::size_t left = v->bytes.size();
    off_t at = v->at;
    while (left > 0) {
        const ssize_t n = v->seekable ? ::pwrite(v->fd, p, left, at) : ::write(v->fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        at += n;
        left -= std::size_t(n);
    }
    if (v->seekable) [[maybe_unused]] const int t = ::ftruncate(v->fd, at);
}

// A library may end the program with exit() (Qt does when the X server goes): the open lines too.
void writeDyingAtExit() { writeDying(0); }

// Closes a file that cannot be recorded into, keeping the errno that says why.
bool closeFailed(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
}

} // namespace

RecordingFile::~RecordingFile()
{
    finish();
    if (fd_ >= 0) ::close(fd_);
}

QString RecordingFile::open(const QString& path)
{
    path_ = path;
    if (tryOpen()) return {};
    // a FIFO that nothing reads yet: opened once a reader comes (opening it now would wait for one)
    struct stat st {};
    if (errno == ENXIO && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        waiting_ = true;
        return {};
    }
    const QString why = lockedOut_ ? QStringLiteral("another game is recording into it") : QString::fromLocal8Bit(std::strerror(errno));
    path_.clear(); // nothing to finish
    return why;
}

// A file is locked for as long as the game writes it, and emptied only once it is locked: a second
// game asked to record into it is refused before it has changed anything.
bool RecordingFile::tryOpen()
{
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return closeFailed(fd);
    const bool file = S_ISREG(st.st_mode);
    if (file && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lockedOut_ = errno == EWOULDBLOCK;
        return closeFailed(fd);
    }
    if (file && ::ftruncate(fd, 0) != 0) return closeFailed(fd);
    seekable_ = file;
    fd_ = fd;
    waiting_ = false;
    static bool heard = false;
    if (!heard) {
        heard = true;
        addLastWords(writeDying);
        std::atexit(writeDyingAtExit);
    }
    return true;
}

void RecordingFile::publish(const QByteArray& bytes)
{
    Dying& d = dying_[next_];
    d.fd = stopped_ || finished_ ? -1 : fd_;
    d.seekable = seekable_;
    d.at = settledEnd_;
    d.bytes.assign(bytes.constData(), std::size_t(bytes.size()));
    dying.store(&d);
    next_ = 1 - next_;
}

void RecordingFile::update(const QByteArray& settled, const QByteArray& open)
{
    if (stopped_ || finished_) return;
    open_ = open;
    if (seekable_) {
        const QByteArray bytes = settled + open;
        publish(bytes); // the same bytes at the same place as the write below: either may come first
        writeAt(bytes);
        if (stopped_) return;
        settledEnd_ += settled.size();
        publish(open);
        return;
    }
    unsent_ += settled;
    send();
}

// A file: the bytes from where the settled lines end, and nothing after them.
void RecordingFile::writeAt(const QByteArray& bytes)
{
    off_t at = settledEnd_;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd_, bytes.constData() + done, std::size_t(bytes.size() - done), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n == 0 ? EIO : errno);
        done += n;
        at += n;
    }
    if (at < end_ && ::ftruncate(fd_, at) != 0) return fail(errno);
    end_ = at;
}

// A pipe: as much of the settled lines as it takes now. While they are on their way, the last words
// would write only the open lines: a line lost at that moment rather than one written twice.
void RecordingFile::send()
{
    if (fd_ < 0) return;
    while (!unsent_.isEmpty()) {
        publish(open_);
        const ssize_t n = ::write(fd_, unsent_.constData(), std::size_t(unsent_.size()));
        if (n > 0) {
            unsent_.remove(0, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            break; // the reader has no room now: the rest waits for the next call
        } else {
            return fail(n == 0 ? EIO : errno);
        }
    }
    publish(unsent_ + open_);
}

void RecordingFile::poll()
{
    if (stopped_ || finished_) return;
    if (waiting_ && !tryOpen()) return;
    send();
}

void RecordingFile::finish()
{
    if (finished_ || path_.isEmpty()) return;
    if (!stopped_ && waiting_ && !tryOpen()) {
        stopped_ = true;
        if (failed) failed(QStringLiteral("the recording %1 was not written: no program opened it for reading").arg(path_));
    }
    if (!stopped_ && seekable_) {
        if (!open_.isEmpty()) update(QByteArray(open_), {}); // a copy: update replaces open_
        if (!stopped_) ::fsync(fd_);
    } else if (!stopped_) {
        unsent_ += std::exchange(open_, {});
        // a slow reader is waited for as long as it takes something
        send();
        while (!stopped_ && !unsent_.isEmpty()) {
            pollfd p{fd_, POLLOUT, 0};
            const int ready = ::poll(&p, 1, kPatienceMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) {
                stopped_ = true;
                if (failed)
                    failed(QStringLiteral("the end of the recording %1 was not written: its reader took nothing for %2 seconds")
                               .arg(path_).arg(kPatienceMs / 1000));
                break;
            }
            send();
        }
    }
    finished_ = true;
    dying.store(nullptr);
}

void RecordingFile::fail(int error)
{
    stopped_ = true;
    dying.store(nullptr);
    // a file keeps its settled lines whole, so that what it holds still plays
    if (seekable_) [[maybe_unused]] const int t = ::ftruncate(fd_, settledEnd_);
    if (failed) failed(QStringLiteral("the recording %1 cannot be written: %2").arg(path_, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace dusk
