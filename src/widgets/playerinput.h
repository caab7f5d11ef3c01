#pragma once
// The player's mouse and keyboard, made by the program: a click at a pixel of a window or a key
// goes through the window as the player's would, so the control on top at that pixel takes it,
// a window behind a modal one takes nothing, and a button's access key works as on the keyboard.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace dusk {

// A press and release of the left button at pos (the window's own pixels).
void clickAt(QWidget* window, QPoint pos);

// A press and release of key with the given modifiers; text is what the key types, if anything.
void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});

} // namespace dusk
