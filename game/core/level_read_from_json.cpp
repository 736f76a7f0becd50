// Reading a level file into the level state. The whole file is checked first and
// applied only when it is a well-formed level, so a broken file never leaves a level
// half loaded; every rejection is one log line naming the file and the problem.
#include "game/core/level_read_from_json.h"

#include "game/core/game_scene.h"
#include "game/core/level_bounds.h"
#include "game/core/tiles.h"
#include "platform/assets/file_utils.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdint>

// The colours of the last board read. read_Json first puts the file's code in a cell and
// overwrites it where a colour is drawn, so for those cells the code survives only in the tile.
// Like the statics below, it keeps its value from one file to the next until a file replaces it.
std::array<std::array<int, isles::kColumns>, isles::kRows> LevelReadFromJson::level_Array{};
int LevelReadFromJson::target = 0;
int LevelReadFromJson::moves = 0;
int LevelReadFromJson::drawing_Gap = 0;
std::array<int, isles::kTargetKinds> LevelReadFromJson::target_Values{};
std::array<std::array<int, isles::kColumns>, isles::kVisibleRows> LevelReadFromJson::blockers{};
// Holds the reference each tile was created with until adoptTiles hands it over or
// releaseUnadoptedTiles drops it. Its size also tells read_Json whether a file without "a" still
// has a board to play.
std::vector<Tiles*> LevelReadFromJson::unadoptedTiles_;

namespace {

using rapidjson::Value;

constexpr int kFirstRandomLevel = 5; // levels 1..4 are hand-made tutorial boards
using isles::kFewestMoves;
using isles::kHighestBlockerCode;
using isles::kHighestCellCode;
using isles::kHighestTarget;
using isles::kMostMoves;
using isles::kMostPiecesPerTarget;

// "" when the integer member `key` (if present) lies in lo..hi.
std::string checkBounds(const Value& doc, const char* key, int lo, int hi) {
    if (!doc.HasMember(key)) {
        return "";
    }
    const int v = doc[key].GetInt();
    if (v >= lo && v <= hi) {
        return "";
    }
    return std::string("\"") + key + "\" is " + std::to_string(v) + ", outside " +
           std::to_string(lo) + ".." + std::to_string(hi);
}

// "" when `v` is an array of exactly / at most `size` entries of 32-bit integers.
std::string checkIntRow(const Value& v, rapidjson::SizeType size, bool exact, int lo, int hi) {
    if (!v.IsArray()) {
        return "is not an array";
    }
    if (exact ? v.Size() != size : v.Size() > size) {
        return (exact ? "does not have " : "has more than ") + std::to_string(size) + " values";
    }
    for (const Value& x : v.GetArray()) {
        if (!x.IsInt()) {
            return "holds a value that is not a 32-bit integer";
        }
        if (x.GetInt() < lo || x.GetInt() > hi) {
            return "holds the value " + std::to_string(x.GetInt()) + " outside " +
                   std::to_string(lo) + ".." + std::to_string(hi);
        }
    }
    return "";
}

// Runs checkIntRow row by row until one fails and puts that row's index, counted from 0, before
// the problem. Rows with an index below tutorialRows get the limits 0..tutorialHi instead of
// lo..hi; passing 0 turns that off.
std::string checkGrid(const Value& v, rapidjson::SizeType rows, bool exact, int lo, int hi,
                      int tutorialRows, int tutorialHi) {
    if (!v.IsArray()) {
        return "is not an array";
    }
    if (exact ? v.Size() != rows : v.Size() > rows) {
        return (exact ? "does not have " : "has more than ") + std::to_string(rows) + " rows";
    }
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
        const int rowHi = static_cast<int>(i) < tutorialRows ? tutorialHi : hi;
        const int rowLo = static_cast<int>(i) < tutorialRows ? 0 : lo;
        const std::string problem = checkIntRow(v[i], isles::kColumns, exact, rowLo, rowHi);
        if (!problem.empty()) {
            return "row " + std::to_string(i) + " " + problem;
        }
    }
    return "";
}

