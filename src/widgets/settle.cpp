/*
 * Runs rounds of posted events, deferred deletions and pending events, each round watched by an
 * application-wide filter that counts deliveries, until a round delivers nothing.
 */
#include "settle.h"
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace dusk {

namespace {

// Counts the events delivered to any object while it lives.
class EventCounter final : public QObject {
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent*) override
    {
        ++delivered;
        // Only counts, so every event still reaches its receiver.
        return false;
    }
    long delivered = 0;
};

} // namespace

int settleEvents(int rounds)
{
    for (int k = 1; k <= rounds; ++k) {
        EventCounter counter;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // A fresh counter each round, so zero means this round found nothing left; a first round
        // that is already quiet returns 1.
        if (counter.delivered == 0) return k;
    }
    return rounds + 1;
}

} // namespace dusk
