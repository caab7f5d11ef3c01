// The travel loop's speed: a Warrior walks the woods headless by the travel timer, thousands of
// steps with a fixed seed; a monster that steps onto the road is cleared through the state before
// the next step, and arrival in a town sends him out again. Prints steps per second.
//   dusk-travelbench [STEPS]
#include "common/roadwalk.h"
#include "system/commandline.h"
#include "system/logging.h"
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class SilentDialogs final : public dusk::Dialogs {
public:
    dusk::MsgAnswer messageBox(QWidget*, const QString&, const QString&, dusk::MsgButtons) override { return dusk::MsgAnswer::Ok; }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString fileDialog(QWidget*, const dusk::FileDialogSettings&) override { return {}; }
};

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    dusk::CommandLine line("dusk-travelbench", QStringLiteral("Walks a new Warrior along the road, headless, and prints steps per second."));
    line.addArgument(QStringLiteral("STEPS"), QStringLiteral("how many steps (default 20000)"), QStringLiteral("[STEPS]"),
                     dusk::CommandLine::wholeNumber(1, 1'000'000'000));
    line.read(argc, argv);
    const long steps = long(line.wholeNumberAt(0, 20000));
    dusk::installMessageFilter();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1; // the command line is the tool's own: Qt reads none of it
    QApplication app(qtArgc, argv);
    SilentDialogs dialogs;
    dusk::RoadWalk walk(dialogs, settle);
    const auto start = std::chrono::steady_clock::now();
    for (long k = 0; k < steps; ++k) {
        walk.ready()->tick();
        settle();
        (void)walk.sound.takeLines();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("travel: %ld steps in %.3f s = %.0f steps/s (%ld monsters cleared, %ld arrivals)\n", steps, seconds,
                steps / seconds, walk.fights, walk.arrivals);
    return 0;
}
