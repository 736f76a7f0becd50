// The level reader: well-formed files fill the level state as the file says; every
// kind of broken file is rejected as a whole with one log line naming it.
#include "core_fixture.h"

#include "game/core/tiles.h"
#include "platform/base/random.h"

#include <algorithm>

namespace coretest {
namespace {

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
    std::string out = "[";
    for (int i = 0; i < 16; ++i) {
        out += (i ? "," : "") + (i == index ? row : kRow8);
    }
    return out + "]";
}

std::string fileWith(const std::string& members) {
    return "{" + members + "}";
}

bool hasLineOfThree(const std::array<std::array<int, 8>, 16>& a) {
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int v = a[r][c];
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

class LevelReaderTest : public CoreTest {
protected:
    // A first, well-formed level with values no later file repeats by accident.
    void loadReference() {
        GameScene::currentLevelNumber = 7;
        sim::LevelSpec spec;
        spec.move = 17;
        spec.target = 4321;
        spec.gap = 2;
        spec.target_2[1] = 9;
        spec.b[3][4] = 5;
        ASSERT_TRUE(LevelReadFromJson::read_Json(writeFile("ref.json", spec.toJson())));
        harness->takeEvents();
    }
};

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
        // The reference board has been taken by no level: drop it, as a finished
        // level would have, so "no board" means no board.
        if (std::string(bad.fault) == "no board and none left") {
            LevelReadFromJson::releaseUnadoptedTiles();
        }
        GameScene::currentLevelNumber = bad.level;
        const LevelState before = LevelState::take();
        const std::string path = writeFile("bad.json", bad.text);

        EXPECT_FALSE(LevelReadFromJson::read_Json(path));

        EXPECT_TRUE(LevelState::take() == before);
        const std::vector<std::string> lines = takeLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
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
        const LevelState before = LevelState::take();
        EXPECT_FALSE(LevelReadFromJson::read_Json(writeFile("bad.json", fileWith(c.members))));
        EXPECT_TRUE(LevelState::take() == before);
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
        EXPECT_TRUE(LevelReadFromJson::read_Json(
            writeFile("edge.json", fileWith("\"a\":" + kGoodA + "," + members))));
    }
    EXPECT_EQ(LevelReadFromJson::target_Values[0], 9999);
}

TEST_F(LevelReaderTest, MissingFileIsReportedAndChangesNothing) {
    loadReference();
    const LevelState before = LevelState::take();
    EXPECT_FALSE(LevelReadFromJson::read_Json("Level/no-such-level.json"));
    EXPECT_TRUE(LevelState::take() == before);
    const std::vector<std::string> lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Level/no-such-level.json"), std::string::npos);
}

TEST_F(LevelReaderTest, TutorialLevelsKeepTheHandMadeColoursOthersDrawRandomOnes) {
    sim::LevelSpec spec;
    spec.a[0] = {1, 2, 3, 4, 5, 1, 2, 3};
    const std::string path = writeFile("row.json", spec.toJson());

    GameScene::currentLevelNumber = 3;
    ASSERT_TRUE(LevelReadFromJson::read_Json(path));
    EXPECT_EQ(LevelReadFromJson::level_Array[0], spec.a[0]);
    EXPECT_EQ(GameScene::tile_Array[0][2]->kind, 3);

    // The same file as level 5 over several seeds: the row is drawn, not copied.
    bool differs = false;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        engine::seedRandom(seed);
        GameScene::currentLevelNumber = 5;
        ASSERT_TRUE(LevelReadFromJson::read_Json(path));
        for (int v : LevelReadFromJson::level_Array[0]) {
            EXPECT_GE(v, 1);
            EXPECT_LE(v, 5);
        }
        differs = differs || LevelReadFromJson::level_Array[0] != spec.a[0];
    }
    EXPECT_TRUE(differs);
}

TEST_F(LevelReaderTest, TutorialReservoirRowsAreDrawnRandomly) {
    sim::LevelSpec spec; // all ones
    GameScene::currentLevelNumber = 2;
    ASSERT_TRUE(LevelReadFromJson::read_Json(writeFile("t.json", spec.toJson())));
    EXPECT_EQ(LevelReadFromJson::level_Array[0], spec.a[0]);
    bool anyOther = false;
    for (int r = 8; r < 16; ++r) {
        for (int v : LevelReadFromJson::level_Array[r]) {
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
        GameScene::currentLevelNumber = 5 + static_cast<int>(seed % 3) * 60;
        ASSERT_TRUE(LevelReadFromJson::read_Json(path));
        EXPECT_FALSE(hasLineOfThree(LevelReadFromJson::level_Array));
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
        GameScene::currentLevelNumber = level;
        ASSERT_TRUE(LevelReadFromJson::read_Json(path));
        for (int r : {0, 5, 7, 8, 12, 15}) {
            EXPECT_EQ(LevelReadFromJson::level_Array[r][3], 0);
            EXPECT_EQ(GameScene::tile_Array[r][3]->kind, 0);
        }
    }
}

TEST_F(LevelReaderTest, MissingMembersKeepThePreviousValues) {
    loadReference();
    const auto targets = LevelReadFromJson::target_Values;
    const auto stones = LevelReadFromJson::blockers;
    ASSERT_TRUE(LevelReadFromJson::read_Json(writeFile("partial.json", "{\"target\": 99}")));
    EXPECT_EQ(LevelReadFromJson::target, 99);
    EXPECT_EQ(LevelReadFromJson::moves, 17);
    EXPECT_EQ(LevelReadFromJson::drawing_Gap, 2);
    EXPECT_EQ(LevelReadFromJson::target_Values, targets);
    EXPECT_EQ(LevelReadFromJson::blockers, stones);
}

TEST_F(LevelReaderTest, ShortStoneGridFillsOnlyTheCellsItNames) {
    loadReference();
    ASSERT_TRUE(LevelReadFromJson::read_Json(writeFile("b.json", "{\"b\": [[7, 30]]}")));
    EXPECT_EQ(LevelReadFromJson::blockers[0][0], 7);
    EXPECT_EQ(LevelReadFromJson::blockers[0][1], 30);
    EXPECT_EQ(LevelReadFromJson::blockers[3][4], 5);
}

// Leaving a level clears the board offset; the next file without "gap" keeps 0, and
// one without "move" keeps the previous level's moves.
TEST_F(LevelReaderTest, NextLevelStartsWithoutTheOffsetOfTheLevelLeft) {
    sim::LevelSpec first;
    first.gap = 2;
    first.move = 13;
    ASSERT_TRUE(harness->startLevelSpec(first, 6));
    EXPECT_EQ(LevelReadFromJson::drawing_Gap, 2);
    ASSERT_TRUE(harness->settle(10)); // the back key waits for the target intro
    harness->keyBack();
    harness->wait(1.0);
    ASSERT_EQ(harness->sceneName(), "levelselect");
    EXPECT_EQ(LevelReadFromJson::drawing_Gap, 0);

    const std::string noGapNoMove = "{\"target\":10,\"a\":" + kGoodA + "}";
    ASSERT_TRUE(harness->startLevelJson(noGapNoMove, 6));
    EXPECT_EQ(LevelReadFromJson::drawing_Gap, 0);
    EXPECT_EQ(LevelReadFromJson::moves, 13);

    // A level started straight from another keeps its own offset: the root fading out
    // must not clear the one the next root has just read.
    sim::LevelSpec next;
    next.gap = 3;
    ASSERT_TRUE(harness->startLevelSpec(next, 7));
    harness->wait(1.0);
    EXPECT_EQ(LevelReadFromJson::drawing_Gap, 3);
}

} // namespace
} // namespace coretest
