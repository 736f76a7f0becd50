// The level checker's rules. The file is first read strictly (exact members, sizes and
// code ranges); the level model's rules then replay the game's falling and dealing on
// plain boards: which cells the reservoir can reach, whether an item can fall to the
// bottom row, and whether a dealt starting board offers a swap that makes a line.
#include "tools/levelcheck/level_rules.h"

#include "game/core/constants.h"
#include "game/core/level_bounds.h"
#include "game/level/level.h"
#include "game/level/rules.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace levelcheck {
namespace {

using rapidjson::Value;

// Row 0 is the bottom of the board. Rows 0 to kVisible - 1 are the visible ones, and the rows from
// kVisible up to kRows - 1 form the reservoir that feeds them from above.
constexpr int kRows = isles::kRows;
constexpr int kVisible = isles::kVisibleRows;
constexpr int kColumns = isles::kColumns;
constexpr int kKinds = isles::kTargetKinds;
constexpr int kSlots = isles::kTargetSlots;

// Ranges the game has pictures and room for; the shipped files stay well inside the
// reader's own bounds.
constexpr int kLowestCellCode = -5; // "ice-1.png" .. "ice-5.png" over the piece
constexpr int kHighestCellCode = isles::kHighestCellCode;
// Blocker codes share one scale: 0 is none, 1 to kStrongestStone are stones, and the top value is
// the badge. A test for stones has to leave the badge out, because a badge does not block its
// piece in deal().
constexpr int kBadge = isles::kHighestBlockerCode;
constexpr int kStrongestStone = kBadge - 1;
constexpr int kMinMoves = 1; // stricter than the reader: a shipped level is played
constexpr int kMaxMoves = isles::kMostMoves;
constexpr int kMaxTarget = isles::kHighestTarget;
constexpr int kMaxCount = isles::kMostPiecesPerTarget;
constexpr int kMaxGap = 2; // the board may shift at most one cell either way

// The mark of the item whose way down is followed (an item code: it falls, it is never
// cleared).
constexpr int kItemMark = model::kFirstItem;

using Grid = std::array<std::array<int, kColumns>, kRows>;
using Stones = std::array<std::array<int, kColumns>, kVisible>;

// One level as read from its file, except for the level number, which the caller supplies. Target
// kinds count from 1, so kind k is found at counts[k - 1].
struct Level {
    int level = 0;
    int target = 0;
    int move = 0;
    int gap = 0;
    Grid a{};
    Stones b{};
    std::array<int, kKinds> counts{};
};

std::string cell(int r, int c) {
    return "(" + std::to_string(r) + ", " + std::to_string(c) + ")";
}

// On these levels the visible cells of "a" are plain colours, not cell codes, which is why many
// rules branch on this test. The upper limit must match the number of entries in the move table of
// checkTutorial(), which is indexed by level - 1.
bool tutorialLevel(int level) {
    return level >= 1 && level <= 4;
}

// --- reading -------------------------------------------------------------------------

bool readInt(const Value& doc, const char* key, int lo, int hi, bool required, int& out,
             std::vector<Problem>& problems) {
    // A missing optional member counts as success and leaves `out` as it was, so the default in
    // Level stands.
    if (!doc.HasMember(key)) {
        if (required) {
            problems.push_back({"shape", std::string("member \"") + key + "\" is missing"});
        }
        return !required;
    }
    const Value& v = doc[key];
    // A number written as 3.0 is a double to RapidJSON and is refused here too.
    if (!v.IsInt()) {
        problems.push_back({"shape", std::string("\"") + key + "\" is not a 32-bit integer"});
        return false;
    }
    // `out` is written before the range test, so after a false result its value must not be used.
    out = v.GetInt();
    if (out < lo || out > hi) {
        problems.push_back({"codes", std::string("\"") + key + "\" is " + std::to_string(out) +
                                         ", outside " + std::to_string(lo) + ".." +
                                         std::to_string(hi)});
        return false;
    }
    return true;
}

// Reads an array of `size` integers into `out`; shape problems name `where`.
bool readRow(const Value& v, rapidjson::SizeType size, const std::string& where, int* out,
             std::vector<Problem>& problems) {
    if (!v.IsArray() || v.Size() != size) {
        problems.push_back(
            {"shape", where + " is not an array of " + std::to_string(size) + " integers"});
        return false;
    }
    // Stops at the first bad value, which can leave `out` partly filled; the false result keeps
    // the caller from going on with it.
    for (rapidjson::SizeType i = 0; i < size; ++i) {
        if (!v[i].IsInt()) {
            problems.push_back({"shape", where + " holds a value that is not an integer"});
            return false;
        }
        out[i] = v[i].GetInt();
    }
    return true;
}

bool readGrid(const Value& doc, const char* key, int rows, int* out,
              std::vector<Problem>& problems) {
    if (!doc.HasMember(key)) {
        problems.push_back({"shape", std::string("member \"") + key + "\" is missing"});
        return false;
    }
    const Value& v = doc[key];
    if (!v.IsArray() || v.Size() != static_cast<rapidjson::SizeType>(rows)) {
        problems.push_back({"shape", std::string("\"") + key + "\" is not an array of " +
                                         std::to_string(rows) + " rows"});
        return false;
    }
    bool ok = true;
    // Rows go to `out` one after another, row r starting at r * kColumns, which relies on the
    // nested arrays of Level being contiguous. readRow() stands to the left of `&& ok` so that
    // later rows are still read and reported after a bad one.
    for (int r = 0; r < rows; ++r) {
        ok = readRow(v[static_cast<rapidjson::SizeType>(r)], kColumns,
                     std::string("\"") + key + "\" row " + std::to_string(r), out + r * kColumns,
                     problems) &&
             ok;
    }
    return ok;
}

bool readLevel(const std::string& text, Level& lv, std::vector<Problem>& problems) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        problems.push_back({"shape", "JSON syntax error at offset " +
                                         std::to_string(doc.GetErrorOffset()) + ": " +
                                         rapidjson::GetParseError_En(doc.GetParseError())});
        return false;
    }
    if (!doc.IsObject()) {
        problems.push_back({"shape", "the top level is not an object"});
        return false;
    }
    static const std::set<std::string> known = {"target", "move", "gap", "a", "target_2", "b"};
    // A member given twice is read once by the game (the first) and edited in the other:
    // refused. By index: clang 14 finds RapidJSON's iterator comparison ambiguous under
    // C++20.
    std::set<std::string> seen;
    for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i) {
        const auto& m = *(doc.MemberBegin() + static_cast<std::ptrdiff_t>(i));
        const std::string name(m.name.GetString(), m.name.GetStringLength());
        if (!known.contains(name)) {
            problems.push_back({"shape", "unknown member \"" + name + "\""});
        } else if (!seen.insert(name).second) {
            problems.push_back({"shape", "member \"" + name + "\" is given more than once"});
        }
    }
    bool ok = problems.empty();
    ok = readInt(doc, "target", 0, kMaxTarget, true, lv.target, problems) && ok;
    ok = readInt(doc, "move", kMinMoves, kMaxMoves, true, lv.move, problems) && ok;
    ok = readInt(doc, "gap", -kMaxGap, kMaxGap, false, lv.gap, problems) && ok;
    ok = readGrid(doc, "a", kRows, &lv.a[0][0], problems) && ok;
    ok = readGrid(doc, "b", kVisible, &lv.b[0][0], problems) && ok;
    if (!doc.HasMember("target_2")) {
        problems.push_back({"shape", "member \"target_2\" is missing"});
        ok = false;
    } else {
        ok = readRow(doc["target_2"], kKinds, "\"target_2\"", lv.counts.data(), problems) && ok;
    }
    return ok;
}

