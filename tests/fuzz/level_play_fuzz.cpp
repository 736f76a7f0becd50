// Fuzzes a level played for a few moves: the input is a level file, then a line of
// swipes. The level is started as the level selection starts it, each swipe is made
// and the board is let settle, on the headless clock.
#include "fuzz_support.h"

#include "sim/level_harness.h"

#include <string>

namespace {

constexpr int kMostSwipes = 6;
constexpr double kSettleSeconds = 20;

} // namespace

// Input: the level file, a NUL byte, then three bytes per swipe (row, column, direction).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string level = input.substr(0, split);
    const std::string moves = split == std::string::npos ? "" : input.substr(split + 1);
    sim::LevelHarness& h = fuzz::sharedHarness();
    const int number = moves.empty() ? 7 : 1 + static_cast<unsigned char>(moves[0]) % 12;
    if (h.startLevelJson(level, number)) {
        for (std::size_t i = 1; i + 2 < moves.size() && i / 3 < kMostSwipes; i += 3) {
            const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(moves[k]); };
            h.swipe(byte(i) % 8, byte(i + 1) % 8, static_cast<sim::Direction>(byte(i + 2) % 4));
            if (!h.settle(kSettleSeconds)) {
                break;
            }
        }
    }
    h.takeEvents();
    return 0;
}
