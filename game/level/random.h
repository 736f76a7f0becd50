// Where the level's random draws come from: refills, re-deals, the specials a colour
// bomb's rays make, the move bonus. A Mersenne Twister of its own for play on the model
// alone; the game can hand in the source its scene draws from.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace model {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [lo, hi], both inclusive.
    virtual int uniform(int lo, int hi) = 0;
    // The values in a random order (a re-deal).
    virtual void shuffle(std::vector<int>& values) = 0;
};

class OwnRandom : public RandomSource {
public:
    explicit OwnRandom(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    int uniform(int lo, int hi) override {
        if (hi < lo) {
            std::swap(lo, hi);
        }
        return std::uniform_int_distribution<int>(lo, hi)(engine_);
    }
    void shuffle(std::vector<int>& values) override {
        std::shuffle(values.begin(), values.end(), engine_);
    }

private:
    std::mt19937 engine_;
};

} // namespace model
