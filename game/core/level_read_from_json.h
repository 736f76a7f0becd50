// The level state: what one level file says (starting colours and cell codes, target
// score, moves, board offset, collection targets), read into static members. A file
// that is not a well-formed level is rejected as a whole: nothing changes.
#pragma once

#include "game/core/constants.h"
#include "game/level/level.h"

#include <array>
#include <string>
#include <vector>

class Tiles;

class LevelReadFromJson {
public:
    LevelReadFromJson() = delete;

    // Reads and applies the level file at `path` (resolved through the asset search
    // paths). Returns false, with one log line naming the file and the problem, when
    // the file is missing, unreadable, not valid JSON or not a well-formed level; then
    // no level state changes.
    static bool read_Json(const std::string& path);
    // Draws a colour for one cell with the no-three-in-a-line rule of the reader.
    static int createIntialArray(int row, int column);

    // The tile records made by the last applied file that no level has taken yet. The
    // GameScene built for the level takes them (and releases them when it ends);
    // records nobody took are released by the next file that supplies a board, or here.
    static std::vector<Tiles*> adoptTiles();
    // What the last applied file starts a level with, as the level model takes it (level
    // `number`'s rules); the cell codes are those of the tile records it made.
    static model::LevelStart levelStart(int number);
    static void releaseUnadoptedTiles();

    static std::array<std::array<int, isles::kColumns>, isles::kRows> level_Array;
    static int target;
    static int moves;
    static int drawing_Gap;
    static std::array<int, isles::kTargetKinds> target_Values;
    // The blocker codes of the visible board ("b"): what the next level starts with.
    static std::array<std::array<int, isles::kColumns>, isles::kVisibleRows> blockers;

private:
    static std::vector<Tiles*> unadoptedTiles_;
};
