// One bot game on the level model alone: the level file read as the game reads it, the
// policy's swaps played and resolved at once (no scene, no clock, no frames), and the
// level's own end check with its move bonus.
#pragma once

#include "bot/game_run.h"
#include "game/level/level.h"

namespace bot {

// What the level still asks for, as a policy sees it.
Goals goalsOf(const model::Level& level);

// Plays the game on the model. Its draws are the game's: the shared source is seeded
// with the game's seed, the level file is read (its starting colours drawn from it),
// and one more draw seeds the level's own source, as when the scene starts the level.
GameResult playOnModel(const GameSetup& setup);

// Replays a game played through the scene (with `setup.journal` kept) on the model
// alone: the scene's operations in the scene's order, and at each swap the same policy,
// drawing from the same source, choosing on the model's board. Same at every step, the
// same swaps chosen and the same end, or where the two parted.
model::ReplayResult replayOnModel(const GameSetup& setup, const model::Journal& journal,
                                  const GameResult& game);

} // namespace bot
