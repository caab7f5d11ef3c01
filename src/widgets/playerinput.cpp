#include "playerinput.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace dusk {

void clickAt(QWidget* window, QPoint pos)
{
    window = window->window();
    QWindow* handle = window->windowHandle();
    if (!handle) return; // never shown: nothing there to click
    const QPointF local(pos), global(window->mapToGlobal(pos));
    // the window takes the events as the window system gives them: it finds the control on top
    // at the pixel, keeps the press and release together, and refuses them while a modal window
    // blocks it
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}

void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWindow* handle = window->window()->windowHandle();
    if (!handle) return;
    // the window hands the key to the control with the focus; the application tries the access
    // keys and other shortcuts first
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(handle, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(handle, &release);
}

} // namespace dusk
