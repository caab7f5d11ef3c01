#pragma once
// What a player can do with the controls of a screen, decided in one place for everything that asks:
// the screens (which controls take the focus, where Tab stops), the screen reader's reading of them,
// the player's actions of the script mode, the recorder and the tests.
#include <QString>

class QWidget;

namespace dusk {

// Whether the control is decoration: a form's blank panels, the shadow copy of a title (the forms
// mark them with the property "decoration"). Decoration is no control to the player.
bool isDecoration(const QWidget* control);

// Whether a click on the control does something: a button, or a picture or label with a handler.
bool answersClicks(const QWidget* control);

// Clicks a button, or a picture or label that answers clicks, as the player's click would.
void clickControl(QWidget* control);

// Whether a control of a screen shows the player nothing now: decoration (a form's blank panels,
// the shadow copy of a title: the forms mark them with the property "decoration"), a blank text, a
// picture box without a picture, or a control wholly covered by opaque controls above it. Such a
// control is neither read out nor visited by Tab.
bool showsNothing(const QWidget* control);

// What a control shows in words, as a screen reader says it: its accessible name when it has one,
// else a button's caption without the access key's '&', a label's text, a picture's description;
// blanks and line breaks are read as single blanks.
QString spokenText(const QWidget* control);

// A caption as it reads: "&&" is one '&', any other '&' only marks the access key.
QString withoutAccessKey(const QString& caption);

} // namespace dusk
