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

// Rollouts per searched move. At 16 a search game of a 30-move level costs some
// 100-300 ms of CPU on the model: 192 levels x 200 games of the three policies fit in
// under half an hour on 8 cores.
inline constexpr int kDefaultBudget = 16;
// The player model's default strength: it thinks ahead on half its moves.
inline constexpr double kDefaultStrength = 0.5;

struct SearchSettings {
    // Rollouts per move, shared among the candidate swaps (at least one each).
    int budget = kDefaultBudget;
    // The player model's strength, 0 to 1: the chance that a move is searched rather
    // than greedy. 0 plays as the greedy bot, 1 as the search bot; 0.25 a player who
    // sees the board's best move and now and then looks further, 0.75 one who plans most
    // moves.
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
