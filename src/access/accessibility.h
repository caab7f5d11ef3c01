#pragma once
// What a screen reader finds on the game's screens, over the desktop's accessibility bus (AT-SPI):
// each screen a window named by its title; its buttons, labels and pictures named by what they show
// (a button's caption without the '&' of its access key, a label's text, a picture's description
// from the picture catalogue); a picture or label that answers clicks a button with a Press action;
// and nothing the player cannot see. Decoration (a form's blank panels, the shadow copy of a title:
// the forms mark them with the property "decoration") is left out of the tree, and a blank text, an
// empty picture box or a control wholly covered by the ones above it is not shown. Qt's own
// dialogs keep Qt's own reading.
#include <QString>

class QWidget;

namespace dusk {

// Puts the game's reading of its screens in place of Qt's; once is enough, later calls do nothing.
void installAccessibility();

// Keeps the screen reader told when a label or picture of this screen turns blank or shows
// something again (the screen reader keeps what it was told of what shows).
void followWhatShows(QWidget* screen);

} // namespace dusk