// The whole-file check: "" when the document is a level this game can play.
std::string checkLevel(const Value& doc, bool tutorial, bool boardAvailable) {
    if (!doc.IsObject()) {
        return "the top level is not an object";
    }
    // Types come first because the bounds checks below read "move" and "target" as ints. A missing
    // member is fine: read_Json leaves the matching static alone.
    for (const char* key : {"target", "gap", "move"}) {
        if (doc.HasMember(key) && !doc[key].IsInt()) {
            return std::string("\"") + key + "\" is not a 32-bit integer";
        }
    }
    for (const std::string& problem : {checkBounds(doc, "move", kFewestMoves, kMostMoves),
                                       checkBounds(doc, "target", 0, kHighestTarget)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    // A board must be complete in both dimensions. Outside the tutorial rows the lower limit is
    // INT32_MIN, so negative codes pass.
    if (doc.HasMember("a")) {
        // Tutorial boards give colours 0..5 in the visible rows.
        const std::string problem =
            checkGrid(doc["a"], isles::kRows, true, INT32_MIN, kHighestCellCode,
                      tutorial ? isles::kVisibleRows : 0, 5);
        if (!problem.empty()) {
            return "\"a\" " + problem;
        }
    } else if (!boardAvailable) {
        return "there is no board \"a\"";
    }
    if (doc.HasMember("b")) {
        const std::string problem =
            checkGrid(doc["b"], isles::kVisibleRows, false, 0, kHighestBlockerCode, 0, 0);
        if (!problem.empty()) {
            return "\"b\" " + problem;
        }
    }
    if (doc.HasMember("target_2")) {
        const Value& t = doc["target_2"];
        const std::string problem =
            checkIntRow(t, isles::kTargetKinds, false, 0, kMostPiecesPerTarget);
        if (!problem.empty()) {
            return "\"target_2\" " + problem;
        }
        // Counts the entries other than zero, however large they are: [9, 0, 1] asks for two
        // targets.
        const auto used =
            std::count_if(t.Begin(), t.End(), [](const Value& x) { return x.GetInt() != 0; });
        if (used > isles::kTargetSlots) {
            return "\"target_2\" asks for " + std::to_string(used) + " targets (at most " +
                   std::to_string(isles::kTargetSlots) + ")";
        }
    }
    return "";
}

// The starting colours are drawn from the shared random source (the runner's and the
// bot's seed decides them).
class SharedRandom : public model::RandomSource {
public:
    int uniform(int lo, int hi) override { return engine::randomInt(lo, hi); }
    void shuffle(std::vector<int>& values) override {
        std::shuffle(values.begin(), values.end(), engine::randomEngine());
    }
};

// Draws against the current level_Array and returns the colour without storing it. SharedRandom
// has no state of its own, so a new one per call still continues the same shared sequence.
int drawColour(int row, int column) {
    SharedRandom random;
    return model::dealStartColour(LevelReadFromJson::level_Array, row, column, random);
}

void reject(const std::string& path, const std::string& problem) {
    engine::log("Level file \"" + path + "\": " + problem + "; the level is not loaded");
}

} // namespace

// Colours come from level_Array but kinds from the tiles in GameScene::tile_Array, so call it
// while the tiles made by the last file are still in place. A cell without a tile gives kind 0.
model::LevelStart LevelReadFromJson::levelStart(int number) {
    model::LevelStart start;
    start.number = number;
    start.colours = level_Array;
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Tiles* tile = GameScene::tile_Array[r][c];
            start.kinds[r][c] = tile != nullptr ? tile->kind : 0;
        }
    }
    start.blockers = blockers;
    start.moves = moves;
    start.targetScore = target;
    start.counts = target_Values;
    return start;
}

// A cell off the board gets 1 without using up a random draw. For a cell on it the colour is only
// returned; level_Array stays as it was.
int LevelReadFromJson::createIntialArray(int row, int column) {
    if (row < 0 || row >= isles::kRows || column < 0 || column >= isles::kColumns) {
        return 1;
    }
    return drawColour(row, column);
}

// The swap empties the list, so the caller takes over the references and a second call returns
// nothing. From then on read_Json refuses a file without "a" until another file supplies a board.
std::vector<Tiles*> LevelReadFromJson::adoptTiles() {
    std::vector<Tiles*> taken;
    taken.swap(unadoptedTiles_);
    return taken;
}

