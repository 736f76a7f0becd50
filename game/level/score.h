// The arithmetic of the score: points per cleared piece, the progress percentage
// against the target score, and which star (if any) a score step earns. Pure
// functions, so the rules can be checked without a board.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace model {

inline constexpr int kPointsPerPiece = 70;
inline constexpr int kProgressScale = 50; // the bar is full at twice the target score
// Progress at which star 1, 2 and 3 light up (score = 1, 1.26 and 1.68 x target).
inline constexpr std::array<int, 3> kStarThresholds{50, 63, 84};
inline constexpr int kStarCount = 3;

// Points for one cleared piece: 70 while a player swap is being resolved, 70 plus the
// cascade bonus otherwise.
constexpr int piecePoints(bool swapMade, int cascadeBonus) {
    return swapMade ? kPointsPerPiece : kPointsPerPiece + cascadeBonus;
}

// score x 50 / target, truncated toward zero; 0 when the target is 0. The product is
// taken in 64 bits so a huge score cannot overflow, and the quotient is clamped to
// the int range (it only ever goes past it for scores no level can reach).
constexpr int progressFor(int score, int target) {
    if (target == 0) {
        return 0;
    }
    const std::int64_t p = std::int64_t{score} * kProgressScale / target;
    if (p > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (p < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(p);
}

// The star (1..3) one score step earns at progress p, or 0: at most one per step, the
// highest pending one whose threshold p has reached, looked at in the order 3, 2, 1.
constexpr int starToEarn(int p, const std::array<bool, kStarCount>& pending) {
    for (int n = kStarCount; n >= 1; --n) {
        if (p >= kStarThresholds[n - 1] && pending[n - 1]) {
            return n;
        }
    }
    return 0;
}

// Points for a special made without a match (a colour-bomb ray's conversion, the move
// bonus).
inline constexpr int kPointsPerGivenSpecial = 800;
// What a piece cleared outside a player swap adds to its 70.
inline constexpr int kCascadeBonus = 50;

} // namespace model
