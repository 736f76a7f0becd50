// The level checker's rules: what a shipped level file must be so that the game can
// load it and the player can finish it. Plain code on plain values (no engine), so the
// checker runs anywhere and every rule can be tried on a small inline level.
#pragma once

#include <string>
#include <vector>

namespace levelcheck {

// One broken rule: `rule` is a short fixed name ("shape", "codes", "targets", "centre",
// "reservoir", "items", "extra-item", "badges", "stones", "ice", "frozen", "tutorial",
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

// A known exception: level `level` may break rule `rule`, for the reason `why` (the
// level's plan says why, or the level is still to be redone).
struct Allowance {
    int level = 0;
    std::string rule;
    std::string why;
};

// Reads an allow-list: one "LEVEL RULE WHY" per line (the reason is required), blank
// lines and lines starting with '#' skipped. False, with `error` naming the line, when
// a line is not of that form.
bool parseAllowances(const std::string& text, std::vector<Allowance>& out, std::string& error);

// The allowance that lets `level` break `rule`, or nullptr.
const Allowance* allowanceFor(const std::vector<Allowance>& allowed, int level,
                              const std::string& rule);

} // namespace levelcheck