void LevelReadFromJson::releaseUnadoptedTiles() {
    for (Tiles* tile : unadoptedTiles_) {
        // The board's pointers are cleared before the release, which may free the tile. Matching
        // by pointer leaves alone a cell that now holds another tile. The cast is needed because
        // std::replace takes both values as one type.
        for (auto& row : GameScene::tile_Array) {
            std::replace(row.begin(), row.end(), tile, static_cast<Tiles*>(nullptr));
        }
        tile->release();
    }
    unadoptedTiles_.clear();
}

bool LevelReadFromJson::read_Json(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        reject(path, "the file does not exist");
        return false;
    }
    const std::optional<std::string> text = files->getStringFromFile(full);
    if (!text) {
        reject(path, "the file cannot be read");
        return false;
    }
    rapidjson::Document doc;
    // Iterative: a file of deeply nested brackets is a syntax error, not a stack overflow.
    doc.Parse<rapidjson::kParseIterativeFlag>(text->c_str(), text->size());
    if (doc.HasParseError()) {
        reject(path, std::string("JSON syntax error at offset ") +
                         std::to_string(doc.GetErrorOffset()) + ": " +
                         rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    // GameScene::currentLevelNumber must already be the level being loaded: 4 takes the visible
    // rows as colours, 5 has them drawn.
    const bool tutorial = GameScene::currentLevelNumber < kFirstRandomLevel;
    // The list is filled with a whole board and emptied in one go, so a full count means that no
    // level has taken the last board yet.
    const bool boardAvailable = unadoptedTiles_.size() == isles::kRows * isles::kColumns;
    const std::string problem = checkLevel(doc, tutorial, boardAvailable);
    if (!problem.empty()) {
        reject(path, problem);
        return false;
    }

    // Nothing below can reject the file any more, which is what keeps a refused file from changing
    // the level state. A member the file lacks keeps its earlier value.
    if (doc.HasMember("target")) {
        target = doc["target"].GetInt();
    }
    if (doc.HasMember("gap")) {
        drawing_Gap = doc["gap"].GetInt();
    }
    if (doc.HasMember("move")) {
        moves = doc["move"].GetInt();
    }
    if (doc.HasMember("a")) {
        // Has to run before the new tiles are made: it releases everything in the list, which
        // would otherwise include the new board.
        releaseUnadoptedTiles();
        const Value& a = doc["a"];
        for (int i = 0; i < isles::kRows; ++i) {
            for (int j = 0; j < isles::kColumns; ++j) {
                const int v =
                    a[static_cast<rapidjson::SizeType>(i)][static_cast<rapidjson::SizeType>(j)]
                        .GetInt();
                level_Array[i][j] = v;
                auto* tile = new Tiles(v, i, j);
                GameScene::tile_Array[i][j] = tile;
                unadoptedTiles_.push_back(tile);
                // A 3 in row 0 of level 2 stays colour 3; in level 5 the tile is still made with
                // the 3, but level_Array gets a drawn colour. Code 0 is never drawn over. The
                // order, upward and left to right, matters because cells further on still hold the
                // previous board's colours during the draw.
                if (v != 0 && (!tutorial || i >= isles::kVisibleRows)) {
                    level_Array[i][j] = drawColour(i, j);
                }
            }
        }
    }
    if (doc.HasMember("target_2")) {
        const Value& t = doc["target_2"];
        // Writes only as far as the list reaches: [4, 0] sets the first two kinds and leaves the
        // others as they were.
        for (rapidjson::SizeType k = 0; k < t.Size(); ++k) {
            target_Values[k] = t[k].GetInt();
        }
    }
    if (doc.HasMember("b")) {
        const Value& b = doc["b"];
        for (rapidjson::SizeType i = 0; i < b.Size(); ++i) {
            // Rows may differ in length, so each is read to its own size; the limits in checkLevel
            // keep both indexes inside blockers. Cells not reached keep their earlier codes.
            for (rapidjson::SizeType j = 0; j < b[i].Size(); ++j) {
                blockers[i][j] = b[i][j].GetInt();
            }
        }
    }
    return true;
}
