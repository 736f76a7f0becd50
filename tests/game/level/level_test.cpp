// The level's rules on text boards, one table per rule: what each special's effect
// clears and sets off, where clearing puts the specials it makes, what a colour bomb's
// rays do when they land, what two swapped specials book, and what a cleared piece
// scores.
#include "tests/game/level/text_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltest::colours;
using leveltest::setBoard;
using leveltest::texts;
using model::EventKind;

// Strings run top row first, so row r of the board is string 7 - r and the last string is row 0.
// The colour at (r, c) is (c - r + 2) mod 5 + 1, the remainder taken as non-negative: (0, 0) holds
// 3 and (4, 4) holds 3 too. Equal colours therefore lie on diagonals and no three stand in a line.
// The expected positions and counts below depend on this pattern.
const std::vector<std::string> kMixed = {
    "1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5", "4 5 1 2 3 4 5 1",
    "5 1 2 3 4 5 1 2", "1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5",
};

// One pair of cells on one board and the kind classifySwap must give for it. The board is the one
// before the swap.
struct SwapCase {
    const char* what;
    std::vector<std::string> board;
    model::Pos a, b;
    model::SwapKind kind;
};

TEST(LevelSwaps, WhatEachSwapDoes) {
    // kMixed has no line and no swap that makes one across a row; each case adds one.
    const auto with = [](std::initializer_list<std::pair<int, std::string>> rows) {
        std::vector<std::string> b = kMixed;
        for (const auto& [index, line] : rows) {
            // The index counts strings from the top, not board rows: 7 replaces row 0 and 5
            // replaces row 2.
            b[static_cast<std::size_t>(index)] = line;
        }
        return b;
    };
    using K = model::SwapKind;
    // The two vertical cases test both ends of a swap. In the first, the 1 from (0, 1) lands on
    // (0, 0) under the 1s of rows 1 and 2; in the second, the 1 from (0, 0) lands on (0, 1) under
    // the 1s of column 1. In the horizontal case the 2 of (1, 2) drops beside the two 2s of row 0.
    const std::vector<SwapCase> cases = {
        {"a vertical three through the piece moved in",
         with({{5, "1 3 4 5 1 2 3 4"}, {6, "1 3 4 5 1 2 3 4"}, {7, "3 1 5 2 2 3 4 5"}}),
         model::at(0, 0), model::at(0, 1), K::Match},
        {"a vertical three through the piece moved out",
         with({{5, "3 1 4 5 1 2 3 4"}, {6, "3 1 4 5 1 2 3 4"}, {7, "1 3 5 2 2 3 4 5"}}),
         model::at(0, 0), model::at(0, 1), K::Match},
        {"a horizontal three", with({{7, "2 2 4 1 5 3 4 5"}, {6, "2 3 2 5 1 2 3 4"}}),
         model::at(0, 2), model::at(1, 2), K::Match},
        {"no line", kMixed, model::at(3, 3), model::at(3, 4), K::NoMatch},
        {"a frozen piece", with({{7, "3* 4 5 1 2 3 4 5"}}), model::at(0, 0), model::at(0, 1),
         K::Blocked},
        {"a stone", with({{7, "# 4 5 1 2 3 4 5"}}), model::at(0, 0), model::at(0, 1), K::Blocked},
        {"a colour bomb with a level item", with({{7, "B 6 5 1 2 3 4 5"}}), model::at(0, 0),
         model::at(0, 1), K::BombOnItem},
        {"a colour bomb with a plain piece", with({{7, "B 4 5 1 2 3 4 5"}}), model::at(0, 0),
         model::at(0, 1), K::ColourBomb},
        {"two specials", with({{7, "3r 4t 5 1 2 3 4 5"}}), model::at(0, 0), model::at(0, 1),
         K::TwoSpecials},
    };
    for (const SwapCase& k : cases) {
        SCOPED_TRACE(k.what);
        model::Level level;
        setBoard(level, k.board);
        EXPECT_EQ(model::classifySwap(level.board(), k.a, k.b), k.kind);
        // The kind must not depend on which cell is named first, so a bomb or a frozen piece has
        // to be recognised at either end.
        EXPECT_EQ(model::classifySwap(level.board(), k.b, k.a), k.kind) << "either way round";
    }
}

