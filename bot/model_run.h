// One bot game on the level model alone: the level file read as the game reads it, the
// policy's swaps played and resolved at once (no scene, no clock, no frames), and the
// level's own end check with its move bonus.
#pragma once

#include "bot/game_run.h"
#include "game/level/level.h"

namespace bot {

// What the level still asks for, as a policy sees it.
Goals goalsOf(const model::Level& level);

// The seed a level draws its refills from, given the game's seed: the shared source
// seeded with the game's seed, the level file read (its starting colours drawn), then
// one draw.
GameResult playOnModel(const GameSetup& setup);

} // namespace bot
