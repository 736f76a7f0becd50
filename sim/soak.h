// The soak: random legal swipes over the shipped levels, each level played from a fresh
// harness through the scenario runner's own commands, with the board's invariants
// checked after every settle. A break comes with the isles-sim script that replays it.
#pragma once

#include "sim/level_harness.h"
#include "sim/soak_checks.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

struct SoakBreak {
    std::string what;   // the broken invariant, the seed, level and swipe
    std::string script; // isles-sim lines that replay it, ending with "dump"
};

struct SoakOptions {
    int swipes = 20000; // in all, shared out evenly over the seeds
    std::vector<std::uint32_t> seeds{11, 23, 37, 53};
    std::vector<int> levels; // empty: every shipped level
    // Extra check after every settle (tests); "" when the board is sound.
    std::function<std::string()> extraCheck;
    // A line per level start that ends a thousand swipes, and per seed, when set.
    std::ostream* progress = nullptr;
    // Called with each break as it is found (a long run shows them before its end).
    std::function<void(const SoakBreak&)> onBreak;
};

struct SoakReport {
    int swipes = 0;
    int settlesChecked = 0;
    int levelStarts = 0;
    int wins = 0;
    int moveBonuses = 0; // won levels that reached their move bonus
    int winPanels = 0;
    std::vector<SoakBreak> breaks;
};

SoakReport runSoak(const SoakOptions& options);

} // namespace sim
