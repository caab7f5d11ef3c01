#include "savefile.h"
#include "fields.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <variant>

namespace dusk {

namespace {

// One line of the file: a field of the character, the town of its stay, or neither (line 3, which the
// game always leaves empty).
struct SaveLine {
    const Field<Character>* character = nullptr;
    const Field<TravelState>* trip = nullptr;
};

// The 70 lines, each taken by the field that names it in its table.
const std::array<SaveLine, kSaveLines>& saveLines()
{
    static const std::array<SaveLine, kSaveLines> lines = [] {
        std::array<SaveLine, kSaveLines> l{};
        const auto place = [&l](int line, SaveLine taken) {
            if (line < 1 || line > kSaveLines || l[line - 1].character || l[line - 1].trip)
                qFatal("save line %d is taken twice or lies outside the file", line);
            l[line - 1] = taken;
        };
        for (const Field<Character>& f : characterFields())
            if (f.line) place(f.line, {&f, nullptr});
        for (const Field<TravelState>& f : travelFields())
            if (f.line) place(f.line, {nullptr, &f});
        return l;
    }();
    return lines;
}

// Windows-1252 for the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeLine(const QByteArray& bytes)
{
    // a byte-order mark at the start of a text is part of the text: dropping it would change the
    // file at the next save
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    text.clear();
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b)));
    }
    return text;
}

// The longest number line read: a minus and 18 digits (leading zeros included).
constexpr qint64 kLongestNumber = 19;

bool parseInteger(const QByteArray& s, long long lo, long long hi, long long& out)
{
    int i = s.startsWith('-') ? 1 : 0;
    if (i == s.size() || s.size() - i > kLongestNumber - 1) return false;
    for (int k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    bool ok = false;
    out = s.toLongLong(&ok);
    return ok && out >= lo && out <= hi;
}

// What a number line of a field must hold, and why where the field says. typeLo and typeHi are
// the limits of the field's type, cell whether an empty line would do.
template <typename R>
QString numberReason(const Field<R>& f, long long typeLo, long long typeHi, bool cell)
{
    QString reason = f.lo == typeLo && f.hi != typeHi ? QStringLiteral("a whole number up to %1").arg(f.hi)
                                                      : QStringLiteral("a whole number from %1 to %2").arg(f.lo).arg(f.hi);
    reason = QStringLiteral("expected ") + (cell ? QStringLiteral("an empty line or ") : QString()) + reason;
    return f.why ? reason + QStringLiteral(": ") + QString::fromLatin1(f.why) : reason;
}

// The line of a field: numbers in decimal, texts between double quotes (mended to what the file can
// hold), a flag as #TRUE# or #FALSE#, an empty cell as nothing.
template <typename R>
QByteArray writtenLine(const Field<R>& f, const R& record)
{
    return std::visit(
        [&](const auto& member) -> QByteArray {
            using T = typename std::decay_t<decltype(member)>::Value;
            const T& value = member.of(record);
            if constexpr (std::is_same_v<T, QString>) return '"' + storableText(value).toUtf8() + '"';
            else if constexpr (std::is_same_v<T, NumberCell>) return value.set ? QByteArray::number(value.number) : QByteArray();
            else if (f.flag) return value == kTrue ? "#TRUE#" : "#FALSE#";
            else return QByteArray::number(value);
        },
        f.ref);
}

// Reads one line into its field of a scratch record; returns an empty text or the reason it does not fit.
template <typename R>
QString readLine(const QByteArray& raw, const Field<R>& f, R& record)
{
    return std::visit(
        [&](const auto& member) -> QString {
            using T = typename std::decay_t<decltype(member)>::Value;
            T& value = member.of(record);
            long long n = 0;
            if constexpr (std::is_same_v<T, QString>) {
                if (raw.size() < 2 || !raw.startsWith('"') || !raw.endsWith('"') || raw.count('"') != 2)
                    return QStringLiteral("expected a text between two double quotes");
                QString text = decodeLine(raw.mid(1, raw.size() - 2));
                if (text.size() > f.hi) return QStringLiteral("expected a text of at most %1 characters").arg(f.hi);
                value = std::move(text);
            } else if constexpr (std::is_same_v<T, NumberCell>) {
                if (raw.isEmpty()) value = NumberCell{};
                else if (parseInteger(raw, f.lo, f.hi, n)) value = static_cast<int>(n);
                else return numberReason(f, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max(), true);
            } else if (f.flag) {
                if (raw == "#TRUE#") value = kTrue;
                else if (raw == "#FALSE#") value = kFalse;
                else return QStringLiteral("expected #TRUE# or #FALSE#");
            } else {
                if (!parseInteger(raw, f.lo, f.hi, n))
                    return numberReason(f, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), false);
                value = static_cast<T>(n);
            }
            return {};
        },
        f.ref);
}

