// The script mode lets everything the handlers left for later happen before its next line, however
// long the chain of things that set off one another, and stops on a chain that never ends.
#include "widgets/settle.h"
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// A call that, when it runs, leaves the next one for later, as a screen's handler that opens
// another screen does: links calls in all.
void chain(QObject* context, int links, int& ran)
{
    QMetaObject::invokeMethod(context, [context, links, &ran] {
        ++ran;
        if (links > 1) chain(context, links - 1, ran);
    }, Qt::QueuedConnection);
}

// An object whose end leaves another like it to end later, as an unloaded screen may.
class Unloading final : public QObject {
public:
    Unloading(int more, int& gone) : more_(more), gone_(gone) {}
    ~Unloading() override
    {
        ++gone_;
        if (more_ > 0) (new Unloading(more_ - 1, gone_))->deleteLater();
    }

private:
    int more_;
    int& gone_;
};

TEST(Settle, RunsALongChainToItsEnd)
{
    QObject context;
    for (int links : {1, 4, 12, 60}) {
        int ran = 0;
        chain(&context, links, ran);
        const int rounds = settleEvents();
        EXPECT_EQ(ran, links);
        EXPECT_LE(rounds, links + 1) << links;
    }
    int gone = 0;
    (new Unloading(30, gone))->deleteLater();
    settleEvents();
    EXPECT_EQ(gone, 31);
}

TEST(Settle, StopsOnAChainThatNeverEnds)
{
    QObject context;
    bool stop = false;
    int ran = 0;
    std::function<void()> again = [&] {
        ++ran;
        if (!stop) QMetaObject::invokeMethod(&context, again, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&context, again, Qt::QueuedConnection);
    EXPECT_EQ(settleEvents(25), 26) << "still busy after its rounds";
    EXPECT_GE(ran, 25);
    stop = true;
    EXPECT_LE(settleEvents(), 3);
    EXPECT_EQ(settleEvents(), 1) << "nothing left: the first round delivers nothing";
}

} // namespace
} // namespace dusk

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