// --- codes ---------------------------------------------------------------------------

void checkCodes(const Level& lv, std::vector<Problem>& problems) {
    const bool tutorial = tutorialLevel(lv.level);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int v = lv.a[r][c];
            int lo = kLowestCellCode;
            int hi = kHighestCellCode;
            const char* what = "cell code";
            // The reservoir test comes first, so that tutorial levels are also held to 0 or 1
            // there: a reservoir cell only says whether it supplies pieces.
            if (r >= kVisible) {
                lo = 0;
                hi = 1;
                what = "reservoir code";
            } else if (tutorial) {
                lo = 0;
                hi = 5;
                what = "tutorial colour";
            }
            if (v < lo || v > hi) {
                problems.push_back({"codes", std::string("\"a\" ") + cell(r, c) + " holds " + what +
                                                 " " + std::to_string(v) + ", outside " +
                                                 std::to_string(lo) + ".." + std::to_string(hi)});
            }
        }
    }
    for (int r = 0; r < kVisible; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int s = lv.b[r][c];
            if (s < 0 || s > kBadge) {
                problems.push_back({"codes", "\"b\" " + cell(r, c) + " holds " + std::to_string(s) +
                                                 ", outside 0..30"});
            } else if (s != 0 && lv.a[r][c] == 0) {
                problems.push_back(
                    {"codes", "\"b\" " + cell(r, c) + " puts a blocker on a gap cell"});
            } else if (s != 0 && s != kBadge && !tutorialLevel(lv.level) &&
                       (lv.a[r][c] < 0 || lv.a[r][c] >= 6)) {
                problems.push_back({"codes", "\"b\" " + cell(r, c) +
                                                 " puts a stone on a frozen, chained, "
                                                 "layered or item cell"});
            }
        }
    }
    // readRow() checks only that these are integers, so their range is tested here.
    for (int k = 0; k < kKinds; ++k) {
        if (lv.counts[k] < 0 || lv.counts[k] > kMaxCount) {
            problems.push_back({"codes", "\"target_2\" kind " + std::to_string(k + 1) +
                                             " asks for " + std::to_string(lv.counts[k]) +
                                             ", outside 0..9999"});
        }
    }
}

