// Storage of the shared match lists and the per-level progress arrays.
#include "game/core/rirev_izova.h"

std::vector<CandyRun> RirevIzova::candyhorizonatallist;
std::vector<CandyRun> RirevIzova::candyverticalList;
std::vector<CandyRun> RirevIzova::row_Eliminator;
std::vector<CandyRun> RirevIzova::column_Eliminator;
std::vector<CandyRun> RirevIzova::ColorBombList;
std::vector<CandyRun> RirevIzova::T_LCandyList;
std::vector<engine::RefPtr<Candy>> RirevIzova::specialCandyPositions;

std::array<int, isles::kLevelCount> RirevIzova::no_of_stars{};
std::array<int, isles::kLevelCount> RirevIzova::bestScores{};
