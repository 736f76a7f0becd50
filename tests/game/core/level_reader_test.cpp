// The level reader: a well-formed file is read as it says, and files read one after
// another keep what a file leaves out from the ones before; every kind of broken file
// is refused whole with one log line naming it, and changes nothing.
#include "core_fixture.h"

#include "game/core/controller.h"
#include "game/core/level_file_sequence.h"
#include "game/core/utility.h"
#include "platform/base/random.h"

#include <algorithm>

namespace coretest {
namespace {

// Builds the text of a JSON array from count copies of row, with a comma before each copy but the
// first: two copies of [1] give [[1],[1]]. The row goes in unchecked, which lets a test pass a
// wrong count or a malformed row.
std::string rows(int count, const std::string& row) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        out += (i ? "," : "") + row;
    }
    return out + "]";
}

const std::string kRow8 = "[1,1,1,1,1,1,1,1]";
const std::string kGoodA = rows(16, kRow8);

// The all-ones board with row `index` replaced by `row`.
std::string aReplacing(int index, const std::string& row) {
    // Sixteen rows come out whatever the replacement, so the row count stays right and only the
    // replaced row can be at fault.
    std::string out = "[";
    for (int i = 0; i < 16; ++i) {
        out += (i ? "," : "") + (i == index ? row : kRow8);
    }
    return out + "]";
}

std::string fileWith(const std::string& members) {
    return "{" + members + "}";
}

// Takes each cell as the possible start of a run towards higher columns or higher rows, so a
// longer run is found too, from its first cell. Code 0 is passed over because gap cells hold it,
// and three gaps side by side are no match.
bool hasLineOfThree(const std::array<std::array<int, 8>, 16>& a) {
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int v = a[r][c];
            // The bound is tested before the neighbours are read: column 5 is the last start,
            // covering 5, 6 and 7. For the vertical test below it is row 13, covering 13, 14 and
            // 15.
            if (v != 0 && c + 2 < 8 && a[r][c + 1] == v && a[r][c + 2] == v) {
                return true;
            }
            if (v != 0 && r + 2 < 16 && a[r + 1][c] == v && a[r + 2][c] == v) {
                return true;
            }
        }
    }
    return false;
}

bool sameStart(const model::LevelStart& a, const model::LevelStart& b) {
    return a.number == b.number && a.colours == b.colours && a.kinds == b.kinds &&
           a.blockers == b.blockers && a.moves == b.moves && a.targetScore == b.targetScore &&
           a.counts == b.counts;
}