// The board is drawn shifted by "gap" half cells: its outermost visible columns must
// then stand evenly about the middle of the 8-column frame.
void checkCentre(const Level& lv, std::vector<Problem>& problems) {
    int first = kColumns, last = -1;
    for (int r = 0; r < kVisible; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (lv.a[r][c] != 0) {
                first = std::min(first, c);
                last = std::max(last, c);
            }
        }
    }
    if (last < 0) {
        return;
    }
    const int off = first + last + lv.gap - (kColumns - 1); // in half cells, + is right
    if (off == 0) {
        return;
    }
    const int centring = kColumns - 1 - first - last;
    problems.push_back({"centre", "\"gap\" " + std::to_string(lv.gap) + " draws columns " +
                                      std::to_string(first) + ".." + std::to_string(last) +
                                      " off-centre by " + std::to_string(std::abs(off)) +
                                      " half cell" + (std::abs(off) == 1 ? "" : "s") + " to the " +
                                      (off > 0 ? "right" : "left") + "; " +
                                      (std::abs(centring) <= kMaxGap
                                           ? "\"gap\" " + std::to_string(centring) + " centres them"
                                           : std::string("no gap the game accepts centres them"))});
}

void checkTargetCount(const Level& lv, std::vector<Problem>& problems) {
    const auto used =
        std::count_if(lv.counts.begin(), lv.counts.end(), [](int n) { return n != 0; });
    if (used > kSlots) {
        problems.push_back({"targets", "asks for " + std::to_string(used) +
                                           " targets; the target board has room for 3"});
    }
}

// --- falling (the level model's gravity) -------------------------------------------

// A plain replay of gravity and refill by the level model's rules. Every blocker is
// taken as already broken (plain cell, no stone): the rules ask what the board can reach
// once the player has cleared it. Reservoir refills are pieces of colour 1.
struct Fall {
    model::Board board{};

