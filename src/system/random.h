#pragma once
// The game's one random generator: reseeded from the clock before certain draws, drawing reals in
// [0, 1). A run can be pinned (every reseed uses a fixed seed and the number of reseeds so far) and
// given exact draws, which is how scripts and tests make the game reproducible.
#include <QList>
#include <cstdint>
#include <random>

namespace dusk {

class GameRandom {
public:
    GameRandom();

    void reseed();
    double draw();

    // Every later reseed seeds from this value and the number of reseeds made so far.
    void pinSeed(std::uint64_t seed);
    // The next draws return exactly these values, in order, before the generator is used again.
    void queueDraws(const QList<double>& values);
    int queuedDraws() const { return int(queued_.size()); }

private:
    std::mt19937_64 engine_;
    bool pinned_ = false;
    std::uint64_t pinnedSeed_ = 0;
    std::uint64_t reseeds_ = 0;
    QList<double> queued_;
};

} // namespace dusk
