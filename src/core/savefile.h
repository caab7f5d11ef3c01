#pragma once
// The save file: 70 lines of text, one value per line, each ended by CR LF. Texts are written as
// UTF-8; files written in the old 8-bit code page still load (bytes that are not UTF-8 are read as
// Windows-1252), and so do files that an editor began with a UTF-8 byte-order mark. The format has no
// escape, so a text must never hold a double quote or a line break.
#include "state.h"
#include <QByteArray>
#include <QString>

namespace dusk {

constexpr int kSaveLines = 70;

// The 70 lines for this character and town, byte for byte, each written as the field that takes
// the line says (fields.h).
QByteArray writeSave(const Character& pc, i16 tier);

struct LoadResult {
    bool ok = false;
    int line = 0;   // the first line that could not be read (1 to 70) when not ok
    QString reason; // what was wrong with it
};

// Reads a whole save file. Only when all 70 lines fit their fields are the saved fields of pc and
// tier replaced; otherwise nothing is changed and the result names the line at fault. Every value
// of a field's type loads where the rules know what it does (a class code outside 1 to 4, a town of
// 1 or less, a story strand at any step); refused are only texts longer than a save holds and a
// town past Eclipse, which would leave the character nowhere to go.
LoadResult readSave(const QByteArray& bytes, Character& pc, i16& tier);

// Whether the file of this character and town would load again, and if not, the line at fault and
// why, as readSave would say it: a character that would not is not saved.
LoadResult checkSave(const Character& pc, i16 tier);

// The largest file readSave takes: 70 lines each as long as its field allows, and a byte-order mark.
qint64 largestSaveFile();

// A name as the save file can hold it: double quotes become single ones, and a line break (CR LF,
// CR or LF) a blank.
QString storableText(QString text);

// Writes the file whole or not at all: the bytes go to a new file in the same folder, which has no
// name while it is written (nothing is left of it if the program dies then), and which replaces the
// target only once it is complete and on the disk. Replacing takes two steps, since a file without a
// name cannot take the place of another in one: it is given a name of its own beside the target
// (the target's name and 7 letters, or ".save-" and 8 for a name too long for that), which then takes
// the target's place. A program killed in the instant between the two leaves that file behind: the
// whole new save beside the old one, which is untouched. Only a
// regular file the player may write or a new name is written; a link to a regular file writes that
// file (the link stays a link); anything else (a folder, a pipe, a device, a link to nothing, a
// write-protected file) is refused. In a folder the player may not write to, a file the player may
// write is written in place, and a write that fails there leaves it cut. Returns an empty text on
// success, else the reason: the system's own where the system gave one.
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

// Writes bytes to a new file or over a regular file (through links), in place; anything else there (a
// folder, a pipe, a device) is refused without being opened for writing, so that a write never
// waits for a reader. Returns an empty text on success, else the reason.
QString writeRegularFile(const QString& path, const QByteArray& bytes);

// A write past the limit on the size of files (ulimit -f) ends the process by default; after this it
// fails with "File too large" instead, so that a save can say so. Called once at the start.
void letWritesFailPastTheFileSizeLimit();

// Reads a whole save file, of at most largestSaveFile() bytes. Returns an empty text on success,
// else the reason.
QString readWholeFile(const QString& path, QByteArray& bytes);

} // namespace dusk
