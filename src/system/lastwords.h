#pragma once
// The program's last words: what it still does when it dies of a fault (SEGV, BUS, ILL, FPE, ABRT)
// or a sanitizer's report ends it, such as writing the end of a recording or saying which random
// game failed. One hook for the whole program: each part adds its words here instead of taking the
// signals for itself, so that the handlers installed before ours (a sanitizer's, with its report and
// stack) still run after them.
namespace dusk {

// Words run in a dying program, from a signal handler: they may only do what is safe there (write(2),
// no allocation, no locks). signal is the fatal signal, or 0 when a sanitizer's report ends the program.
using LastWords = void (*)(int signal);

// Adds words to say (the first call takes the fatal signals and the sanitizer's death callback) or
// takes them back. At most eight at once; each is said once, in the order added.
void addLastWords(LastWords words);
void removeLastWords(LastWords words);

// Says every word now, once for the whole program: for a program about to end at once for another
// reason (a second request to close while it closes).
void sayLastWords(int signal);

} // namespace dusk