// The next draw of the shared random source: equal after two runs from the same seed
// only when both drew as often.
int nextDraw() {
    return engine::randomInt(0, 1'000'000'000);
}

class LevelReaderTest : public CoreTest {
protected:
    // A fresh sequence whose first file is a well-formed level with values no later
    // file repeats by accident.
    void loadReference() {
        files = LevelFileSequence{};
        sim::LevelSpec spec;
        spec.move = 17;
        spec.target = 4321;
        spec.gap = 2;
        spec.target_2[1] = 9;
        spec.b[3][4] = 5;
        ASSERT_TRUE(files.read(writeFile("ref.json", spec.toJson()), 7));
        harness->takeEvents();
    }

    LevelFileSequence files;
};

// One broken file: fault labels the case in the trace, text is the whole file, and level is the
// number in force while it is read, since the number affects how board values are taken.
struct BadFile {
    const char* fault;
    std::string text;
    int level;
};

TEST_F(LevelReaderTest, BrokenFileIsRejectedWholeAndLoggedOnce) {
    const std::vector<BadFile> cases = {
        {"syntax error", "{\"move\": 5,}", 7},
        {"top level not an object", "[1,2,3]", 7},
        {"a with 15 rows", fileWith("\"move\":3,\"a\":" + rows(15, kRow8)), 7},
        {"a with 17 rows", fileWith("\"move\":3,\"a\":" + rows(17, kRow8)), 7},
        {"a row of 7", fileWith("\"a\":" + aReplacing(15, "[1,1,1,1,1,1,1]")), 7},
        {"a row of 9", fileWith("\"a\":" + aReplacing(0, "[1,1,1,1,1,1,1,1,1]")), 7},
        {"a not an array", fileWith("\"a\":5"), 7},
        {"a value not an integer", fileWith("\"a\":" + aReplacing(4, "[1,1.5,1,1,1,1,1,1]")), 7},
        {"a value beyond 32 bits", fileWith("\"a\":" + aReplacing(9, "[4294967296,1,1,1,1,1,1,1]")),
         7},
        {"a unknown cell code", fileWith("\"a\":" + aReplacing(2, "[9,1,1,1,1,1,1,1]")), 7},
        {"tutorial board colour out of range",
         fileWith("\"a\":" + aReplacing(0, "[7,1,1,1,1,1,1,1]")), 3},
        {"b with 9 rows", fileWith("\"a\":" + kGoodA + ",\"b\":" + rows(9, "[0,0,0,0,0,0,0,0]")),
         7},
        {"b row of 9", fileWith("\"a\":" + kGoodA + ",\"b\":[[0,0,0,0,0,0,0,0,0]]"), 7},
        {"b value a string", fileWith("\"a\":" + kGoodA + ",\"b\":[[\"x\"]]"), 7},
        {"b code above 30", fileWith("\"a\":" + kGoodA + ",\"b\":[[31]]"), 7},
        {"target_2 with 23 entries",
         fileWith("\"a\":" + kGoodA +
                  ",\"target_2\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"),
         7},
        {"target_2 with four targets",
         fileWith("\"a\":" + kGoodA +
                  ",\"target_2\":[1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"),
         7},
        {"move not an integer", fileWith("\"move\":\"5\""), 7},
        {"target a fraction", fileWith("\"target\":100.5"), 7},
        {"gap beyond 32 bits", fileWith("\"gap\":-3000000000"), 7},
        {"no board and none left", fileWith("\"move\":3"), 7},
        // Nesting deep enough to overflow a recursive parser's stack.
        {"105000 nested brackets", std::string(105000, '['), 7},
        {"105000 nested brackets, closed", std::string(105000, '[') + std::string(105000, ']'), 7},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.fault);
        loadReference();
        // The reference board has been taken by no level: drop it, as a level started
        // from it would have, so "no board" means no board.
        const bool noBoard = std::string(bad.fault) == "no board and none left";
        if (noBoard) {
            files.dropBoard();
        }
        const model::LevelStart before = files.levelStart();
        const std::string path = writeFile("bad.json", bad.text);

        EXPECT_FALSE(files.read(path, bad.level));

        EXPECT_TRUE(sameStart(files.levelStart(), before));
        const std::vector<std::string> lines = takeLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        // The refused file took nothing away: the earlier board is still there to play.
        if (!noBoard) {
            EXPECT_TRUE(files.read(writeFile("no-board.json", "{\"move\":3}"), 7));
        }
    }
}

// Numbers a file can hold but the game cannot play: an endless move bonus, a level that
// never ends or is won before the first swipe. Each is refused with the value named.
TEST_F(LevelReaderTest, ValuesOutsideThePlayableBoundsAreRefusedNamingTheValue) {
    const std::string target2WithFirst = ",\"target_2\":[";
    const std::string zeros21 = ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
    struct Case {
        std::string members;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"\"move\":2147483647", "\"move\" is 2147483647, outside 0..999"},
        {"\"move\":2147483647,\"target\":-1", "\"move\" is 2147483647, outside 0..999"},
        {"\"move\":-5", "\"move\" is -5, outside 0..999"},
        {"\"move\":1000", "\"move\" is 1000, outside 0..999"},
        {"\"target\":-1", "\"target\" is -1, outside 0..100000000"},
        {"\"target\":100000001", "\"target\" is 100000001, outside 0..100000000"},
        {"\"a\":" + kGoodA + target2WithFirst + "-1" + zeros21,
         "\"target_2\" holds the value -1 outside 0..9999"},
        {"\"a\":" + kGoodA + target2WithFirst + "10000" + zeros21,
         "\"target_2\" holds the value 10000 outside 0..9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        loadReference();
        const model::LevelStart before = files.levelStart();
        EXPECT_FALSE(files.read(writeFile("bad.json", fileWith(c.members)), 7));
        EXPECT_TRUE(sameStart(files.levelStart(), before));
        const std::vector<std::string> lines = takeLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
}

TEST_F(LevelReaderTest, ValuesOnTheBoundsAreAccepted) {
    const std::string zeros21 = ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
    for (const std::string& members :
         {std::string("\"move\":0,\"target\":0"), std::string("\"move\":999,\"target\":100000000"),
          "\"target_2\":[9999" + zeros21}) {
        SCOPED_TRACE(members);
        loadReference();
        EXPECT_TRUE(
            files.read(writeFile("edge.json", fileWith("\"a\":" + kGoodA + "," + members)), 7));
    }
    EXPECT_EQ(files.levelStart().counts[0], 9999);
}

TEST_F(LevelReaderTest, MissingFileIsReportedAndChangesNothing) {
    loadReference();
    const model::LevelStart before = files.levelStart();
    EXPECT_FALSE(files.read("Level/no-such-level.json", 7));
    EXPECT_TRUE(sameStart(files.levelStart(), before));
    const std::vector<std::string> lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Level/no-such-level.json"), std::string::npos);
}

TEST_F(LevelReaderTest, TutorialLevelsKeepTheHandMadeColoursOthersDrawRandomOnes) {
    sim::LevelSpec spec;
    spec.a[0] = {1, 2, 3, 4, 5, 1, 2, 3};
    const std::string path = writeFile("row.json", spec.toJson());

    ASSERT_TRUE(files.read(path, 3));
    EXPECT_EQ(files.levelStart().colours[0], spec.a[0]);
    EXPECT_EQ(files.levelStart().kinds[0][2], 3);

    // The same file as level 5 over several seeds: the row is drawn, not copied.
    bool differs = false;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        engine::seedRandom(seed);
        ASSERT_TRUE(files.read(path, 5));
        for (int v : files.levelStart().colours[0]) {
            EXPECT_GE(v, 1);
            EXPECT_LE(v, 5);
        }
        differs = differs || files.levelStart().colours[0] != spec.a[0];
    }
    EXPECT_TRUE(differs);
}

