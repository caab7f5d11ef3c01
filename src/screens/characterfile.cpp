/*
 * Saves and loads the character through the game's file dialogs, for the start screen and the
 * character view. Both ask for a .rpg file in the character folder, and a cancelled dialog (an
 * empty path) does nothing. A save writes only data that checkSave accepts. Any failure is shown
 * in a message box that names the file and the reason.
 */
#include "characterfile.h"
#include "../game/game.h"
#include "../core/savefile.h"
#include "../widgets/dialogs.h"
#include "../system/logging.h"
#include <QFileInfo>

namespace dusk {

namespace {

// The file name field starts as the pattern itself. Only a save dialog adds the extension and asks
// before replacing a file.
FileDialogSettings characterDialog(const Game& game, bool save)
{
    FileDialogSettings s;
    s.save = save;
    s.folder = game.characterFolder();
    s.fileName = QStringLiteral("*.rpg");
    s.filter = QStringLiteral("*.rpg");
    if (save) {
        s.defaultExtension = QStringLiteral("rpg");
        s.confirmOverwrite = true;
    }
    return s;
}

// A line of a file at fault, as the player is told of it.
QString lineAtFault(const LoadResult& result) { return QStringLiteral("Line %1: %2.").arg(result.line).arg(result.reason); }

} // namespace

void saveCharacter(Game& game, QWidget* parent)
{
    const QString path = game.dialogs.fileDialog(parent, characterDialog(game, true));
    if (path.isEmpty()) return;
    // nothing is written that the game would not load again
    const LoadResult check = checkSave(game.pc, game.travel.tier);
    const QString problem = check.ok ? writeFileAtomically(path, writeSave(game.pc, game.travel.tier)) : lineAtFault(check);
    if (problem.isEmpty()) {
        qCDebug(logSaves, "saved %s to %s", qUtf8Printable(game.pc.pname), qUtf8Printable(path));
        return;
    }
    qCDebug(logSaves, "not saved to %s: %s", qUtf8Printable(path), qUtf8Printable(problem));
    game.dialogs.messageBox(parent,
                            QStringLiteral("Your Character was Not Saved!\r\n%1\r\n%2")
                                .arg(QFileInfo(path).fileName(), problem),
                            QStringLiteral("Save Character"), MsgButtons::Ok);
}

bool loadCharacter(Game& game, QWidget* parent)
{
    // The flags are cleared before the dialog, so they stay cleared even when the player cancels
    // or the file fails to load.
    game.pc.prayed = kFalse;
    game.pc.inrealm = kFalse;
    const QString path = game.dialogs.fileDialog(parent, characterDialog(game, false));
    if (path.isEmpty()) return false;
    QByteArray bytes;
    QString problem = readWholeFile(path, bytes);
    if (problem.isEmpty()) {
        const LoadResult result = readSave(bytes, game.pc, game.travel.tier);
        if (result.ok) {
            qCDebug(logSaves, "loaded %s from %s", qUtf8Printable(game.pc.pname), qUtf8Printable(path));
            return true;
        }
        problem = lineAtFault(result);
    }
    qCDebug(logSaves, "not loaded from %s: %s", qUtf8Printable(path), qUtf8Printable(problem));
    game.dialogs.messageBox(parent,
                            QStringLiteral("This Character could Not be Loaded!\r\n%1\r\n%2")
                                .arg(QFileInfo(path).fileName(), problem),
                            QStringLiteral("Load Character"), MsgButtons::Ok);
    return false;
}

} // namespace dusk
