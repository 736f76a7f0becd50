// The one shared random source of the whole game: a 32-bit Mersenne Twister, seeded
// once from the system random device at first use, or from a fixed seed for tests and
// replays. Draws go through uniform integer distributions over closed ranges.
#pragma once

#include "platform/base/mersenne_twister.h"

#include <cstdint>
#include <random>

namespace engine {

MersenneTwister& randomEngine();
void seedRandom(std::uint32_t seed);
// Uniform integer in [lo, hi], both inclusive.
int randomInt(int lo, int hi);

} // namespace engine
