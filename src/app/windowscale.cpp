#include "windowscale.h"
#include "../platform/screen.h"
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dusk {

namespace {

// The desktop's own scale factor, as Qt reads it from QT_SCALE_FACTOR: 1 when that is not set or
// not a positive number.
double desktopScale()
{
    bool number = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    return number && factor > 0 && std::isfinite(factor) ? factor : 1.0;
}

void setQtScale(double desktop, double factor) { qputenv("QT_SCALE_FACTOR", QByteArray::number(desktop * factor, 'g', 10)); }

} // namespace

QSize largestScreen() { return QSize(DUSK_LARGEST_SCREEN_WIDTH, DUSK_LARGEST_SCREEN_HEIGHT); }

QSizeF roomForWindows(QSizeF free) { return (free - QSizeF(kWindowFrame)).expandedTo(QSizeF(0, 0)); }

double fittingScale(double wanted, QSize window, QSizeF room)
{
    if (window.width() * wanted <= room.width() && window.height() * wanted <= room.height()) return wanted;
    const double fits = std::min(room.width() / window.width(), room.height() / window.height());
    return std::clamp(std::floor(fits * 100) / 100, 1.0, wanted);
}

void drawScreensLarger(double factor)
{
    if (factor > 0) setQtScale(desktopScale(), factor);
}

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, double factor)
{
    const double desktop = desktopScale();
    drawScreensLarger(factor);
    auto app = std::make_unique<QApplication>(argc, argv);
    const QScreen* display = QGuiApplication::primaryScreen(); // where ScreenRegistry::show puts the screens
    if (factor <= 1 || !display) return app;
    // the display's free room at the desktop's own scale: Qt gives it at the scale the game asked for
    const QSizeF free = QSizeF(display->availableGeometry().size()) * factor;
    const double fits = fittingScale(factor, largestScreen(), roomForWindows(free));
    if (fits >= factor) return app;
    std::fprintf(stderr, "duskwander: at --scale %g the screens would not fit the display: drawn at --scale %g\n",
                 factor, fits);
    app.reset();
    setQtScale(desktop, fits);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace dusk
