#pragma once
// The moment the program's first window has been painted: work that the first screen must not wait
// for (loading the sound libraries) starts then. For the benchmark (scripts/bench.sh), a program
// with DUSK_BENCH_FIRST_FRAME in its environment prints "first-frame NANOSECONDS" (monotonic clock)
// at that moment and ends. Header-only, so that the minimal Qt program the game is measured
// against runs exactly the same code.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>

namespace dusk {

// Calls then on the GUI thread once the first paint of any widget is done (the whole frame, every
// control and the copy to the screen), unless context is gone by then.
inline void afterFirstFrame(QObject* context, std::function<void()> then)
{
    class Watcher final : public QObject {
    public:
        Watcher(QObject* context, std::function<void()> then) : QObject(context), then_(std::move(then))
        {
            qApp->installEventFilter(this);
        }
        bool eventFilter(QObject* target, QEvent* event) override
        {
            if (event->type() != QEvent::Paint || !target->isWidgetType() || !then_) return false;
            qApp->removeEventFilter(this);
            // the rest of the frame is done before the event loop turns to its timers again
            QTimer::singleShot(0, parent(), std::exchange(then_, {}));
            deleteLater();
            return false;
        }

    private:
        std::function<void()> then_;
    };
    new Watcher(context, std::move(then));
}

inline void endAfterFirstFrameIfAsked()
{
    if (qEnvironmentVariableIsEmpty("DUSK_BENCH_FIRST_FRAME")) return;
    afterFirstFrame(qApp, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace dusk
