#include "lastwords.h"
#include <atomic>
#include <csignal>
#include <iterator>

// The sanitizers' death callback: present when a sanitizer's runtime is linked in, null otherwise.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace dusk {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction previousActions[std::size(kFatalSignals)];

std::atomic<LastWords> words[8];
std::atomic_flag said = ATOMIC_FLAG_INIT;

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    sayLastWords(signal);
    // The signal goes on to whoever had it before us (a sanitizer, which reports it with its stack, or
    // the default, which ends the program): a fault meets it again when the failing instruction runs
    // once more; a signal that was sent (abort, kill) is sent again, and comes once this returns.
    for (std::size_t k = 0; k < std::size(kFatalSignals); ++k)
        if (kFatalSignals[k] == signal) sigaction(signal, &previousActions[k], nullptr);
    if (info->si_code <= 0) raise(signal);
}

void onSanitizerDeath() { sayLastWords(0); }

void takeTheSignals()
{
    static bool taken = false;
    if (taken) return;
    taken = true;
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK; // on a sanitizer's own stack for signals, when it has one
    sigemptyset(&action.sa_mask);
    for (std::size_t k = 0; k < std::size(kFatalSignals); ++k) sigaction(kFatalSignals[k], &action, &previousActions[k]);
    // a sanitizer's report ends the program without a signal; the callback is the sanitizer's only one
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);
}

} // namespace

void addLastWords(LastWords w)
{
    takeTheSignals();
    for (auto& slot : words) {
        LastWords empty = nullptr;
        if (slot.load() == w || slot.compare_exchange_strong(empty, w)) return;
    }
}

void removeLastWords(LastWords w)
{
    for (auto& slot : words) {
        LastWords mine = w;
        slot.compare_exchange_strong(mine, nullptr);
    }
}

void sayLastWords(int signal)
{
    if (said.test_and_set()) return;
    for (auto& slot : words)
        if (LastWords w = slot.load()) w(signal);
}

} // namespace dusk
