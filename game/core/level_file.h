// What one level file says, read into a plain value: the board's cell codes, the
// blocker codes, the target score, the moves, the board's offset and the target counts.
// A file that is not a well-formed level is refused whole, with one log line.
#pragma once

#include "game/core/constants.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

using CellCodeGrid = std::array<std::array<int, isles::kColumns>, isles::kRows>;

// Each member as the file gives it; a member the file leaves out stays empty.
struct LevelFile {
    // "a": the code of every cell, row 0 at the bottom, rows 8 and up the reservoir. A
    // tutorial board gives the colours of its visible rows here instead.
    std::optional<CellCodeGrid> cellCodes;
    // "b": blocker codes row by row from the bottom row, each row from the left; up to 8
    // rows of up to 8 codes, and a short row or grid names only the cells it reaches.
    std::vector<std::vector<int>> blockerRows;
    std::optional<int> targetScore; // "target"
    std::optional<int> moves;       // "move"
    std::optional<int> boardOffset; // "gap": the board's shift to the right, in half cells
    // "target_2": how many of each target kind to collect, from the first kind on (up to
    // 22; at most three of them not zero).
    std::vector<int> targetCounts;
};

// What a file is read as: a tutorial board's visible rows hold colours 0..5, and a file
// may leave the board out only when an earlier file's board is still there to play.
struct LevelFileRules {
    bool tutorial = false;
    bool earlierBoardToPlay = false;
    // A look over the whole level set: a file that is not a level is skipped unlogged.
    bool quiet = false;
};

// Reads the level file at `path` (resolved through the asset search paths). Nothing,
// with one log line naming the file and the problem (none when quiet), when the file is missing,
// unreadable, not valid JSON or not a well-formed level.
std::optional<LevelFile> readLevelFile(const std::string& path, LevelFileRules rules);
