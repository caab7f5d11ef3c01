#pragma once
// Where the game's data is: the sound effects (sound/) and the music (music/). The program finds
// them from its own place, never from a path fixed when it was built, so one build plays from its
// build folder, from an unpacked copy and from where the package installs it.
#include <QString>

namespace dusk {

// The data folder of a program in programFolder: programFolder itself when sound/ lies beside the
// program (the build folder), else the installed data folder found from it, when there is one
// (/usr/games/../share/games/duskwander), else programFolder, where the missing sounds are
// reported as they are asked for.
QString gameDataFolder(const QString& programFolder);

} // namespace dusk
