// The 32-bit Mersenne Twister behind the shared random source: the very sequence of
// std::mt19937 (same seeding, same draws, same results through the standard
// distributions), with its state kept in 32-bit words that the compiler regenerates
// several at a time. Headless runs skip tens of thousands of draws a game for the
// particles they count, and the standard engine's regeneration was most of that cost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class MersenneTwister {
public:
    // The standard engine's result type, so distributions take the same paths.
    using result_type = std::uint_fast32_t;
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    explicit MersenneTwister(std::uint32_t value = kDefaultSeed) { seed(value); }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }

    void seed(std::uint32_t value) {
        state_[0] = value;
        for (std::uint32_t i = 1; i < kWords; ++i) {
            state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
        }
        next_ = kWords;
    }

    result_type operator()() {
        if (next_ >= kWords) {
            regenerate();
        }
        std::uint32_t y = state_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    // Moves on by `count` draws without tempering them.
    void discard(unsigned long long count) {
        while (count > kWords - next_) {
            count -= kWords - next_;
            regenerate();
        }
        next_ += std::size_t(count);
    }

private:
    static constexpr std::size_t kWords = 624;
    static constexpr std::size_t kShift = 397;

    static std::uint32_t twist(std::uint32_t word, std::uint32_t nextWord, std::uint32_t far) {
        const std::uint32_t y = (word & 0x80000000u) | (nextWord & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
    }

    void regenerate() {
        std::uint32_t* s = state_.data();
        std::size_t i = 0;
        for (; i < kWords - kShift; ++i) {
            s[i] = twist(s[i], s[i + 1], s[i + kShift]);
        }
        for (; i < kWords - 1; ++i) {
            s[i] = twist(s[i], s[i + 1], s[i + kShift - kWords]);
        }
        s[kWords - 1] = twist(s[kWords - 1], s[0], s[kShift - 1]);
        next_ = 0;
    }

    std::array<std::uint32_t, kWords> state_{};
    std::size_t next_ = kWords;
};

} // namespace engine
