// How the bot chooses a move: greedy scores every legal swap by what it would do on the
// plain board (cascades, specials made, progress on the level's targets, blockers hit,
// items brought down); random takes any legal swap, as a casual player would. The
// policies that play games out to their end (search, player) are in bot/search.h.
#pragma once

#include "game/level/rules.h"

#include <array>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace bot {

// Player is a player model between greedy and search; search plays the best-looking
// swaps out to the level's end (bot/search.h).
enum class Policy { Greedy, Random, Player, Search };

const char* policyName(Policy p);
bool parsePolicy(const std::string& text, Policy& out);

// What the level still asks for: the remaining count of each target kind 1..22, and the
// moves the player has left (a bot saving a colour bomb for a combination spends it
// when the level is nearly out of moves).
struct Goals {
    std::array<int, 23> remaining{};
    int movesLeft = 1000;
};

// The combination target (17..22) that swapping two cells with these specials books, or
// 0 when the pair is no combination (a plain piece, or a colour bomb with a plain piece).
int comboKind(int specialA, int specialB);

using Swap = std::pair<model::Pos, model::Pos>;

// What one swap would do on the plain board, as far as the look-ahead can tell.
struct Outcome {
    int cleared = 0;
    int targetPieces = 0; // cleared pieces of a colour the targets ask for
    int cascades = 0;
    int specialsMade = 0;
    int linesMade = 0;  // row and column eliminators made
    int shapesMade = 0; // T/L bombs made
    int bombsMade = 0;  // colour bombs made
    int specialsFired = 0;
    int wantedFired = 0; // fired specials an open combination target still needs
    int blockersHit = 0;
    int itemsDown = 0;    // rows level items came down
    int itemsArrived = 0; // level items that reached the bottom row
    bool specialSwap = false;
    int combo = 0;            // the combination kind the swap books (17..22), 0 none
    bool bombOnPlain = false; // a colour bomb spent on a plain piece
    int wantedPairs = 0;      // specials left side by side that make an open combination
    int nearPairs = 0;        // such specials two cells apart
};

// Plays the swap on a copy of the board and resolves the cascades it starts, using the
// pieces already waiting in the reservoir (nothing random is drawn).
Outcome simulate(const model::Board& board, const Swap& swap, const Goals& goals);

// The greedy policy's value of an outcome for these goals.
double value(const Outcome& outcome, const Goals& goals);

// The chosen swap, or nothing when the board has no legal one. Greedy or random (the
// other policies need the whole level: bot/search.h).
std::optional<Swap> choose(const model::Board& board, const Goals& goals, Policy policy,
                           std::mt19937& rng);

} // namespace bot
