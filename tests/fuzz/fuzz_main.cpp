// libFuzzer's entry: scripts/fuzz-save.sh builds this with clang.
#include "save_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dusk::fuzzSave(data, size);
    return 0;
}
