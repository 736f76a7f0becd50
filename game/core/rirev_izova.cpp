// Storage of the per-level progress arrays.
#include "game/core/rirev_izova.h"

std::array<int, isles::kLevelCount> RirevIzova::no_of_stars{};
std::array<int, isles::kLevelCount> RirevIzova::bestScores{};
