#include "savefile.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dusk {

namespace {

enum class Form { Int16, Int32, Text, Flag, Cell, Empty };

struct Line {
    Form form;
    void* field; // i16*, i32*, QString* or NumberCell* as the form says; nullptr for the empty line
};

// The lines of the file in order, bound to one character and town.
std::vector<Line> linesOf(Character& c, i16& tier)
{
    std::vector<Line> l = {
        {Form::Int16, &c.pclass},      {Form::Text, &c.pclassname}, {Form::Empty, nullptr},
        {Form::Text, &c.pspare},       {Form::Text, &c.pname},      {Form::Int16, &c.plvl},
        {Form::Int16, &tier},          {Form::Flag, &c.intown},     {Form::Int16, &c.php},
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
    for (NumberCell& cell : c.special) l.push_back({Form::Cell, &cell});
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
    constexpr long long lo16 = std::numeric_limits<i16>::min(), hi16 = std::numeric_limits<i16>::max();
    constexpr long long lo32 = std::numeric_limits<i32>::min(), hi32 = std::numeric_limits<i32>::max();
    long long n = 0;
    switch (line.form) {
    case Form::Int16:
        if (!parseInteger(raw, lo16, hi16, n)) return rangeReason(lo16, hi16);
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
            if (!parseInteger(raw, lo16, hi16, n))
                return QStringLiteral("expected an empty line or a whole number from %1 to %2").arg(lo16).arg(hi16);
            cell = static_cast<int>(n);
        }
        if (line.field) *static_cast<NumberCell*>(line.field) = cell;
        return {};
    }
    }
    return QStringLiteral("unknown line");
}

} // namespace

QString storableText(QString text)
{
    return text.replace(QLatin1Char('"'), QLatin1Char('\''));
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
    QList<QByteArray> raw = bytes.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast(); // the end of the last line
    Character c = pc;
    i16 t = tier;
    const std::vector<Line> lines = linesOf(c, t);
    for (int k = 0; k < kSaveLines; ++k) {
        if (k >= raw.size())
            return {false, k + 1, QStringLiteral("the file ends before this line")};
        QByteArray text = raw[k];
        if (text.endsWith('\r')) text.chop(1);
        const QString reason = readLine(text, lines[k]);
        if (!reason.isEmpty()) return {false, k + 1, reason};
    }
    pc = c;
    tier = t;
    return {true, 0, {}};
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that every failure to write (a full disk, a size limit) is seen here: an error
    // met while commit() empties a buffer is not reported, and the broken file would replace the old.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

QString readWholeFile(const QString& path, QByteArray& bytes)
{
    constexpr qint64 kLargest = 1 << 20; // a character takes a few hundred bytes
    static const QString kNotAFile = QStringLiteral("it is not a file");
    // A device or a pipe has no size to check and may never end, and opening a pipe waits for a
    // writer: only regular files are opened at all.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return kNotAFile;
    // Without waiting, in case something else took its place since.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return qt_error_string(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNotAFile;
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
