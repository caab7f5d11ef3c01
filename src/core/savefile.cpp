#include "savefile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dusk {

namespace {

enum class Form { Int16, Int32, Text, Flag, Cell, Empty };

constexpr int kLo16 = std::numeric_limits<i16>::min(), kHi16 = std::numeric_limits<i16>::max();

struct Line {
    Form form;
    void* field; // i16*, i32*, QString* or NumberCell* as the form says; nullptr for the empty line
    // the values a 16-bit field or a number cell may hold: all of them, but where the game itself
    // only ever gives a few
    int lo = kLo16, hi = kHi16;
};

// The class codes (1 Warrior to 4 Rogue), the towns (0 before the realm is entered, 1 Safe Haven, 2
// Eclipse) and the steps of the Goblin Caves strand. The main and second story strands stay open: the
// test panel raises them without limit.
constexpr int kFirstClass = 1, kLastClass = 4, kLastTown = 2, kLastCavesStep = 4;
constexpr int kCavesCell = 2; // special3

// The lines of the file in order, bound to one character and town.
std::vector<Line> linesOf(Character& c, i16& tier)
{
    std::vector<Line> l = {
        {Form::Int16, &c.pclass, kFirstClass, kLastClass}, {Form::Text, &c.pclassname}, {Form::Empty, nullptr},
        {Form::Text, &c.pspare},       {Form::Text, &c.pname},      {Form::Int16, &c.plvl},
        {Form::Int16, &tier, 0, kLastTown}, {Form::Flag, &c.intown}, {Form::Int16, &c.php},
        {Form::Int16, &c.pmaxhp},      {Form::Int16, &c.pmp},       {Form::Int16, &c.pmaxmp},
        {Form::Int16, &c.pabi},        {Form::Int16, &c.pmaxabi},   {Form::Int16, &c.patk},
        {Form::Int16, &c.pdef},        {Form::Int16, &c.resv1},     {Form::Int16, &c.resv2},
        {Form::Int16, &c.parmor},      {Form::Int16, &c.pmelee},    {Form::Int16, &c.pranged},
        {Form::Int16, &c.poffspell},   {Form::Int16, &c.pdefspell}, {Form::Int16, &c.pstr},
        {Form::Int16, &c.pwis},        {Form::Int16, &c.pdex},      {Form::Int16, &c.pagi},
        {Form::Int16, &c.pcon},        {Form::Int16, &c.psta},      {Form::Int16, &c.pspeed},
        {Form::Int16, &c.pattr8},      {Form::Int32, &c.pexp},      {Form::Int32, &c.pgold},
        {Form::Text, &c.pmeleename},   {Form::Text, &c.prangedname}, {Form::Text, &c.parmorname},
        {Form::Text, &c.poffspellname}, {Form::Text, &c.pdefspellname}, {Form::Int16, &c.predpot},
        {Form::Int16, &c.pbluepot},    {Form::Int16, &c.pgreenpot}, {Form::Int16, &c.pblackpot},
        {Form::Int16, &c.resv3},       {Form::Int16, &c.resv4},     {Form::Int16, &c.resv5},
        {Form::Int16, &c.resv6},       {Form::Int16, &c.predmax},   {Form::Int16, &c.pbluemax},
        {Form::Int16, &c.pgreenmax},   {Form::Int16, &c.pblackmax}, {Form::Int16, &c.resv7},
        {Form::Int16, &c.resv8},       {Form::Int16, &c.resv9},     {Form::Int16, &c.resv10},
    };
    for (QString& name : c.potname) l.push_back({Form::Text, &name});
    for (int k = 0; k < int(std::size(c.special)); ++k)
        l.push_back(k == kCavesCell ? Line{Form::Cell, &c.special[k], 0, kLastCavesStep} : Line{Form::Cell, &c.special[k]});
    return l;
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

bool parseInteger(const QByteArray& s, long long lo, long long hi, long long& out)
{
    int i = s.startsWith('-') ? 1 : 0;
    if (i == s.size() || s.size() - i > 18) return false;
    for (int k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    bool ok = false;
    out = s.toLongLong(&ok);
    return ok && out >= lo && out <= hi;
}

QString rangeReason(long long lo, long long hi)
{
    return QStringLiteral("expected a whole number from %1 to %2").arg(lo).arg(hi);
}

// Reads one line into a scratch value; returns an empty text or the reason it does not fit.
QString readLine(const QByteArray& raw, const Line& line)
{
    constexpr long long lo32 = std::numeric_limits<i32>::min(), hi32 = std::numeric_limits<i32>::max();
    long long n = 0;
    switch (line.form) {
    case Form::Int16:
        if (!parseInteger(raw, line.lo, line.hi, n)) return rangeReason(line.lo, line.hi);
        *static_cast<i16*>(line.field) = static_cast<i16>(n);
        return {};
    case Form::Int32:
        if (!parseInteger(raw, lo32, hi32, n)) return rangeReason(lo32, hi32);
        *static_cast<i32*>(line.field) = static_cast<i32>(n);
        return {};
    case Form::Text:
        if (raw.size() < 2 || !raw.startsWith('"') || !raw.endsWith('"') || raw.count('"') != 2)
            return QStringLiteral("expected a text between two double quotes");
        *static_cast<QString*>(line.field) = decodeLine(raw.mid(1, raw.size() - 2));
        return {};
    case Form::Flag:
        if (raw == "#TRUE#") *static_cast<i16*>(line.field) = kTrue;
        else if (raw == "#FALSE#") *static_cast<i16*>(line.field) = kFalse;
        else return QStringLiteral("expected #TRUE# or #FALSE#");
        return {};
    case Form::Cell:
    case Form::Empty: {
        NumberCell cell;
        if (!raw.isEmpty()) {
            if (!parseInteger(raw, line.lo, line.hi, n))
                return QStringLiteral("expected an empty line or a whole number from %1 to %2").arg(line.lo).arg(line.hi);
            cell = static_cast<int>(n);
        }
        if (line.field) *static_cast<NumberCell*>(line.field) = cell;
        return {};
    }
    }
    return QStringLiteral("unknown line");
}

// What is wrong with the carriage returns of a line whose one carriage return before the line feed
// is already gone, or nothing. A text may hold one of its own (older saves could), a number never.
QString strayCarriageReturn(const QByteArray& text, Form form)
{
    if (text.endsWith('\r')) return QStringLiteral("a stray carriage return before the line end");
    if (form != Form::Text && text.contains('\r')) return QStringLiteral("a carriage return inside the line");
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
    mode_t mode = 0;       // and these are its permissions
    QString problem;       // why nothing may be written, or empty
};

// A save goes only to a new name or over a regular file, the one a link leads to included: renaming
// a new file over a pipe or a device (over /dev/null, when run by root) would replace it.
SaveTarget saveTarget(const QString& path)
{
    const auto refused = [](const QString& why) { return SaveTarget{{}, false, 0, why}; };
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT) return {path, false, 0, {}}; // a new name (a missing folder is told by the write)
        return refused(qt_error_string(errno));
    }
    if (S_ISREG(st.st_mode)) return {path, true, st.st_mode, {}};
    if (!S_ISLNK(st.st_mode)) return refused(notAFile(name, st.st_mode));
    if (::stat(name.constData(), &st) != 0)
        return refused(errno == ENOENT ? QStringLiteral("it is a link to something that does not exist")
                                       : qt_error_string(errno));
    if (!S_ISREG(st.st_mode)) return refused(notAFile(name, st.st_mode));
    // through every link on the way, so that the new file is made beside the one it replaces
    char* real = ::realpath(name.constData(), nullptr);
    if (!real) return refused(qt_error_string(errno));
    const QString file = QFile::decodeName(real);
    std::free(real);
    return {file, true, st.st_mode, {}};
}

// Creates a file of a new name beside target, for writing; returns its descriptor, or -1 with errno.
int createBeside(const QString& target, QString& created)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = info.absoluteDir().filePath(
            QStringLiteral(".%1.%2").arg(info.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd = ::open(QFile::encodeName(created).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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
    Character c = pc;
    QByteArray out;
    for (const Line& line : linesOf(c, tier)) {
        switch (line.form) {
        case Form::Int16: out += QByteArray::number(*static_cast<i16*>(line.field)); break;
        case Form::Int32: out += QByteArray::number(*static_cast<i32*>(line.field)); break;
        case Form::Text: out += '"' + storableText(*static_cast<QString*>(line.field)).toUtf8() + '"'; break;
        case Form::Flag: out += *static_cast<i16*>(line.field) == kTrue ? "#TRUE#" : "#FALSE#"; break;
        case Form::Cell: {
            const auto* cell = static_cast<NumberCell*>(line.field);
            if (cell->set) out += QByteArray::number(cell->number);
            break;
        }
        case Form::Empty: break;
        }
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
    i16 t = tier;
    const std::vector<Line> lines = linesOf(c, t);
    for (int k = 0; k < kSaveLines; ++k) {
        if (k >= raw.size())
            return {false, k + 1, QStringLiteral("the file ends before this line")};
        QByteArray text = raw[k];
        if (text.endsWith('\r')) text.chop(1);
        QString reason = strayCarriageReturn(text, lines[k].form);
        if (reason.isEmpty()) reason = readLine(text, lines[k]);
        if (!reason.isEmpty()) return {false, k + 1, reason};
    }
    pc = c;
    tier = t;
    return {true, 0, {}};
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const SaveTarget target = saveTarget(path);
    if (!target.problem.isEmpty()) return target.problem;
    QString temporary;
    const int fd = createBeside(target.path, temporary);
    if (fd < 0) return qt_error_string(errno);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    if (target.replaces) (void)::fchmod(fd, target.mode & 07777); // the replaced file's permissions
    // Plain writes, so that the reason of a failure is the system's own (a full disk, "File too
    // large"): a short write followed by a failing one leaves no reason in a QFile.
    int failed = 0; // the errno of the first call that failed
    for (qsizetype done = 0; !failed && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) done += n;
        else if (n == 0 || errno != EINTR) failed = n == 0 ? EIO : errno;
    }
    if (!failed && ::fsync(fd) != 0) failed = errno;
    if (::close(fd) != 0 && !failed) failed = errno;
    if (!failed && ::rename(temporaryName.constData(), QFile::encodeName(target.path).constData()) != 0) failed = errno;
    if (!failed) return {};
    ::unlink(temporaryName.constData());
    return qt_error_string(failed);
}

void letWritesFailPastTheFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString readWholeFile(const QString& path, QByteArray& bytes)
{
    constexpr qint64 kLargest = 1 << 20; // a character takes a few hundred bytes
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
    bytes = file.read(kLargest + 1);
    if (file.error() != QFileDevice::NoError) return file.errorString();
    if (bytes.size() > kLargest) {
        bytes.clear();
        return QStringLiteral("the file is far too large to be a character");
    }
    return {};
}

} // namespace dusk
