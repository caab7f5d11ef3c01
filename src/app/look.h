#pragma once
class QApplication;
namespace dusk {
// The game's look: the classic light window colours, the old fonts mapped to their metric twins,
// the window icon, and the pictures compiled into the program.
void setUpLook(QApplication& app);
} // namespace dusk
