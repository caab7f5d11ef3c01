#include "closesignals.h"
#include "lastwords.h"
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace dusk {

namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> receivedSignal{0};
int wakeUp[2] = {-1, -1}; // the handler writes the signal's number into [1]; the event loop reads [0]
pthread_t guiThread;

void onCloseSignal(int signal)
{
    // Handled on the thread that runs the game, whichever thread the system gave it to, so that the
    // handler never runs beside the game's own code (the recording's last lines stay in order).
    if (!pthread_equal(pthread_self(), guiThread)) {
        pthread_kill(guiThread, signal);
        return;
    }
    const int savedErrno = errno;
    int none = 0;
    if (!receivedSignal.compare_exchange_strong(none, signal)) { // a second one: the program closes already
        sayLastWords(signal);
        endBySignal(signal);
    }
    const char number = char(signal);
    [[maybe_unused]] const auto n = ::write(wakeUp[1], &number, 1);
    errno = savedErrno;
}

} // namespace

CloseSignals::CloseSignals(std::function<void(int signal)> close)
{
    guiThread = pthread_self();
    if (wakeUp[0] < 0 && ::pipe2(wakeUp, O_NONBLOCK | O_CLOEXEC) != 0) return;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [close = std::move(close)] {
        char number = 0;
        while (::read(wakeUp[0], &number, 1) > 0) {}
        if (const int signal = receivedSignal.load()) close(signal);
    });
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    action.sa_flags = SA_RESTART; // a save being written goes on through the signal
    sigemptyset(&action.sa_mask);
    for (int signal : kCloseSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kCloseSignals) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        if (before.sa_handler == SIG_IGN) continue; // ignored where the game started (nohup): so it stays
        sigaction(signal, &action, nullptr);
    }
}

CloseSignals::~CloseSignals() = default;

int CloseSignals::received() { return receivedSignal.load(); }

void endBySignal(int signal)
{
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal); // the signal is ignored where the program started (nohup): the status says it
}

} // namespace dusk
