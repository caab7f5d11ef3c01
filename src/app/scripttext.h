#pragma once
// A script read whole before a line of it plays: from a file, a pipe or FIFO, or standard input
// ("-"). A pipe is read to its end first, so that a script from `<(...)` or a FIFO plays as one from
// a file does; a script is never held in memory as more than its own bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace dusk {

// A line of a script, split into its command, the rest of the line exactly as written (only the
// one blank after the command goes, so leading and trailing blanks, quotes and # stay, for the
// texts a dialog receives) and the rest's words.
struct ScriptLine {
    int number = 0;
    QString command;
    QString rest;
    QStringList args;
};

// Reads line number of a script (its line end, if any, included): nothing for a blank line or a
// comment.
std::optional<ScriptLine> readScriptLine(QString text, int number);

class ScriptText {
public:
    // The largest script read: far more than any recording holds.
    static constexpr qint64 kLargest = qint64(512) << 20;

    ScriptText() = default;
    explicit ScriptText(QByteArray bytes) : bytes_(std::move(bytes)) {}

    // Reads the script at path, or standard input for "-". Returns why it cannot be read, or
    // nothing: a folder, a file that cannot be opened, a read that fails, a script past kLargest.
    QString read(const QString& path);

    // The next line that is not blank or a comment, or nothing at the end.
    std::optional<ScriptLine> next();
    // Back to the first line.
    void rewind();

    // The folder of a script read from a regular file; the working folder for standard input, a
    // pipe or a FIFO.
    QString folder() const { return folder_; }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
    int number_ = 0;
    QString folder_;
};

} // namespace dusk
