// The process-wide Mersenne Twister and its uniform integer draws.
#include "platform/base/random.h"

#include <utility>

namespace engine {

namespace {

struct RandomState {
    MersenneTwister engine;
    bool seeded = false;
};

RandomState& state() {
    static RandomState s;
    return s;
}

} // namespace

MersenneTwister& randomEngine() {
    RandomState& s = state();
    if (!s.seeded) {
        std::random_device device;
        s.engine.seed(device());
        s.seeded = true;
    }
    return s.engine;
}

void seedRandom(std::uint32_t seed) {
    RandomState& s = state();
    s.engine.seed(seed);
    s.seeded = true;
}

int randomInt(int lo, int hi) {
    // A reversed range would be undefined for the distribution; draw from the same
    // closed range the caller meant.
    if (lo > hi) {
        std::swap(lo, hi);
    }
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(randomEngine());
}

} // namespace engine
