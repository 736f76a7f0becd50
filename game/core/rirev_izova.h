// The per-level progress arrays (stars and best scores); the match lists are the
// level's now (model::Level::lastMatches).
#pragma once

#include "game/core/candy.h"
#include "game/core/constants.h"

#include <array>
#include <vector>

// An ordered run of pieces (plain references to the board's records).
using CandyRun = std::vector<Candy*>;

class RirevIzova {
public:
    RirevIzova() = delete;

    static std::array<int, isles::kLevelCount> no_of_stars;
    static std::array<int, isles::kLevelCount> bestScores;
};