    explicit Fall(const Level& lv) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                model::Cell& cell = board[r][c];
                cell.kind = lv.a[r][c] != 0 ? model::kPlainCell : model::kGap;
                cell.color = cell.kind != model::kGap ? 1 : model::kNoPiece;
                cell.drawn = cell.kind != model::kGap;
            }
        }
    }

    int colour(int r, int c) const { return board[r][c].color; }

    void refill() {
        for (const model::Pos p : model::reservoirHoles(board)) {
            board[p.row][p.column].color = 1;
            board[p.row][p.column].drawn = true;
        }
    }

    // Gravity and refill until the board stops changing (bounded: every round moves
    // a piece at least one row down, and no board needs more rounds than it has cells).
    void settle() {
        refill();
        std::vector<model::FallStep> steps;
        for (int round = 0; round < kRows * kColumns * kRows; ++round) {
            model::planFalls(board, steps);
            refill();
            if (steps.empty()) {
                return;
            }
        }
    }

    void clearVisible() {
        for (int r = 0; r < kVisible; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                model::Cell& cell = board[r][c];
                if (cell.color >= 1 && cell.color != kItemMark) {
                    cell.color = model::kEmpty;
                    cell.drawn = false;
                }
            }
        }
    }
};

void checkReservoir(const Level& lv, std::vector<Problem>& problems) {
    Fall fall(lv);
    fall.clearVisible();
    fall.settle();
    std::array<int, kColumns> lowestDry{};
    lowestDry.fill(-1);
    for (int r = kVisible - 1; r >= 0; --r) {
        for (int c = 0; c < kColumns; ++c) {
            if (fall.colour(r, c) == model::kEmpty) {
                lowestDry[c] = r;
            }
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        if (lowestDry[c] >= 0) {
            problems.push_back({"reservoir", "column " + std::to_string(c) +
                                                 " is never refilled: no reservoir piece reaches " +
                                                 cell(lowestDry[c], c)});
        }
    }
}

// Where an item standing at (r, c) comes to rest for good when everything else is
// cleared again and again: nothing when it reaches row 0.
std::optional<model::Pos> itemStop(const Level& lv, int r, int c) {
    Fall fall(lv);
    fall.board[r][c].color = kItemMark;
    model::Pos at = model::at(r, c);
    for (int round = 0; round < kVisible + 1 && at.row > 0; ++round) {
        fall.clearVisible();
        fall.settle();
        std::optional<model::Pos> now;
        for (int rr = 0; rr < kRows && !now; ++rr) {
            for (int cc = 0; cc < kColumns; ++cc) {
                if (fall.colour(rr, cc) == kItemMark) {
                    now = model::at(rr, cc);
                    break;
                }
            }
        }
        if (!now || *now == at) {
            break;
        }
        at = *now;
    }
    if (at.row == 0) {
        return std::nullopt;
    }
    return at;
}

// Why an item stuck at `stop` goes no further: the cell under it.
std::string blockingCell(const Level& lv, model::Pos stop) {
    const int r = stop.row - 1;
    const int c = stop.column;
    return "it stops at " + cell(stop.row, c) + " over " + cell(r, c) +
           (lv.a[r][c] == 0 ? ", a gap it cannot fall, slide or jump across"
                            : ", which never empties under it");
}

void checkItems(const Level& lv, std::vector<Problem>& problems) {
    if (tutorialLevel(lv.level)) {
        return;
    }
    for (int kind = 6; kind <= 8; ++kind) {
        const int wanted = lv.counts[kind - 1];
        int placed = 0;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (lv.a[r][c] != kind) {
                    continue;
                }
                ++placed;
                if (wanted == 0) {
                    // Nothing collects it: it stands on the board all level long.
                    problems.push_back({"extra-item", "item " + std::to_string(kind) + " at " +
                                                          cell(r, c) +
                                                          " is placed but target kind " +
                                                          std::to_string(kind) + " asks for none"});
                } else if (const auto stop = itemStop(lv, r, c)) {
                    problems.push_back(
                        {"items", "item " + std::to_string(kind) + " at " + cell(r, c) +
                                      " can never reach row 0: " + blockingCell(lv, *stop)});
                }
            }
        }
        if (wanted == 0) {
            continue;
        }
        if (placed == 0) {
            problems.push_back({"items", "target kind " + std::to_string(kind) +
                                             " asks for items but the board places none"});
            continue;
        }
        if (wanted > placed) {
            // The rest arrive one by one on a random piece of the top row.
            for (int c = 0; c < kColumns; ++c) {
                if (lv.a[kVisible - 1][c] == 0) {
                    continue;
                }
                if (const auto stop = itemStop(lv, kVisible - 1, c)) {
                    problems.push_back(
                        {"items", "a new item " + std::to_string(kind) + " placed at " +
                                      cell(kVisible - 1, c) +
                                      " can never reach row 0: " + blockingCell(lv, *stop)});
                }
            }
        }
    }
}

