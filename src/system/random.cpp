#include "random.h"
#include <array>
#include <chrono>

namespace dusk {

namespace {

// The seed sequence of three words, as std::seed_seq{a, b, c} gives it, word for word, but worked
// out without the general algorithm's divisions: the game reseeds before most of its draws, and a
// headless game spent a quarter of its time in std::seed_seq::generate.
struct ThreeWordSeed {
    using result_type = std::uint32_t;
    std::array<std::uint32_t, 3> v;

    template <typename It>
    void generate(It begin, It end) const
    {
        const std::size_t n = std::size_t(end - begin);
        if (n != kWords) {
            std::seed_seq general{v[0], v[1], v[2]};
            general.generate(begin, end);
            return;
        }
        std::array<std::uint32_t, kWords> b;
        b.fill(0x8b8b8b8bu);
        constexpr std::size_t t = 11, p = (kWords - t) / 2, q = p + t, s = 3;
        const auto mix = [](std::uint32_t x) { return x ^ (x >> 27); };
        std::size_t i = 0, ip = p, iq = q, im = kWords - 1; // k, k + p, k + q and k - 1, each modulo n
        const auto step = [&] {
            im = i;
            if (++i == kWords) i = 0;
            if (++ip == kWords) ip = 0;
            if (++iq == kWords) iq = 0;
        };
        for (std::size_t k = 0; k < kWords; ++k, step()) {
            const std::uint32_t r1 = 1664525u * mix(b[i] ^ b[ip] ^ b[im]);
            const std::uint32_t r2 = r1 + std::uint32_t(k == 0 ? s : k <= s ? i + v[k - 1] : i);
            b[ip] += r1;
            b[iq] += r2;
            b[i] = r2;
        }
        for (std::size_t k = 0; k < kWords; ++k, step()) {
            const std::uint32_t r3 = 1566083941u * mix(b[i] + b[ip] + b[im]);
            const std::uint32_t r4 = r3 - std::uint32_t(i);
            b[ip] ^= r3;
            b[iq] ^= r4;
            b[i] = r4;
        }
        std::copy(b.begin(), b.end(), begin);
    }

    // what the 64-bit Mersenne twister asks of a seed sequence: two words for each of its 312
    static constexpr std::size_t kWords = 624;
};

} // namespace

GameRandom::GameRandom() { reseed(); }

void GameRandom::reseed()
{
    ++reseeds_;
    if (pinned_) {
        ThreeWordSeed seq{{std::uint32_t(pinnedSeed_), std::uint32_t(pinnedSeed_ >> 32), std::uint32_t(reseeds_)}};
        engine_.seed(seq);
    } else {
        const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        ThreeWordSeed seq{{std::uint32_t(now), std::uint32_t(std::uint64_t(now) >> 32), std::uint32_t(reseeds_)}};
        engine_.seed(seq);
    }
}

double GameRandom::draw()
{
    if (!queued_.isEmpty()) return queued_.takeFirst();
    return double(engine_() >> 11) * 0x1.0p-53; // 53 random bits: always below 1
}

void GameRandom::pinSeed(std::uint64_t seed)
{
    pinned_ = true;
    pinnedSeed_ = seed;
    reseeds_ = 0;
}

void GameRandom::queueDraws(const QList<double>& values) { queued_ += values; }

} // namespace dusk