// The kind and cell are handed to fire directly, so the board need not hold that special at the
// cell: the T/L case fires from a plain 3.
struct EffectCase {
    const char* what;
    std::vector<std::string> board;
    int kind;
    model::Pos at;
    // Order counts here: a special set off by the effect is listed after the one that reached it.
    std::vector<std::string> fired;
    std::vector<std::string> after;
};

TEST(LevelEffects, EachSpecialClearsItsCellsAndSetsOffTheSpecialsItReaches) {
    // In the first case row 3 is cleared, its column special at (3, 5) fires, and column 5 goes as
    // well. In the corner case the 3 x 3 square around (0, 0) would cover rows and columns -1 to
    // 1, of which only the four cells of rows 0 and 1, columns 0 and 1 exist.
    const std::vector<EffectCase> cases = {
        {"a row eliminator clears its row; a column special in it fires after its own hit",
         {"1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5", "4 5 1 2 3 4 5 1",
          "5 1 2r 3 4 5c 1 2", "1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5"},
         1,
         model::at(3, 2),
         {"fired row 3,2", "fired column 3,5"},
         {"1 2 3 4 5 - 2 3", "2 3 4 5 1 - 3 4", "3 4 5 1 2 - 4 5", "4 5 1 2 3 - 5 1",
          "- - - - - - - -", "1 2 3 4 5 - 2 3", "2 3 4 5 1 - 3 4", "3 4 5 1 2 - 4 5"}},
        {"a column eliminator wears the stone in its way and the stones beside what it clears",
         {"1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 # 5 1 2 3 4", "4 5 1c #2 3 4 5 1",
          "5 1 2 3 4 5 1 2", "1 2 #3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5"},
         2,
         model::at(4, 2),
         {"fired column 4,2"},
         {"1 2 - 4 5 1 2 3", "2 3 - 5 1 2 3 4", "3 4 - 5 1 2 3 4", "4 5 - # 3 4 5 1",
          "5 1 - 3 4 5 1 2", "1 2 - 4 5 1 2 3", "2 3 - 5 1 2 3 4", "3 4 - 1 2 3 4 5"}},
        {"a T/L bomb clears the 3 x 3 square around it, cut by the board's edge",
         kMixed,
         3,
         model::at(0, 0),
         {"fired tl 0,0"},
         {"1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5", "4 5 1 2 3 4 5 1",
          "5 1 2 3 4 5 1 2", "1 2 3 4 5 1 2 3", "- - 4 5 1 2 3 4", "- - 5 1 2 3 4 5"}},
    };
    for (const EffectCase& k : cases) {
        SCOPED_TRACE(k.what);
        model::Level level;
        setBoard(level, k.board);
        model::EventLog log;
        level.fire(k.kind, k.at, log);
        EXPECT_EQ(texts(log.events, {EventKind::Fired}), k.fired);
        // Cleared cells are still empty here because fire alone does not bring the pieces above
        // them down. With falls the whole picture would differ.
        EXPECT_EQ(colours(level), k.after);
    }
}

TEST(LevelEffects, AColourBombSendsARayToEveryPieceOfItsColourAndClearsOnlyItself) {
    model::Level level;
    setBoard(level, kMixed);
    // The bomb replaces a 3, not a 5, so the number of 5s on the board stays as kMixed has it.
    level.board()[4][4] = {model::kColourBomb, 4, 1, 0, true, false};
    // The rays' target colour has to be set before fire, since the call itself passes only the
    // kind of special and its cell.
    level.bombColour = 5;
    model::EventLog log;
    level.fire(model::code(model::Special::ColourBomb), model::at(4, 4), log);
    const std::vector<std::string> rays = texts(log.events, {EventKind::RaySent});
    // Colour 5 stands where c - r leaves 2 when divided by 5: two cells each in rows 0, 3, 4 and 5
    // and one each in rows 1, 2, 6 and 7, which makes 12.
    EXPECT_EQ(rays.size(), 12u) << "every 5 on the board but none under the bomb";
    EXPECT_EQ(rays.front(), "ray 0,2");
    EXPECT_EQ(level.cell(4, 4).color, model::kEmpty);
    EXPECT_EQ(level.cell(0, 2).color, 5) << "the rays land later";
    EXPECT_EQ(texts(log.events, {EventKind::Fired, EventKind::GravityHeld}),
              (std::vector<std::string>{"fired bomb 4,4", "held 0.4"}));
}

