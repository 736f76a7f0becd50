// What a level brings that a player has to learn: each blocker and each kind of target
// a tutorial card teaches, told from what the level starts with (cell codes, blocker
// codes, target counts). The tutorial boards bring none.
#pragma once

#include "game/level/level.h"

#include <array>

namespace model {

enum class Mechanic : int {
    Ice,         // ice under pieces
    Stones,      // stones with hits left
    Frozen,      // a piece frozen in a block of ice
    Chained,     // a piece in chains
    Layered,     // layers over a piece
    Items,       // items to bring down to the bottom row
    Badges,      // badges riding on pieces, collected when cleared
    Combination, // a target asking for two specials swapped together
};
inline constexpr int kMechanicCount = 8;

constexpr int index(Mechanic m) {
    return static_cast<int>(m);
}

using MechanicSet = std::array<bool, kMechanicCount>;

// The mechanics a level started from `start` shows or asks for.
MechanicSet mechanicsOf(const LevelStart& start);

} // namespace model