// Line 3: always written empty; a number there (older files could hold one) is read and dropped.
QString readEmptyLine(const QByteArray& raw)
{
    long long n = 0;
    if (raw.isEmpty() || parseInteger(raw, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max(), n)) return {};
    return QStringLiteral("expected an empty line or a whole number from %1 to %2")
        .arg(std::numeric_limits<i16>::min())
        .arg(std::numeric_limits<i16>::max());
}

// What is wrong with the carriage returns of a line whose one carriage return before the line feed
// is already gone, or nothing. A text may hold one of its own (older saves could), a number never.
QString strayCarriageReturn(const QByteArray& text, bool inText)
{
    if (text.endsWith('\r')) return QStringLiteral("a stray carriage return before the line end");
    if (!inText && text.contains('\r')) return QStringLiteral("a carriage return inside the line");
    return {};
}

// Why the entry at name cannot be saved to or loaded: mode says what it is, through any links.
QString notAFile(const QByteArray& name, mode_t mode)
{
    const QString kind = S_ISDIR(mode)                    ? QStringLiteral("a folder")
                         : S_ISFIFO(mode)                 ? QStringLiteral("a pipe")
                         : S_ISCHR(mode) || S_ISBLK(mode) ? QStringLiteral("a device")
                         : S_ISSOCK(mode)                 ? QStringLiteral("a socket")
                                                          : QStringLiteral("something else");
    struct stat own {};
    if (::lstat(name.constData(), &own) == 0 && S_ISLNK(own.st_mode))
        return QStringLiteral("it is a link to %1, not to a file").arg(kind);
    return QStringLiteral("it is %1, not a file").arg(kind);
}

// Where a save to a path goes, or why it cannot.
struct SaveTarget {
    QString path;          // the path itself, or the regular file a link leads to
    bool replaces = false; // a file is there already
    QString problem;       // why nothing may be written, or empty
};

// A save goes only to a new name or over a regular file, the one a link leads to included: renaming
// a new file over a pipe or a device (over /dev/null, when run by root) would replace it. A file the
// player may not write is not replaced either, although the folder would let a new file take its
// place; and one that nobody may write (chmod 444) was protected by its owner, who may be root.
SaveTarget saveTarget(const QString& path)
{
    const auto refused = [](const QString& why) { return SaveTarget{{}, false, why}; };
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT) return {path, false, {}}; // a new name (a missing folder is told by the write)
        return refused(qt_error_string(errno));
    }
    QString file = path;
    if (S_ISLNK(st.st_mode)) {
        if (::stat(name.constData(), &st) != 0)
            return refused(errno == ENOENT ? QStringLiteral("it is a link to something that does not exist")
                                           : qt_error_string(errno));
        // through every link on the way, so that the new file is made beside the one it replaces
        char* real = ::realpath(name.constData(), nullptr);
        if (!real) return refused(qt_error_string(errno));
        file = QFile::decodeName(real);
        std::free(real);
    }
    if (!S_ISREG(st.st_mode)) return refused(notAFile(name, st.st_mode));
    if ((st.st_mode & 0222) == 0) return refused(qt_error_string(EACCES)); // root is refused too
    if (::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) != 0) return refused(qt_error_string(errno));
    return {file, true, {}};
}

// QSaveFile replaces a file through a temporary name of its own, the file's name and 7 more bytes,
// which a name of more than 248 bytes leaves no room for.
constexpr int kSaveFileSuffix = 7;

// Writes bytes to a file by QSaveFile: to a new name, or over a file, by a temporary file that has no
// name until it is whole (nothing is left behind by a crash); or, in a folder the player may not write
// to, into the file itself, where a write that fails leaves it cut: there is no room beside it for a
// whole new one. Returns the reason of a failure, in the system's words, or nothing.
QString saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Unbuffered: QSaveFile does not see a failure of the writes it holds back for its commit, and
    // would put a cut file in place (a full disk, "File too large").
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    for (qint64 done = 0; done < bytes.size();) {
        // a short write is followed by one that fails, which tells why
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += n;
    }
    // QSaveFile syncs before its commit but does not report a failure; a failure to close after
    // a sync that succeeded is not seen on the file systems a player saves to.
    if (::fsync(file.handle()) != 0) {
        const QString reason = qt_error_string(errno);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

} // namespace

QString storableText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text) {
        if (c == QLatin1Char('"')) c = QLatin1Char('\'');
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    }
    return text;
}

QByteArray writeSave(const Character& pc, i16 tier)
{
    TravelState trip;
    trip.tier = tier;
    QByteArray out;
    for (const SaveLine& line : saveLines()) {
        if (line.character) out += writtenLine(*line.character, pc);
        else if (line.trip) out += writtenLine(*line.trip, trip);
        out += "\r\n";
    }
    return out;
}