// Targets that count blockers ask for no more than the board holds.
void checkBlockerTargets(const Level& lv, std::vector<Problem>& problems) {
    int badges = 0;
    int stones = 0;
    int iced = 0;
    int frozen = 0;
    for (int r = 0; r < kVisible; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Each comparison adds 0 or 1, so cells are counted, not layers: a cell with ice code
            // 5 adds one, just like code 2.
            badges += lv.b[r][c] == kBadge;
            stones += lv.b[r][c] >= 1 && lv.b[r][c] <= kStrongestStone;
            // In tutorial levels codes 2 to 5 are colours, so ice and frozen counts stay 0 and a
            // target asking for either is reported.
            if (!tutorialLevel(lv.level)) {
                iced += lv.a[r][c] >= 2 && lv.a[r][c] <= 5;
                frozen += lv.a[r][c] == -1;
            }
        }
    }
    struct Rule {
        const char* rule;
        int kind;
        int have;
        const char* what;
    };
    const Rule rules[] = {{"badges", 13, badges, "collect badges"},
                          {"stones", 14, stones, "stones"},
                          {"frozen", 15, frozen, "frozen pieces"},
                          {"ice", 16, iced, "cells with ice under the piece"}};
    for (const Rule& rule : rules) {
        const int wanted = lv.counts[rule.kind - 1];
        if (wanted > rule.have) {
            problems.push_back({rule.rule, "target kind " + std::to_string(rule.kind) +
                                               " asks for " + std::to_string(wanted) +
                                               " but the board has " + std::to_string(rule.have) +
                                               " " + rule.what});
        }
    }
}

// --- boards and moves ----------------------------------------------------------------

// Does the piece at (r, c) stand in a line (the level model's test)?
bool lineThrough(const model::Board& b, int r, int c) {
    return model::completesLine(b, r, c, b[r][c].color);
}

// Would exchanging the two cells make a line through one of them (the level model's
// swap rules: both pieces free to move, and the exchange makes a run)?
bool swapMakesLine(const model::Board& b, int r0, int c0, int r1, int c1) {
    return model::classifySwap(b, model::at(r0, c0), model::at(r1, c1)) == model::SwapKind::Match;
}

bool anyMove(const model::Board& b) {
    return !model::legalSwaps(b).empty();
}

// The starting board as the game deals it: file colours on tutorial boards, otherwise
// colours drawn in file order by the level model's deal (none completes three with the
// two cells to its left or below); then items and stones replace colours.
model::Board deal(const Level& lv, model::RandomSource& random) {
    std::array<std::array<int, kColumns>, kRows> colours{};
    const bool tutorial = tutorialLevel(lv.level);
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            const int v = lv.a[i][j];
            colours[i][j] = v;
            if (v == 0 || (tutorial && i < kVisible)) {
                continue;
            }
            colours[i][j] = model::dealStartColour(colours, i, j, random);
        }
    }
    model::Board b{};
    for (int r = 0; r < kVisible; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int v = lv.a[r][c];
            const int s = lv.b[r][c];
            model::Cell& cell = b[r][c];
            cell.color = colours[r][c];
            cell.kind = tutorial ? (v != 0 ? model::kPlainCell : model::kGap)
                                 : (v >= model::kFirstItem ? model::kPlainCell : v);
            cell.drawn = v != 0;
            if (!tutorial && v >= model::kFirstItem) {
                cell.color = v;
            }
            // Tutorial boards show no stones, items or ice.
            if (!tutorial && s >= 1 && s <= kStrongestStone) {
                cell.color = model::kStone;
                cell.stone = s;
            }
        }
    }
    return b;
}