TEST_F(LevelReaderTest, TutorialReservoirRowsAreDrawnRandomly) {
    sim::LevelSpec spec; // all ones
    ASSERT_TRUE(files.read(writeFile("t.json", spec.toJson()), 2));
    EXPECT_EQ(files.levelStart().colours[0], spec.a[0]);
    bool anyOther = false;
    for (int r = 8; r < 16; ++r) {
        for (int v : files.levelStart().colours[r]) {
            anyOther = anyOther || v != 1;
        }
    }
    EXPECT_TRUE(anyOther);
}

TEST_F(LevelReaderTest, RandomBoardsNeverHoldThreeInALineOverAllSixteenRows) {
    const std::string path = writeFile("ones.json", sim::LevelSpec().toJson());
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::seedRandom(seed);
        ASSERT_TRUE(files.read(path, 5 + static_cast<int>(seed % 3) * 60));
        EXPECT_FALSE(hasLineOfThree(files.levelStart().colours));
    }
}

TEST_F(LevelReaderTest, GapCellGivesColourZeroAndGapTileInEveryRowAndLevel) {
    sim::LevelSpec spec;
    for (int r : {0, 5, 7, 8, 12, 15}) {
        spec.a[r][3] = 0;
    }
    const std::string path = writeFile("gaps.json", spec.toJson());
    for (int level : {1, 4, 5, 100}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(files.read(path, level));
        for (int r : {0, 5, 7, 8, 12, 15}) {
            EXPECT_EQ(files.levelStart().colours[r][3], 0);
            EXPECT_EQ(files.levelStart().kinds[r][3], 0);
        }
    }
}

TEST_F(LevelReaderTest, TheFileIsReadAsItSaysWithoutAnyDraw) {
    sim::LevelSpec spec;
    spec.a[9][2] = 0;
    spec.b[7][7] = 30;
    spec.move = 31;
    spec.target = 2500;
    spec.gap = 1;
    spec.target_2[21] = 4;
    const std::string path = writeFile("spec.json", spec.toJson());

    engine::seedRandom(9);
    const std::optional<LevelFile> file = readLevelFile(path, {});
    const int drawAfterReading = nextDraw();
    engine::seedRandom(9);
    EXPECT_EQ(drawAfterReading, nextDraw()); // the colours are dealt by whoever starts it

    ASSERT_TRUE(file);
    EXPECT_EQ(file->cellCodes, spec.a);
    ASSERT_EQ(file->blockerRows.size(), 8u);
    for (std::size_t r = 0; r < 8; ++r) {
        EXPECT_TRUE(std::equal(spec.b[r].begin(), spec.b[r].end(), file->blockerRows[r].begin(),
                               file->blockerRows[r].end()));
    }
    EXPECT_EQ(file->moves, 31);
    EXPECT_EQ(file->targetScore, 2500);
    EXPECT_EQ(file->boardOffset, 1);
    EXPECT_TRUE(std::equal(spec.target_2.begin(), spec.target_2.end(), file->targetCounts.begin(),
                           file->targetCounts.end()));
}

