// The match lists every detection pass fills and match clearing consumes, and the
// per-level progress arrays (stars and best scores).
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

    static std::vector<CandyRun> candyhorizonatallist; // horizontal runs of three
    static std::vector<CandyRun> candyverticalList;    // vertical runs of three
    static std::vector<CandyRun> row_Eliminator;       // horizontal runs of exactly four
    static std::vector<CandyRun> column_Eliminator;    // vertical runs of exactly four
    static std::vector<CandyRun> ColorBombList;        // runs of five or more
    static std::vector<CandyRun> T_LCandyList;         // crossing T and L shapes
    static std::vector<engine::RefPtr<Candy>> specialCandyPositions; // crossing pieces

    static std::array<int, isles::kLevelCount> no_of_stars;
    static std::array<int, isles::kLevelCount> bestScores;
};