void checkTutorial(const Level& lv, std::vector<Problem>& problems) {
    struct Move {
        int r0, c0, r1, c1;
    };
    static constexpr std::array<Move, 4> moves = {
        {{2, 1, 3, 1}, {2, 1, 3, 1}, {2, 2, 3, 2}, {5, 2, 4, 2}}};
    model::OwnRandom unused;
    const model::Board b = deal(lv, unused);
    for (int r = 0; r < kVisible; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (lineThrough(b, r, c)) {
                problems.push_back(
                    {"tutorial", "the hand-made board has a standing line at " + cell(r, c)});
                return;
            }
        }
    }
    const Move& m = moves[static_cast<std::size_t>(lv.level - 1)];
    if (!swapMakesLine(b, m.r0, m.c0, m.r1, m.c1)) {
        problems.push_back({"tutorial", "the tutorial move " + cell(m.r0, m.c0) + " with " +
                                            cell(m.r1, m.c1) + " makes no line"});
    }
}

void checkFirstMove(const Level& lv, std::vector<Problem>& problems) {
    const int deals = tutorialLevel(lv.level) ? 1 : kDeals;
    for (int seed = 1; seed <= deals; ++seed) {
        model::OwnRandom random(static_cast<std::uint32_t>(seed));
        if (!anyMove(deal(lv, random))) {
            problems.push_back({"first-move", "the starting board dealt with seed " +
                                                  std::to_string(seed) +
                                                  " has no swap that makes a line"});
            return;
        }
    }
}

} // namespace

std::vector<Problem> checkLevelText(const std::string& text, int level) {
    std::vector<Problem> problems;
    Level lv;
    lv.level = level;
    if (!readLevel(text, lv, problems)) {
        return problems;
    }
    checkCodes(lv, problems);
    if (!problems.empty()) {
        return problems;
    }
    checkTargetCount(lv, problems);
    checkCentre(lv, problems);
    checkReservoir(lv, problems);
    checkItems(lv, problems);
    checkBlockerTargets(lv, problems);
    if (tutorialLevel(level)) {
        checkTutorial(lv, problems);
    }
    checkFirstMove(lv, problems);
    return problems;
}

// Returns 0 for a name that is not a level number. "levels/12.json" gives 12, as does "0012.json",
// while "12.txt", "a1.json" and a bare ".json" give 0. Only '/' separates folders.
int levelNumberFromPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::string_view suffix = ".json";
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) {
        return 0;
    }
    const std::string digits = name.substr(0, name.size() - suffix.size());
    // At most six digits keep the value at 999999 or below, and the size test above rules out an
    // empty string, so std::stoi cannot throw.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(),
                                          [](char ch) { return ch >= '0' && ch <= '9'; })) {
        return 0;
    }
    return std::stoi(digits);
}

bool parseAllowances(const std::string& text, std::vector<Allowance>& out, std::string& error) {
    std::vector<Allowance> list;
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        std::istringstream words(line);
        std::string number;
        if (!(words >> number) || number.front() == '#') {
            continue;
        }
        Allowance a;
        a.level = levelNumberFromPath(number + ".json");
        std::getline(words >> a.rule >> std::ws, a.why);
        if (a.level < 1 || a.rule.empty() || a.why.empty()) {
            error = "line " + std::to_string(n) + " is not \"LEVEL RULE WHY\"";
            return false;
        }
        list.push_back(a);
    }
    out = list;
    return true;
}

const Allowance* allowanceFor(const std::vector<Allowance>& allowed, int level,
                              const std::string& rule) {
    for (const Allowance& a : allowed) {
        if (a.level == level && a.rule == rule) {
            return &a;
        }
    }
    return nullptr;
}

} // namespace levelcheck
