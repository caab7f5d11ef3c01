/*
 * Keeps the shared Run record and the last 40 noted lines, and writes them to standard error when
 * a run fails: the cause, the seed and action count, the recent lines, and a command that replays
 * the run. reportDeaths makes crashes, sanitizer exits and the watchdog alarm produce that report.
 */
#include "report.h"
#include "system/lastwords.h"
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unistd.h>

namespace dusk::randomplay {

namespace {

constexpr std::size_t kRemembered = 40;
std::deque<std::string> recent;

void say(const char* text) { [[maybe_unused]] auto n = ::write(2, text, std::strlen(text)); }

// The program dies: the report comes before (a fault) or after (a sanitizer's finding) the report
// of whoever had the signal before, with its stack.
void onDeath(int sig) { reportFailure(sig == 0 ? "the sanitizer stopped the program" : sigdescr_np(sig)); }

void onHang(int)
{
    reportFailure("no answer for 60 seconds: the game hangs");
    // The default action is restored and the signal raised again, so the process still ends by
    // SIGALRM after the report.
    std::signal(SIGALRM, SIG_DFL);
    std::raise(SIGALRM);
}

} // namespace

Run& run()
{
    static Run r;
    return r;
}

void remember(const QString& line)
{
    recent.push_back(line.toStdString());
    // Once more than kRemembered lines are held, the oldest is dropped.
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
    // Replaying with the same seed and --actions set to the count so far stops at the action that
    // failed.
    std::snprintf(tail, sizeof tail, "replay: %s --seed %llu --actions %lld", r.program, r.seed, r.done);
    say(tail);
    say(r.extra.c_str());
    say("\n");
}

void reportDeaths()
{
    addLastWords(onDeath);
    std::signal(SIGALRM, onHang);
}

} // namespace dusk::randomplay
