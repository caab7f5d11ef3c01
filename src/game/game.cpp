#include "game.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace dusk {

Game::Game(const Services& s)
    : random(s.random), sound(s.sound), dialogs(s.dialogs, screens), programFolder(s.programFolder),
      headless(s.headless)
{
    screens.clock().setByHand(headless);
    QObject::connect(&screens, &ScreenRegistry::noScreensLeft, [this] { endProgram(); });
}

void Game::endProgram()
{
    if (ended_) return;
    ended_ = true;
    screens.closeAll();
    if (onEnd_) onEnd_();
}

QString Game::characterFolder() const
{
    // A game that runs from a folder of its own (its build folder, an unpacked copy) keeps its
    // characters beside the program where the player can write there. An installed game, whose
    // data lies apart from the program, never writes among it, even for root.
    const bool besideProgram = QDir(programFolder) == QDir(QCoreApplication::applicationDirPath());
    if (besideProgram && QFileInfo(programFolder).isWritable()) return programFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents.isEmpty() ? QDir::homePath() : documents).filePath(QStringLiteral("Duskwander"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace dusk
