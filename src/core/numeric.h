#pragma once
// Numbers as the game keeps them: most fields are 16-bit signed, experience and gold 32-bit.
// Arithmetic is done in int and stored back through these helpers, so every result matches the
// original program's and nothing relies on undefined overflow.
#include <cmath>
#include <cstdint>

namespace dusk {

// Wraps a result to 16 bits, two's complement (40000 becomes -25536).
constexpr std::int16_t wrap16(long long v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

// Wraps a result to 32 bits, two's complement.
constexpr std::int32_t wrap32(long long v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(v) & 0xFFFFFFFFu));
}

// Rounds half to even (2.5 becomes 2, 3.5 becomes 4), as the game rounds reals to integers.
inline long long roundHalfEven(double v)
{
    return static_cast<long long>(std::nearbyint(v)); // the default rounding mode is to nearest, ties to even
}

// A draw of 1 to n from a real r in [0, 1).
constexpr int drawOneTo(double r, int n) { return static_cast<int>(r * n) + 1; }

} // namespace dusk
