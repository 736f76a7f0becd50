// One bot game: boots a headless harness, starts the level file through the real game
// path, plays the policy's moves by swipes until the win or fail panel, and reports how
// it went. Game state is process-wide, so one process plays one game at a time.
#pragma once

#include "bot/policy.h"
#include "bot/search.h"
#include "game/level/journal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bot {

struct GameSetup {
    std::string levelFile; // the level file to play
    int level = 1;         // played as this level number
    Policy policy = Policy::Greedy;
    SearchSettings search;         // the search and player policies' budget and strength
    std::uint32_t seed = 1;        // the game's shared random source and the policy's
    double maxGameSeconds = 600.0; // a game that runs longer has hung
    bool draw = false;             // run the draw path (only to count what is drawn)
    bool keepBoards = false;       // keep the board each swap was chosen on
    // When given, every operation the scene asks of the level from the level's start on
    // goes into it (for replaying the game on the model alone).
    model::Journal* journal = nullptr;
};

struct GameResult {
    bool loaded = false;
    bool hung = false;
    bool won = false;
    int movesLeft = 0; // when the level stopped being played
    int score = 0;     // at the win or fail panel (the move bonus included)
    int stars = 0;
    int movesPlayed = 0;
    double gameSeconds = 0.0; // game clock from the level's start to its panel
    double cpuSeconds = 0.0;  // this process's CPU time for the game, level start included
    std::string problem;      // why it did not load or where it hung
    // The swaps played, in order, and everything of the level the game ended with (for
    // comparing the game with the model).
    std::vector<Swap> swaps;
    model::LevelState finalState{};
    std::vector<model::Board> boards; // with keepBoards: the board of each choice
};

// The seed of game `index` of a level for a policy: the same inputs give the same seed.
std::uint32_t gameSeed(std::uint32_t seed, int level, Policy policy, int index);

GameResult playGame(const GameSetup& setup);

} // namespace bot
