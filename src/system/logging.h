#pragma once
// The game's diagnostics, one Qt logging category for each part of it:
//   dusk.saves     saving and loading characters
//   dusk.sound     sound output: the sound device, the sound libraries, effects and music
//   dusk.pictures  the picture catalogue
//   dusk.screens   screens shown, raised and closed
// Warnings (what the player must know: music that cannot play, a screen the game does not have) are
// on by default; debug lines are off until asked for, as for any Qt program:
//   QT_LOGGING_RULES="dusk.*.debug=true" duskwander
#include <QLoggingCategory>

namespace dusk {

Q_DECLARE_LOGGING_CATEGORY(logSaves)
Q_DECLARE_LOGGING_CATEGORY(logSound)
Q_DECLARE_LOGGING_CATEGORY(logPictures)
Q_DECLARE_LOGGING_CATEGORY(logScreens)

// The one message handler of the game and of its tools, installed before Qt starts. The game's own
// warnings read "duskwander: TEXT", its debug lines "duskwander: dusk.saves: TEXT"; Qt's other
// messages are written as Qt writes them, but for what the offscreen platform says it cannot do
// (raise a window) and the runtime folder it does not need, which are no news to a player or a test.
void installMessageFilter();

} // namespace dusk
