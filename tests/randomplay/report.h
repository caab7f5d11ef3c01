#pragma once
// What the random players say when something goes wrong: the failure, the seed, the last actions
// in the script mode's words and the command that plays the same again. Written with write(2)
// alone, so that it also serves from a signal handler or a sanitizer's last words.
#include <QString>
#include <string>

namespace dusk::randomplay {

struct Run {
    const char* program = "dusk-randomplay"; // for the replay line
    unsigned long long seed = 0;
    std::string extra;                        // further options of the replay line
    long long done = 0;                       // actions so far
};
Run& run();

// the most actions either player may be asked to take
constexpr unsigned long long kMostActions = 1'000'000'000'000;

// Notes an action (or a dialog's answer) for the report.
void remember(const QString& line);

// Prints the failure, the seed, the last actions and how to play them again.
void reportFailure(const char* what);

// Fatal signals, a watchdog alarm (SIGALRM: the game hangs) and the sanitizers' end report the
// failure before the program goes; a sanitizer's own report, with its stack, is still given.
void reportDeaths();

} // namespace dusk::randomplay
