// A random player that crashes on purpose, to check what a crash leaves: the random play's report
// (seed, last actions, the line that plays it again) and, under a sanitizer, the sanitizer's own
// report with its stack.
//   dusk-randomplay-crash fault|heap|abort
#include "report.h"
#include <cstdlib>
#include <cstring>

namespace {

// past the undefined-behaviour checks, which would stop the program before the fault itself
__attribute__((noinline, no_sanitize("undefined"))) void faultOnPurpose(volatile int* nowhere) { *nowhere = 1; }

// the compiler sees the fault this is here to make
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
[[gnu::noinline]] int useAfterFreeOnPurpose()
{
    auto* numbers = new int[4]{1, 2, 3, 4};
    delete[] numbers;
    return static_cast<volatile int*>(numbers)[2];
}
#pragma GCC diagnostic pop

} // namespace

int main(int argc, char** argv)
{
    using namespace dusk::randomplay;
    run().seed = 77;
    run().done = 3;
    remember(QStringLiteral("click cselect.Command2"));
    remember(QStringLiteral("click cselect.Create"));
    reportDeaths();
    const char* how = argc > 1 ? argv[1] : "";
    if (std::strcmp(how, "fault") == 0) faultOnPurpose(nullptr);
    if (std::strcmp(how, "heap") == 0) return useAfterFreeOnPurpose();
    if (std::strcmp(how, "abort") == 0) std::abort();
    return 2;
}
