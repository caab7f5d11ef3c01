/*
 * Hands out numbers from 0 up to below 1: queued values first, in order, then the engine's. Each
 * reseed seeds from the clock or, after pinSeed, from the pinned seed and the reseed count, so a
 * pinned run repeats.
 */
#include "random.h"
#include <chrono>

namespace dusk {

GameRandom::GameRandom() { reseed(); }

void GameRandom::reseed()
{
    ++reseeds_;
    if (pinned_) {
        std::seed_seq seq{std::uint32_t(pinnedSeed_), std::uint32_t(pinnedSeed_ >> 32), std::uint32_t(reseeds_)};
        engine_.seed(seq);
    } else {
        const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        std::seed_seq seq{std::uint32_t(now), std::uint32_t(std::uint64_t(now) >> 32), std::uint32_t(reseeds_)};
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
    // The first reseed after pinning therefore seeds with count 1.
    reseeds_ = 0;
}

void GameRandom::queueDraws(const QList<double>& values) { queued_ += values; }

} // namespace dusk
