#include "datafolder.h"
#include <QDir>
#include <QFileInfo>

namespace dusk {

QString gameDataFolder(const QString& programFolder)
{
    const QDir program(programFolder);
    if (QFileInfo(program.filePath(QStringLiteral("sound"))).isDir()) return programFolder;
    // the install rules give the relative way from the installed program to its data
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(DUSK_DATA_FROM_PROGRAM)));
    if (QFileInfo(installed).isDir()) return installed;
    return programFolder;
}

} // namespace dusk
