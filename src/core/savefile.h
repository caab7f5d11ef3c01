#pragma once
// The save file: 70 lines of text, one value per line, each ended by CR LF. Texts are written as
// UTF-8; files written in the old 8-bit code page still load (bytes that are not UTF-8 are read as
// Windows-1252). The format has no escape, so a text must never hold a double quote.
#include "state.h"
#include <QByteArray>
#include <QString>

namespace dusk {

constexpr int kSaveLines = 70;

// The 70 lines for this character and town, byte for byte.
QByteArray writeSave(const Character& pc, i16 tier);

struct LoadResult {
    bool ok = false;
    int line = 0;   // the first line that could not be read (1 to 70) when not ok
    QString reason; // what was wrong with it
};

// Reads a whole save file. Only when all 70 lines fit their fields are the saved fields of pc and
// tier replaced; otherwise nothing is changed and the result names the line at fault.
LoadResult readSave(const QByteArray& bytes, Character& pc, i16& tier);

// A name as the save file can hold it: double quotes become single ones.
QString storableText(QString text);

// Writes the file whole or not at all: the bytes go to a temporary file in the same folder that
// replaces the target only once it is complete. Returns an empty text on success, else the reason.
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

// Reads a whole file. Returns an empty text on success, else the reason.
QString readWholeFile(const QString& path, QByteArray& bytes);

} // namespace dusk