// One landing on cell (2, 3), with the events expected first. What the landing sets off afterwards
// is left out of the comparison.
struct RayCase {
    const char* what;
    model::RayMode mode;
    int special; // of the piece the ray lands on
    std::vector<std::string> events;
};

TEST(LevelEffects, WhatARayDoesWhenItLands) {
    const std::vector<RayCase> cases = {
        {"a plain piece is hit", model::RayMode::ClearColour, 0, {"hit cleared 2,3"}},
        {"a special fires at the cell the ray was sent to",
         model::RayMode::ClearColour,
         3,
         {"fired tl 2,3"}},
        {"with a T/L partner the piece becomes a T/L bomb and fires",
         model::RayMode::MakeTL,
         0,
         {"given tl 2,3", "fired tl 2,3"}},
        {"with a bomb partner every piece is hit",
         model::RayMode::ClearEverything,
         0,
         {"hit cleared 2,3"}},
    };
    for (const RayCase& k : cases) {
        SCOPED_TRACE(k.what);
        model::Level level;
        setBoard(level, kMixed);
        // Only the special changes; the piece keeps its colour 4. A 0 leaves it plain, and 3 makes
        // it the T/L bomb whose firing the second case expects.
        level.board()[2][3].special = k.special;
        model::EventLog log;
        level.rayLands(model::at(2, 3), model::at(2, 3), k.mode, log);
        std::vector<std::string> first =
            texts(log.events, {EventKind::Hit, EventKind::Fired, EventKind::SpecialGiven});
        // A T/L bomb that fires goes on to hit its neighbours, so only as many events as the case
        // lists are kept. Taking the smaller size matters: growing the list would pad it with
        // empty strings, while a missing event now shows up as a shorter list.
        first.resize(std::min(first.size(), k.events.size()));
        EXPECT_EQ(first, k.events);
    }
}

// The board is the state after the swap, with the run already standing. The swap cells matter only
// where swapMade is true, so the cascade cases leave them at their defaults.
struct WalkCase {
    const char* what;
    std::vector<std::string> board;
    bool swapMade;
    model::Pos swapTo, swapFrom;
    std::vector<std::string> made;
};

TEST(LevelClearing, TheSpecialOfARunLandsOnTheSwappedPieceOrTheFirstOfACascadeRun) {
    const std::vector<std::string> four = {"1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5",
                                           "4 5 1 2 3 4 5 1", "5 1 2 3 4 5 1 2", "1 2 3 4 5 1 2 3",
                                           "2 3 4 5 1 2 3 4", "3 4 1 1 1 1 4 5"};
    const std::vector<std::string> five = {"1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5",
                                           "4 5 1 2 3 4 5 1", "5 1 2 3 4 5 1 2", "1 2 3 4 5 1 2 3",
                                           "2 3 4 5 1 2 3 4", "3 2 2 2 2 2 4 5"};
    const std::vector<std::string> ell = {"1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5",
                                          "4 5 1 2 3 4 5 1", "5 1 2 3 4 5 1 2", "3 2 1 4 5 1 2 3",
                                          "3 1 4 5 1 2 3 4", "3 3 3 1 2 5 4 5"};
    // The same four in row 0, columns 2 to 5, is used twice: without a swap its special goes to
    // the first cell (0, 2), with one it goes to swapTo, (0, 4). A horizontal four makes a column
    // eliminator, although detection files such a run under rowEliminators. The L takes the cell
    // its two lines share, (0, 0), rather than the first of a run.
    const std::vector<WalkCase> cases = {
        {"a horizontal four in a cascade: a column eliminator on its first piece",
         four,
         false,
         {},
         {},
         {"made column 0,2"}},
        {"a swapped horizontal four: on the swapped piece",
         four,
         true,
         model::at(0, 4),
         model::at(1, 4),
         {"made column 0,4"}},
        {"five in a row: a colour bomb", five, false, {}, {}, {"made bomb 0,1"}},
        {"an L: a T/L bomb where its lines cross", ell, false, {}, {}, {"made tl 0,0"}},
    };
    for (const WalkCase& k : cases) {
        SCOPED_TRACE(k.what);
        model::Level level;
        setBoard(level, k.board);
        level.swapMade = k.swapMade;
        level.swapTo = k.swapTo;
        level.swapFrom = k.swapFrom;
        model::Matches found;
        model::findMatches(level.board(), found);
        // clearMatches works on lists built from the detection's result, so detection must run on
        // the finished board first; a later change to the board would not be reflected in them.
        model::MatchLists lists = model::listsOf(found);
        model::EventLog log;
        level.clearMatches(lists, log);
        EXPECT_EQ(texts(log.events, {EventKind::SpecialMade}), k.made);
        // The flag has to drop here because later clearings belong to the cascade: it decides
        // where a run's special lands and whether a piece scores 70 or 120.
        EXPECT_FALSE(level.swapMade) << "the swap's clearing is over";
    }
}