LoadResult readSave(const QByteArray& bytes, Character& pc, i16& tier)
{
    // a byte-order mark that an editor put at the start marks the file as UTF-8: it is no part of line 1
    const QByteArrayView utf8Mark("\xEF\xBB\xBF");
    const QByteArrayView body = QByteArrayView(bytes).startsWith(utf8Mark) ? QByteArrayView(bytes).sliced(utf8Mark.size())
                                                                           : QByteArrayView(bytes);
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF"))
        return {false, 1, QStringLiteral("the file is written as UTF-16, which the game does not read")};
    QList<QByteArray> raw = body.toByteArray().split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast(); // the end of the last line
    Character c = pc;
    TravelState trip;
    trip.tier = tier;
    const auto& lines = saveLines();
    for (int k = 0; k < kSaveLines; ++k) {
        if (k >= raw.size())
            return {false, k + 1, QStringLiteral("the file ends before this line")};
        QByteArray text = raw[k];
        if (text.endsWith('\r')) text.chop(1);
        const SaveLine& line = lines[size_t(k)];
        QString reason = strayCarriageReturn(text, line.character && line.character->isText());
        if (reason.isEmpty())
            reason = line.character ? readLine(text, *line.character, c)
                     : line.trip    ? readLine(text, *line.trip, trip)
                                    : readEmptyLine(text);
        if (!reason.isEmpty()) return {false, k + 1, reason};
    }
    pc = c;
    tier = trip.tier;
    return {true, 0, {}};
}

LoadResult checkSave(const Character& pc, i16 tier)
{
    Character back;
    i16 tierBack = 0;
    return readSave(writeSave(pc, tier), back, tierBack);
}

qint64 largestSaveFile()
{
    static const qint64 largest = [] {
        const auto longest = [](const auto& f) {
            return std::visit(
                [&](const auto& member) -> qint64 {
                    using T = typename std::decay_t<decltype(member)>::Value;
                    if constexpr (std::is_same_v<T, QString>) return 2 + 3 * f.hi; // UTF-8 takes at most 3 bytes a unit
                    else if (f.flag) return qint64(sizeof "#FALSE#" - 1);
                    else return kLongestNumber;
                },
                f.ref);
        };
        qint64 total = 3; // a byte-order mark that an editor put first
        for (const SaveLine& line : saveLines()) {
            if (line.character) total += longest(*line.character);
            else if (line.trip) total += longest(*line.trip);
            else total += kLongestNumber;
            total += 2;
        }
        return total;
    }();
    return largest;
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const SaveTarget target = saveTarget(path);
    if (!target.problem.isEmpty()) return target.problem;
    const QFileInfo info(target.path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (!target.replaces || QFile::encodeName(info.fileName()).size() + kSaveFileSuffix <= NAME_MAX ||
        ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return saveWhole(target.path, bytes);
    // A name too long for QSaveFile's temporary one, in a folder that takes new files: the file is
    // written whole under a short new name beside it, then takes its place (a crash between the two
    // would leave that whole file beside the save, as QSaveFile's own rename would).
    QString beside;
    do {
        beside = info.absoluteDir().filePath(
            QStringLiteral(".save-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(beside) || QFileInfo(beside).isSymLink());
    if (QString problem = saveWhole(beside, bytes); !problem.isEmpty()) return problem;
    QFile::setPermissions(beside, info.permissions());
    if (::rename(QFile::encodeName(beside).constData(), QFile::encodeName(target.path).constData()) == 0) return {};
    const QString reason = qt_error_string(errno);
    QFile::remove(beside);
    return reason;
}

QString writeRegularFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile(name, st.st_mode);
    // without waiting, in case something else took its place since
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return qt_error_string(errno);
    const auto failed = [fd](int error) {
        ::close(fd);
        return qt_error_string(error);
    };
    if (::fstat(fd, &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile(name, st.st_mode);
    }
    if (::ftruncate(fd, 0) != 0) return failed(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed(n == 0 ? EIO : errno);
        done += n;
    }
    if (::close(fd) != 0) return qt_error_string(errno);
    return {};
}

void letWritesFailPastTheFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString readWholeFile(const QString& path, QByteArray& bytes)
{
    const qint64 largest = largestSaveFile();
    const QByteArray name = QFile::encodeName(path);
    // A device or a pipe has no size to check and may never end, and opening a pipe waits for a
    // writer: only regular files are opened at all.
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile(name, st.st_mode);
    // Without waiting, in case something else took its place since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return qt_error_string(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile(name, st.st_mode);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    // a regular file may still claim a size of 0 and be endless (some of /proc): read one byte
    // more than the largest, never all
    bytes = file.read(largest + 1);
    if (file.error() != QFileDevice::NoError) return file.errorString();
    if (bytes.size() > largest) {
        bytes.clear();
        return QStringLiteral("the file is far too large to be a character");
    }
    return {};
}

} // namespace dusk
