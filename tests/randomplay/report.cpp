#include "report.h"
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unistd.h>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace dusk::randomplay {

namespace {

constexpr std::size_t kRemembered = 40;
std::deque<std::string> recent;

void say(const char* text) { [[maybe_unused]] auto n = ::write(2, text, std::strlen(text)); }

void onSignal(int sig)
{
    reportFailure(sig == SIGALRM ? "no answer for 60 seconds: the game hangs" : strsignal(sig));
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onSanitizerDeath() { reportFailure("the sanitizer stopped the program"); }

} // namespace

Run& run()
{
    static Run r;
    return r;
}

void remember(const QString& line)
{
    recent.push_back(line.toStdString());
    if (recent.size() > kRemembered) recent.pop_front();
}

void reportFailure(const char* what)
{
    const Run& r = run();
    char head[300];
    std::snprintf(head, sizeof head, "\nrandom play FAILED: %s\nseed %llu, after %lld actions; the last actions were:\n",
                  what, r.seed, r.done);
    say(head);
    for (const std::string& line : recent) {
        say("  ");
        say(line.c_str());
        say("\n");
    }
    char tail[200];
    std::snprintf(tail, sizeof tail, "replay: %s --seed %llu --actions %lld", r.program, r.seed, r.done);
    say(tail);
    say(r.extra.c_str());
    say("\n");
}

void reportDeaths()
{
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGALRM}) std::signal(sig, onSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);
}

} // namespace dusk::randomplay