// Both tokens go into row 3 of an otherwise plain board, and the expected number is a target kind,
// not an amount.
struct ComboCase {
    const char* what;
    std::string to, from; // tokens of the swapped cells (3, 3) and (3, 4)
    int booked;           // the combination target booked, 0: none
};

TEST(LevelCombinations, TwoSwappedSpecialsBookTheirCombination) {
    const std::vector<ComboCase> cases = {
        {"two line eliminators", "1r", "2c", 17},
        {"two T/L bombs", "1t", "2t", 20},
        {"two colour bombs", "B", "B", 22},
        {"a colour bomb with a line eliminator", "B", "2r", 19},
        {"a colour bomb with a plain piece books nothing", "B", "2", 0},
    };
    for (const ComboCase& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::string> board = kMixed;
        // String 4 is row 3. Three cells on the left put the two tokens in columns 3 and 4,
        // matching swapTo and swapFrom below; changing the left part would move them away from
        // those positions.
        board[4] = "5 1 2 " + k.to + " " + k.from + " 5 1 2";
        model::Level level;
        setBoard(level, board);
        // A counter for the combination (for none: of colour-bomb pairs, which a bomb with
        // a plain piece must not count).
        level.targets = {model::TargetSlot{k.booked ? k.booked : 22, 2}, {}, {}};
        // bookCombination takes no cells as arguments, so the swap must be recorded on the level
        // first. The booking is then reported at swapTo, hence the 3,3 in the expected text.
        level.swapTo = model::at(3, 3);
        level.swapFrom = model::at(3, 4);
        model::EventLog log;
        level.bookCombination(log);
        const std::vector<std::string> expected =
            k.booked ? std::vector<std::string>{"booked " + std::to_string(k.booked) + " 3,3"}
                     : std::vector<std::string>{};
        EXPECT_EQ(texts(log.events, {EventKind::Booked}), expected);
    }
}

// Both lists need three entries, one for each target slot, since the loops index them without a
// check; {0, 0} fills an unused slot.
struct BookingCase {
    const char* what;
    std::vector<model::TargetSlot> counters;
    int kind;
    std::vector<int> remainingAfter;
    std::vector<std::string> events;
};

