#include "windowscale.h"
#include "../widgets/screen.h"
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
    if (!display) return app;
    // the display's free room at the desktop's own scale: Qt gives it at the scale the game asked for
    const double game = factor > 0 ? factor : 1;
    const QSizeF room = roomForWindows(QSizeF(display->availableGeometry().size()) * game);
    const QSize largest = largestScreen();
    const auto fitsAt = [&](double scale) { return largest.width() * scale <= room.width() && largest.height() * scale <= room.height(); };
    if (fitsAt(game)) return app;
    double drawnAt = 1; // the factor the application is made again at, the desktop's included
    if (fitsAt(1)) {
        // the game's own factor is lowered to fit
        const double fits = fittingScale(game, largest, room);
        std::fprintf(stderr, "duskwander: at --scale %g the screens would not fit the display: drawn at --scale %g\n", game, fits);
        drawnAt = desktop * fits;
    } else if (desktop > 1) {
        // not even the desktop's own scale fits: that is lowered too
        const double fits = fittingScale(desktop, largest, room * desktop);
        if (factor > 0)
            std::fprintf(stderr, "duskwander: at the desktop's scale %g (QT_SCALE_FACTOR) and --scale %g the screens would not "
                                 "fit the display: drawn at scale %g\n", desktop, game, fits);
        else
            std::fprintf(stderr, "duskwander: at the desktop's scale %g (QT_SCALE_FACTOR) the screens would not fit the "
                                 "display: drawn at scale %g\n", desktop, fits);
        drawnAt = fits;
    } else {
        return app; // a display smaller than the screens at their own size: nothing to lower
    }
    app.reset();
    setQtScale(1, drawnAt);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace dusk
