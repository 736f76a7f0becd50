// Reading a level file into what it says. The whole file is checked first and read
// only when it is a well-formed level, so a broken file never yields half a level;
// every rejection is one log line naming the file and the problem.
#include "game/core/level_file.h"

#include "game/core/level_bounds.h"
#include "platform/assets/file_utils.h"
#include "platform/base/log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdint>

namespace {

using rapidjson::Value;

using isles::kFewestMoves;
using isles::kHighestBlockerCode;
using isles::kHighestCellCode;
using isles::kHighestTarget;
using isles::kMostMoves;
using isles::kMostPiecesPerTarget;

// "" when the integer member `key` (if present) lies in lo..hi.
std::string checkBounds(const Value& doc, const char* key, int lo, int hi) {
    // An absent member passes, since a file may leave it out. A present one must already be known
    // to be an integer, because GetInt needs one.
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
        // The type test comes before GetInt, which needs a value stored as an int; 3.0 and
        // 3000000000 both fail here.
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

// Checks the row count, then hands the rows to checkIntRow and stops at the first bad one. The
// first tutorialRows rows are held to 0..tutorialHi, the others to lo..hi. Each caller puts its
// own words in front of the problem, so a 9 in row 3 of a tutorial board is reported as: "a" row 3
// holds the value 9 outside 0..5.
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
        // The same exact flag governs both dimensions: an exact grid is a full rectangle, while
        // otherwise rows may be short and of differing lengths.
        const std::string problem = checkIntRow(v[i], isles::kColumns, exact, rowLo, rowHi);
        if (!problem.empty()) {
            return "row " + std::to_string(i) + " " + problem;
        }
    }
    return "";
}

// The whole-file check: "" when the document is a level this game can play.
std::string checkLevel(const Value& doc, bool tutorial, bool boardAvailable) {
    // HasMember below requires an object, so a file holding just an array or a number has to stop
    // here.
    if (!doc.IsObject()) {
        return "the top level is not an object";
    }
    // Settles the types before checkBounds calls GetInt. No range check follows for "gap", so any
    // 32-bit integer is accepted there.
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
        // The sizes are upper limits here, so an empty grid passes. With tutorialRows at 0 no row
        // takes the tutorial range, and the last argument has no effect.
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
        // Only kinds with a count other than zero take a slot: [4, 0, 0, 7] uses two. The row
        // check above has already made GetInt valid for the entries.
        const auto used =
            std::count_if(t.Begin(), t.End(), [](const Value& x) { return x.GetInt() != 0; });
        if (used > isles::kTargetSlots) {
            return "\"target_2\" asks for " + std::to_string(used) + " targets (at most " +
                   std::to_string(isles::kTargetSlots) + ")";
        }
    }
    return "";
}

void reject(const std::string& path, const std::string& problem, bool quiet) {
    if (quiet) {
        return;
    }
    engine::log("Level file \"" + path + "\": " + problem + "; the level is not loaded");
}

} // namespace

std::optional<LevelFile> readLevelFile(const std::string& path, LevelFileRules rules) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Finding the file and reading it are separate steps, so the log can tell a missing file from
    // an unreadable one.
    const std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        reject(path, "the file does not exist", rules.quiet);
        return std::nullopt;
    }
    const std::optional<std::string> text = files->getStringFromFile(full);
    if (!text) {
        reject(path, "the file cannot be read", rules.quiet);
        return std::nullopt;
    }
    rapidjson::Document doc;
    // Iterative: a file of deeply nested brackets is a syntax error, not a stack overflow.
    doc.Parse<rapidjson::kParseIterativeFlag>(text->c_str(), text->size());
    if (doc.HasParseError()) {
        reject(path,
               std::string("JSON syntax error at offset ") + std::to_string(doc.GetErrorOffset()) +
                   ": " + rapidjson::GetParseError_En(doc.GetParseError()),
               rules.quiet);
        return std::nullopt;
    }
    // The code after this check indexes and calls GetInt without testing again, so a new member
    // has to be checked in checkLevel before it is read below.
    const std::string problem = checkLevel(doc, rules.tutorial, rules.earlierBoardToPlay);
    if (!problem.empty()) {
        reject(path, problem, rules.quiet);
        return std::nullopt;
    }

    // An optional left unset says the file was silent, which differs from an explicit 0;
    // LevelFileSequence::read then keeps its earlier value.
    LevelFile file;
    if (doc.HasMember("target")) {
        file.targetScore = doc["target"].GetInt();
    }
    if (doc.HasMember("gap")) {
        file.boardOffset = doc["gap"].GetInt();
    }
    if (doc.HasMember("move")) {
        file.moves = doc["move"].GetInt();
    }
    if (doc.HasMember("a")) {
        const Value& a = doc["a"];
        // emplace creates the grid inside the optional and returns a reference to fill it through.
        // The loops cover kRows by kColumns, exactly the size checkLevel demanded of "a".
        CellCodeGrid& codes = file.cellCodes.emplace();
        for (std::size_t i = 0; i < codes.size(); ++i) {
            for (std::size_t j = 0; j < codes[i].size(); ++j) {
                codes[i][j] =
                    a[static_cast<rapidjson::SizeType>(i)][static_cast<rapidjson::SizeType>(j)]
                        .GetInt();
            }
        }
    }
    if (doc.HasMember("target_2")) {
        // Zeros are copied too, because an entry's position is its target kind.
        for (const Value& count : doc["target_2"].GetArray()) {
            file.targetCounts.push_back(count.GetInt());
        }
    }
    if (doc.HasMember("b")) {
        for (const Value& row : doc["b"].GetArray()) {
            // A row gets an entry even when empty, so the index stays the board row: [[1, 2], [],
            // [3]] becomes rows of 2, 0 and 1 codes.
            std::vector<int>& codes = file.blockerRows.emplace_back();
            for (const Value& code : row.GetArray()) {
                codes.push_back(code.GetInt());
            }
        }
    }
    return file;
}