// A file without a board plays the last one again, as it was dealt (nothing is drawn),
// and every member it leaves out keeps the value of the file before.
TEST_F(LevelReaderTest, MissingMembersKeepThePreviousValues) {
    loadReference();
    const model::LevelStart before = files.levelStart();
    engine::seedRandom(4);
    const std::optional<LevelFile> file =
        files.read(writeFile("partial.json", "{\"target\": 99}"), 7);
    const int drawAfterReading = nextDraw();
    engine::seedRandom(4);
    EXPECT_EQ(drawAfterReading, nextDraw());

    ASSERT_TRUE(file);
    EXPECT_FALSE(file->cellCodes);
    EXPECT_FALSE(file->moves);
    EXPECT_FALSE(file->boardOffset); // the offset in effect stays: that is the screen's
    const model::LevelStart& start = files.levelStart();
    EXPECT_EQ(start.targetScore, 99);
    EXPECT_EQ(start.moves, 17);
    EXPECT_EQ(start.colours, before.colours);
    EXPECT_EQ(start.kinds, before.kinds);
    EXPECT_EQ(start.counts, before.counts);
    EXPECT_EQ(start.blockers, before.blockers);
}

TEST_F(LevelReaderTest, ShortStoneGridFillsOnlyTheCellsItNames) {
    loadReference();
    ASSERT_TRUE(files.read(writeFile("b.json", "{\"b\": [[7, 30]]}"), 7));
    EXPECT_EQ(files.levelStart().blockers[0][0], 7);
    EXPECT_EQ(files.levelStart().blockers[0][1], 30);
    EXPECT_EQ(files.levelStart().blockers[3][4], 5);
}

// The gameplay roots read in one sequence: a level whose file has no "b" starts with the
// stones of the file read before it, and a level started from a board uses it up.
TEST_F(LevelReaderTest, LevelsStartedInTurnShareTheSequence) {
    sim::LevelSpec first;
    first.b[3][4] = 5;
    ASSERT_TRUE(harness->startLevelSpec(first, 20));
    EXPECT_EQ(GameScene::stones[3][4], 5);

    ASSERT_TRUE(harness->startLevelJson("{\"a\":" + kGoodA + "}", 20));
    EXPECT_EQ(GameScene::stones[3][4], 5);
    takeLogLines();

    EXPECT_FALSE(harness->startLevelJson("{\"move\":3}", 20));
    const std::vector<std::string> lines = takeLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("there is no board"), std::string::npos) << lines[0];

    // A new harness is a new game: nothing is inherited.
    harness.reset();
    harness.emplace();
    ASSERT_TRUE(harness->startLevelJson("{\"a\":" + kGoodA + "}", 20));
    EXPECT_EQ(GameScene::stones[3][4], 0);
}

// Leaving a level clears the board offset; the next file without "gap" keeps 0, and
// one without "move" keeps the previous level's moves.
TEST_F(LevelReaderTest, NextLevelStartsWithoutTheOffsetOfTheLevelLeft) {
    sim::LevelSpec first;
    first.gap = 2;
    first.move = 13;
    ASSERT_TRUE(harness->startLevelSpec(first, 6));
    EXPECT_EQ(Utility::boardOffset, 2);
    ASSERT_TRUE(harness->settle(10)); // the back key waits for the target intro
    harness->keyBack();
    harness->wait(1.0);
    ASSERT_EQ(harness->sceneName(), "levelselect");
    EXPECT_EQ(Utility::boardOffset, 0);

    const std::string noGapNoMove = "{\"target\":10,\"a\":" + kGoodA + "}";
    ASSERT_TRUE(harness->startLevelJson(noGapNoMove, 6));
    EXPECT_EQ(Utility::boardOffset, 0);
    EXPECT_EQ(Controller::levelFiles.levelStart().moves, 13);

    // A level started straight from another keeps its own offset: the root fading out
    // must not clear the one the next root has just read.
    sim::LevelSpec next;
    next.gap = 3;
    ASSERT_TRUE(harness->startLevelSpec(next, 7));
    harness->wait(1.0);
    EXPECT_EQ(Utility::boardOffset, 3);
}

} // namespace
} // namespace coretest
