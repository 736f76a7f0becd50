// The bot that plays ahead, and the player model: the search policy plays the few swaps
// the greedy look-ahead likes best on copies of the level and plays each game out to its
// end with fresh random refills; the player thinks ahead like that on some of its moves
// and plays the greedy move on the others.
#pragma once

#include "bot/policy.h"
#include "game/level/level.h"

#include <cstdint>
#include <optional>
#include <random>

namespace bot {

// Rollouts per searched move. At 16 a search game costs about 190 ms of CPU on the model
// over the 192 levels (60 ms a game on island 1, 130 on island 2, 190 on island 3, 390
// on island 4): 192 levels x 200 games of greedy, player and search take some 9,000 CPU
// seconds, under half an hour on 8 cores.
inline constexpr int kDefaultBudget = 16;
// The player model's default strength: it thinks ahead on a quarter of its moves, which
// puts it a little past halfway from the greedy to the search bot on hard levels.
inline constexpr double kDefaultStrength = 0.25;

struct SearchSettings {
    // Rollouts per move, shared among the candidate swaps (at least one each).
    int budget = kDefaultBudget;
    // The player model's strength, 0 to 1: the chance that a move is searched rather
    // than greedy. 0 plays as the greedy bot (a player who takes the move that looks best
    // on the board now), 1 as the search bot (one who tries the few best-looking moves
    // in their head to the end of the level, with the refills unknown); 0.25 a player who
    // looks further on one move in four, 0.5 on every other move. The win rate rises
    // with it, fastest at first: on the hard levels 0.25 wins some 60 % of the
    // way from greedy to search, 0.75 about as much as search.
    double strength = kDefaultStrength;
};

// The swap the policy chooses for the level as it stands (a still board, the level not
// over), or nothing when the board has no legal swap. Greedy and random choose on the
// board alone, as `choose` does; search and player play on copies of the level, each
// rollout reseeded from a draw of `rng`, so the choice follows from the game's seed.
std::optional<Swap> chooseOnLevel(const model::Level& level, Policy policy,
                                  const SearchSettings& settings, std::mt19937& rng);

// What one rollout of `swap` came to, from the level as it stands: above 1 for a win
// (more the more moves are left), below 1 for a loss (the share of the score and target
// counts still open that the game got done). The refills are drawn from `seed`.
double rollout(const model::Level& level, const Swap& swap, std::uint32_t seed);

} // namespace bot
