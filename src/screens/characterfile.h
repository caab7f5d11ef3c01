#pragma once
// Saving and loading the character through the file dialogs, shared by the start screen and the
// character view.
class QWidget;

namespace dusk {

class Game;

// Asks where to save and writes the character there. A failure leaves any existing file as it
// was and tells the player so.
void saveCharacter(Game& game, QWidget* parent);

// Clears the prayer and realm flags, asks for a file and loads it. Returns true when a character
// was loaded; a file that cannot be read or does not hold a character changes nothing and tells
// the player which line is at fault.
bool loadCharacter(Game& game, QWidget* parent);

} // namespace dusk
