#include "replayfolder.h"
#include "../core/savefile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dusk {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The real path of an entry, through every link, or nothing when it leads nowhere.
std::optional<QString> realPath(const QString& path)
{
    char* real = ::realpath(encoded(path).constData(), nullptr);
    if (!real) return std::nullopt;
    const QString result = QFile::decodeName(real);
    std::free(real);
    return result;
}

// Makes a file at placed that the loader and a save treat as they would the regular file at
// source: its bytes, when it is no larger than a save; else a file of a size past the largest save
// (a hole: not a byte of the original is read). Its permissions are the original's.
void copyCharacterFile(const QString& source, const QString& placed)
{
    const qint64 largest = largestSaveFile();
    const int in = ::open(encoded(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    const bool readable = in >= 0 && ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    if (in >= 0 && !readable) {
        ::close(in);
        return; // something else took its place: missing
    }
    mode_t mode = 0600;
    if (!readable) {
        // a file the player may not read: one here that may not be read either
        if (::stat(encoded(source).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    }
    mode = st.st_mode & 0777;
    QByteArray bytes;
    bool tooLarge = readable && st.st_size > largest;
    if (readable && !tooLarge) {
        bytes.resize(largest + 1);
        qint64 got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(in, bytes.data() + got, std::size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        bytes.truncate(got);
        tooLarge = got > largest;
    }
    if (in >= 0) ::close(in);
    const int out = ::open(encoded(placed).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) return;
    if (tooLarge) {
        [[maybe_unused]] const int t = ::ftruncate(out, largest + 1);
    } else {
        for (qint64 done = 0; done < bytes.size();) {
            const ssize_t n = ::write(out, bytes.constData() + done, std::size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += n;
        }
    }
    ::fchmod(out, readable ? mode : mode & ~0444);
    ::close(out);
}

} // namespace

ReplayFolder::ReplayFolder(QString recordingFolder) : recordingFolder_(std::move(recordingFolder))
{
    canonicalRecordingFolder_ = realPath(recordingFolder_).value_or(QString());
}

std::optional<QString> ReplayFolder::within(const QString& written)
{
    if (written.isEmpty() || QDir::isAbsolutePath(written)) return std::nullopt;
    QStringList parts;
    for (const QString& part : written.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) return std::nullopt;
        if (part != QLatin1String(".")) parts << part;
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

QString ReplayFolder::place(const QString& written, bool)
{
    if (const auto relative = within(written)) {
        bringIn(*relative);
        return files_.path() + QLatin1Char('/') + *relative;
    }
    // a path outside the recording's folder brings nothing in; its folder is made, so that a save
    // there succeeds as it did when the game was played
    const QString real = QDir::cleanPath(QDir(recordingFolder_).absoluteFilePath(written));
    const QString placed = QDir::cleanPath(files_.path() + QStringLiteral("/elsewhere/") + real);
    QDir().mkpath(QFileInfo(placed).path());
    return placed;
}

QString ReplayFolder::placeWritten(const QString& written)
{
    const QString real = QDir::cleanPath(QDir(recordingFolder_).absoluteFilePath(written));
    const QString placed = QDir::cleanPath(files_.path() + QStringLiteral("/written/") + real);
    QDir().mkpath(QFileInfo(placed).path());
    return placed;
}

// Brings in what lies beside the recording at relative: its folders one by one, then the entry.
void ReplayFolder::bringIn(const QString& relative)
{
    if (met_.contains(relative) || canonicalRecordingFolder_.isEmpty()) return;
    met_.insert(relative);
    const QStringList parts = relative.split(QLatin1Char('/'));
    QString sofar;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        sofar += (k ? QStringLiteral("/") : QString()) + parts[k];
        const QString placed = files_.path() + QLatin1Char('/') + sofar;
        struct stat own {};
        if (::lstat(encoded(placed).constData(), &own) == 0) {
            if (S_ISDIR(own.st_mode)) continue; // brought in before, or made by the replay
            return;
        }
        if (!bringInEntry(sofar, placed, 0)) return;
        if (k + 1 < parts.size() && !QFileInfo(placed).isDir()) return; // the rest lies in no folder
    }
}

// Brings in the one entry at relative beside the recording (its folder is here already); false
// when there is none to bring.
bool ReplayFolder::bringInEntry(const QString& relative, const QString& placed, int linksFollowed)
{
    const QString original = recordingFolder_ + QLatin1Char('/') + relative;
    struct stat own {};
    if (::lstat(encoded(original).constData(), &own) != 0) return false;
    if (S_ISLNK(own.st_mode)) {
        const auto target = realPath(original);
        if (!target) {
            // a link to nothing stays one (to nothing in the replay's folder), which a save refuses
            struct stat there {};
            if (errno != ENOENT || ::stat(encoded(original).constData(), &there) == 0) return false;
            return ::symlink(encoded(files_.path() + QStringLiteral("/.nowhere/nothing")).constData(),
                             encoded(placed).constData()) == 0;
        }
        const QString inside = QDir(canonicalRecordingFolder_).relativeFilePath(*target);
        if (linksFollowed > 8 || inside == QLatin1String("..") || inside.startsWith(QLatin1String("../")) ||
            QDir::isAbsolutePath(inside) || *target == canonicalRecordingFolder_)
            return false; // a link out of the recording's folder: missing
        return bringInEntry(inside, placed, linksFollowed + 1);
    }
    if (S_ISDIR(own.st_mode)) return ::mkdir(encoded(placed).constData(), 0700) == 0;
    if (S_ISFIFO(own.st_mode)) return ::mkfifo(encoded(placed).constData(), own.st_mode & 0777) == 0;
    if (S_ISREG(own.st_mode)) {
        copyCharacterFile(original, placed);
        return true;
    }
    return false; // a device or a socket: missing
}

} // namespace dusk
