// What a level file may hold: the ranges the level reader refuses to go beyond, shared
// with the level checker so a shipped file and the game agree on one set of bounds.
#pragma once

namespace isles {

inline constexpr int kHighestCellCode = 8;     // 6..8 start with a level item
inline constexpr int kHighestBlockerCode = 30; // 1..29 stone hits, 30 a collect badge

// What a level may ask for. The game lives with these: the move bonus queues one action
// per move left, scores are summed in int, negative moves never run out and a negative
// target is met before the first swipe. No moves at all is a level that ends at the
// first check, which the game handles.
inline constexpr int kFewestMoves = 0;
inline constexpr int kMostMoves = 999;
inline constexpr int kHighestTarget = 100'000'000;
inline constexpr int kMostPiecesPerTarget = 9'999;

} // namespace isles
