// How the bot chooses a move: greedy scores every legal swap by what it would do on the
// plain board (cascades, specials made, progress on the level's targets, blockers hit,
// items brought down); random takes any legal swap, as a casual player would.
#pragma once

#include "game/match/board_rules.h"

#include <array>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace bot {

enum class Policy { Greedy, Random };

const char* policyName(Policy p);
bool parsePolicy(const std::string& text, Policy& out);

// What the level still asks for: the remaining count of each target kind 1..22.
struct Goals {
    std::array<int, 23> remaining{};
};

using Swap = std::pair<rules::Pos, rules::Pos>;

// What one swap would do on the plain board, as far as the look-ahead can tell.
struct Outcome {
    int cleared = 0;
    int targetPieces = 0; // cleared pieces of a colour the targets ask for
    int cascades = 0;
    int specialsMade = 0;
    int specialsFired = 0;
    int blockersHit = 0;
    int itemsDown = 0;    // rows level items came down
    int itemsArrived = 0; // level items that reached the bottom row
    bool specialSwap = false;
};

// Plays the swap on a copy of the board and resolves the cascades it starts, using the
// pieces already waiting in the reservoir (nothing random is drawn).
Outcome simulate(const rules::Board& board, const Swap& swap, const Goals& goals);

// The greedy policy's value of an outcome for these goals.
double value(const Outcome& outcome, const Goals& goals);

// The chosen swap, or nothing when the board has no legal one.
std::optional<Swap> choose(const rules::Board& board, const Goals& goals, Policy policy,
                           std::mt19937& rng);

} // namespace bot
