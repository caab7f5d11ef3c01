#pragma once
class QApplication;
class QStyle;
namespace dusk {
// The game's look: the classic light window colours, the old fonts mapped to their metric twins,
// the window icon, and the pictures compiled into the program.
void setUpLook(QApplication& app);
// The game's widget style over base (Fusion when none): the old buttons' captions, and one shared
// palette for each set of colours, so that what the style keeps in Qt's pixmap cache stays as few
// as the colour sets however many screens come and go.
QStyle* classicStyle(QStyle* base = nullptr);
} // namespace dusk
