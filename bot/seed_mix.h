// The splitmix64 finaliser the bot derives its seeds with: neighbouring inputs (one game
// after the next, one rollout after the next) get unrelated 32-bit seeds.
#pragma once

#include <cstdint>

namespace bot {

constexpr std::uint32_t seedMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x);
}

} // namespace bot
