// The game's generator draws exactly what it always drew: every scenario, recording and save
// depends on the numbers a pinned seed gives.
#include "system/random.h"
#include <gtest/gtest.h>
#include <random>

namespace dusk {
namespace {

// The draws of a generator seeded as the game always seeded it, by std::seed_seq.
std::vector<double> standardDraws(std::uint64_t seed, std::uint32_t reseeds, int n)
{
    std::seed_seq seq{std::uint32_t(seed), std::uint32_t(seed >> 32), reseeds};
    std::mt19937_64 engine(seq);
    std::vector<double> out;
    for (int k = 0; k < n; ++k) out.push_back(double(engine() >> 11) * 0x1.0p-53);
    return out;
}

TEST(GameRandom, APinnedSeedDrawsAsTheStandardSeedSequenceSeeds)
{
    for (std::uint64_t seed : {0ULL, 1ULL, 7ULL, 2024ULL, 0xFFFFFFFFULL, 0x123456789ABCDEFULL, ~0ULL}) {
        GameRandom random;
        random.pinSeed(seed);
        for (std::uint32_t reseeds = 1; reseeds <= 40; ++reseeds) {
            random.reseed();
            const std::vector<double> want = standardDraws(seed, reseeds, 5);
            for (int k = 0; k < 5; ++k) ASSERT_EQ(random.draw(), want[size_t(k)]) << "seed " << seed << ", reseed " << reseeds << ", draw " << k;
        }
    }
}

TEST(GameRandom, QueuedDrawsComeFirstThenTheGenerator)
{
    GameRandom random;
    random.pinSeed(3);
    random.reseed();
    random.queueDraws({0.25, 0.5});
    EXPECT_EQ(random.queuedDraws(), 2);
    EXPECT_EQ(random.draw(), 0.25);
    EXPECT_EQ(random.draw(), 0.5);
    EXPECT_EQ(random.draw(), standardDraws(3, 1, 1)[0]);
}

} // namespace
} // namespace dusk
