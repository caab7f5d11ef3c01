#pragma once
// How much larger the screens are drawn. --scale multiplies the desktop's own scaling (Qt's
// QT_SCALE_FACTOR), and a window always fits on the display it opens on: a factor at which the
// largest screen would not fit is lowered to the largest that fits.
#include <QApplication>
#include <QSize>
#include <QSizeF>
#include <memory>

namespace dusk {

// The size of the game's largest screen at the factor 1, read from the screens' forms.
QSize largestScreen();

// The room a window of the game may take up on a display with this much free room (in pixels at
// the desktop's own scale): the free room less what a window manager puts around a window.
QSizeF roomForWindows(QSizeF free);

// The largest factor from 1 up to wanted, in hundredths, at which a window of that size fits into
// room: wanted itself when it fits, 1 when not even that fits.
double fittingScale(double wanted, QSize window, QSizeF room);

// Makes the program's application with every screen drawn factor times larger than the desktop's
// own scaling (factor 0: the desktop's scaling alone). Qt takes its scale factor only as the
// application starts, and knows the display only once it has: so when the largest screen would not
// fit the display it opens on at that factor, the application is made again at the largest factor
// that fits, and that is said on standard error; where not even the desktop's own scaling fits, that
// is lowered too (never below 1), and said. Call while no other application exists.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, double factor);

// Every screen drawn factor times larger than the desktop's own scaling, wherever it is drawn (the
// script mode draws on no display). Call before the program's application exists.
void drawScreensLarger(double factor);

} // namespace dusk
