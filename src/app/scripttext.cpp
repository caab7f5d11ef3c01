/*
 * Reads a script whole into memory, from a file, a pipe or standard input, then hands it out a
 * line at a time. next walks the bytes from at_, numbering every physical line, and readScriptLine
 * splits each kept line into its command, its rest and its words. rewind starts the walk and the
 * numbering over.
 */
#include "scripttext.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dusk {

std::optional<ScriptLine> readScriptLine(QString text, int number)
{
    // Only one line end comes off, the \n and then a \r, so a CRLF line loses both while blanks
    // before them stay.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) return std::nullopt;
    ScriptLine line;
    line.number = number;
    // The first non-blank character marks where the command starts: for "  click A.B" start is 2,
    // the space is at 7, the command is "click" and rest is "A.B".
    const qsizetype start = text.indexOf(trimmed.front());
    const qsizetype space = text.indexOf(QLatin1Char(' '), start);
    line.command = text.mid(start, space < 0 ? -1 : space - start).trimmed();
    // Only the single space after the command is dropped: "echo  hi " gives rest " hi " and args
    // ["hi"].
    line.rest = space < 0 ? QString() : text.mid(space + 1);
    line.args = line.rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return line;
}

QString ScriptText::read(const QString& path)
{
    const bool standardInput = path == QLatin1String("-");
    // Standard input is duplicated so that closing fd leaves the program's own descriptor open.
    const int fd = standardInput ? ::dup(STDIN_FILENO) : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return qt_error_string(errno);
    struct stat st {};
    // A folder opens for reading but is refused here with EISDIR.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return qt_error_string(error);
    }
    // the files a script names lie beside it; beside a pipe or standard input, in the working folder
    folder_ = S_ISREG(st.st_mode) && !standardInput ? QFileInfo(path).absolutePath() : QDir::currentPath();
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return qt_error_string(error);
        }
        if (n == 0) break;
        // The limit is checked before each append, so no more than kLargest bytes are ever held;
        // the message says 512 MiB.
        if (bytes.size() + n > kLargest) {
            ::close(fd);
            return QStringLiteral("a script is at most %1 MiB").arg(kLargest >> 20);
        }
        bytes.append(chunk, n);
    }
    ::close(fd);
    // bytes_ is replaced only when the whole read succeeded.
    bytes_ = std::move(bytes);
    rewind();
    return {};
}

std::optional<ScriptLine> ScriptText::next()
{
    while (at_ < bytes_.size()) {
        qsizetype end = bytes_.indexOf('\n', at_);
        // A last line with no newline runs to the end of the bytes.
        end = end < 0 ? bytes_.size() : end + 1;
        const QByteArrayView raw = QByteArrayView(bytes_).sliced(at_, end - at_);
        at_ = end;
        // number_ counts blank and comment lines too, so a line's number is its place in the text.
        if (auto line = readScriptLine(QString::fromUtf8(raw), ++number_)) return line;
    }
    return std::nullopt;
}

void ScriptText::rewind()
{
    at_ = 0;
    number_ = 0;
}

} // namespace dusk
