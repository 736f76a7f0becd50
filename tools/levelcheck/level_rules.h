// The level checker's rules: what a shipped level file must be so that the game can
// load it and the player can finish it. Plain code on plain values (no engine), so the
// checker runs anywhere and every rule can be tried on a small inline level.
#pragma once

#include <string>
#include <vector>

namespace levelcheck {

// One broken rule: `rule` is a short fixed name ("shape", "codes", "targets",
// "reservoir", "items", "badges", "stones", "ice", "frozen", "tutorial",
// "first-move"), `detail` says where and what.
struct Problem {
    std::string rule;
    std::string detail;
};

// Deals the checker tries when it looks for a move on a random starting board.
inline constexpr int kDeals = 32;

// Every rule the level file text breaks when it is played as level `level` (1..4 are
// the hand-made tutorial boards). Empty when the level is sound. A file that is not a
// well-formed level reports only its shape or code problems: the board rules need a
// board to look at.
std::vector<Problem> checkLevelText(const std::string& text, int level);

// The level number a file name stands for: "37.json" (any folder) is 37; 0 when the
// name is not a number followed by ".json".
int levelNumberFromPath(const std::string& path);

} // namespace levelcheck
