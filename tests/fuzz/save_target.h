#pragma once
// The save reader's fuzz entry point, shared by the libFuzzer build (scripts/fuzz-save.sh) and the
// corpus replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dusk {

// Reads the bytes as a save file and checks the reader's promise: a file either loads whole, and
// then may be saved and loads again to the same character, or is refused whole, naming a line from 1 to
// 70 and what is wrong with it, with the character and the town left as they were. A broken
// promise aborts. Returns a one-line description of the outcome.
std::string fuzzSave(const std::uint8_t* data, std::size_t size);

} // namespace dusk