TEST(LevelTargets, ABookingCountsOnEveryOpenCounterOfItsKindUntilAFinishedOne) {
    // In the third case the first counter of kind 3 already stands at 0, so the look stops there
    // and the second keeps its 4. In the last case the count goes from 2 to 1 and the next item
    // enters at (7, 0); its event comes before the booking's own.
    const std::vector<BookingCase> cases = {
        {"one counter", {{3, 2}, {14, 5}, {0, 0}}, 3, {1, 5, 0}, {"booked 3 2,2"}},
        {"a kind no counter asks for", {{3, 2}, {14, 5}, {0, 0}}, 4, {2, 5, 0}, {}},
        {"a finished counter ends the look", {{3, 0}, {3, 4}, {0, 0}}, 3, {0, 4, 0}, {}},
        {"an item counted brings the next one into the top row",
         {{6, 2}, {0, 0}, {0, 0}},
         6,
         {1, 0, 0},
         {"item 6 7,0", "booked 6 2,2"}},
    };
    for (const BookingCase& k : cases) {
        SCOPED_TRACE(k.what);
        model::Level level;
        // The top row holds a single piece, at (7, 0), which fixes the cell where the next item is
        // expected.
        setBoard(level,
                 {"1 . . . . . . .", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5", "4 5 1 2 3 4 5 1",
                  "5 1 2 3 4 5 1 2", "1 2 3 4 5 1 2 3", "2 3 4 5 1 2 3 4", "3 4 5 1 2 3 4 5"});
        for (std::size_t i = 0; i < 3; ++i) {
            level.targets[i] = k.counters[i];
        }
        model::EventLog log;
        level.book(k.kind, model::at(2, 2), log);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(level.targets[i].remaining, k.remainingAfter[i]) << "counter " << i;
        }
        EXPECT_EQ(texts(log.events, {EventKind::Booked, EventKind::ItemPlaced}), k.events);
    }
}

TEST(LevelScore, APieceScores70InASwapAnd120InACascadeAndLightsEachStarOnce) {
    model::Level level;
    // Progress is the score measured against twice this target: 70 of 200 is 35 and 190 of 200 is
    // 95. It must be set before the first piece scores.
    level.targetScore = 100;
    model::EventLog log;
    level.swapMade = true;
    level.scorePiece(log); // 70: progress 35
    level.swapMade = false;
    level.scorePiece(log); // 190: progress 95, star 3 at once (the highest reached)
    level.scorePiece(log); // 310: one step lights one star, so star 2 comes now
    EXPECT_EQ(
        texts(log.events, {EventKind::Scored, EventKind::StarLit}),
        (std::vector<std::string>{"scored 70", "scored 190", "star 3", "scored 310", "star 2"}));
    // Index 0 is star 1. Three scored pieces lit only stars 3 and 2, so star 1 is still pending.
    EXPECT_EQ(level.starPending, (std::array<bool, 3>{true, false, false}));
}

} // namespace

namespace {

// Counts its draws and always gives the lowest value.
class CountingRandom : public model::RandomSource {
public:
    // The fixed result keeps a refill from this source predictable, and the counter tells whether
    // the source was used at all.
    int uniform(int lo, int) override {
        ++draws;
        return lo;
    }
    // The list keeps its order, and a whole shuffle counts as one draw whatever its length.
    void shuffle(std::vector<int>&) override { ++draws; }
    int draws = 0;
};

TEST(LevelCopies, ACopyPlaysOnWithItsOwnDrawsAndLeavesTheOriginalAlone) {
    model::Level original;
    setBoard(original, kMixed);
    CountingRandom handed;
    original.useRandom(&handed);
    // The level's own source is seeded before the copies are made, so each copy starts from the
    // same state of it. The handed source takes precedence in the original itself, as the last
    // check shows.
    original.ownRandom().seed(5);

    model::Level copy = original;
    model::NoEvents none;
    copy.refillReservoir(none); // the whole reservoir is empty: 64 draws
    EXPECT_EQ(handed.draws, 0) << "a copy never draws from a source handed to the original";

    // Made from the original after the first copy has drawn. If the copies shared one source, this
    // one would continue where the first stopped and the boards would differ.
    model::Level again = original;
    again.refillReservoir(none);
    EXPECT_EQ(copy.board(), again.board()) << "two copies draw alike: each its own source";
    // Row 8 is the lowest reservoir row, just above the visible rows 0 to 7, so a refill that
    // reached the original would show here.
    EXPECT_EQ(original.cell(8, 0).color, model::kEmpty) << "the original is untouched";

    // This comes last because it fills the original's reservoir and uses the handed source, which
    // would spoil the checks above. Eight rows of eight empty cells take one draw each, 64 in all.
    original.refillReservoir(none);
    EXPECT_EQ(handed.draws, 64);
}

} // namespace
