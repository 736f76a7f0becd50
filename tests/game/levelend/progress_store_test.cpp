// The stored progress: the list text both ways, loading a damaged save safely, and the
// win and fail updates (unlocking, best scores kept, stars never lowered, level 192).
#include "game/levelend/progress_store.h"
#include "platform/base/log.h"
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levelend_test {
namespace {

using isles::ProgressArray;

// Damaged lists are logged; the tests keep those lines off the console.
class ProgressListText : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogToStderr(false); }
};

// Gives each test an empty store and default progress, and gathers the log lines written
// meanwhile. The store is one shared instance, so it is cleared both before and after a test to
// keep saved keys from leaking into the next one.
class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        store = engine::KeyValueStore::getInstance();
        store->open("");
        store->clear();
        // The sink captures this fixture, so TearDown has to remove it before the object goes
        // away; a later log line would otherwise write into a dead vector.
        sink = engine::addLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        engine::removeLogSink(sink);
        store->clear();
    }

    // Entry i of a stored list, read back the strict way (no forgiving parser).
    std::vector<std::string> storedPieces(const char* key) const {
        // Starting with one empty piece makes n commas give n + 1 pieces. A missing key therefore
        // reads as one empty piece, and a trailing comma adds an empty piece that the size checks
        // notice.
        std::vector<std::string> pieces{""};
        for (char ch : store->getStringForKey(key, "")) {
            if (ch == ',') {
                pieces.emplace_back();
            } else {
                pieces.back() += ch;
            }
        }
        return pieces;
    }

    engine::KeyValueStore* store = nullptr;
    isles::PlayerProgress progress;
    std::vector<std::string> logs;
    // The handle from addLogSink, needed to remove the same sink again.
    int sink = 0;
};

TEST_F(ProgressListText, EncodesValuesInOrderWithSingleCommasAndSigns) {
    const int mixed[] = {3, 0, 2};
    const int signedValues[] = {-1, 15};
    EXPECT_EQ(isles::storedListText(mixed, 3), "3,0,2");
    EXPECT_EQ(isles::storedListText(signedValues, 2), "-1,15");
    // A count of zero and a null array both give empty text, even when the count beside the null
    // is 3.
    EXPECT_EQ(isles::storedListText(mixed, 0), "");
    EXPECT_EQ(isles::storedListText(nullptr, 3), "");
}

struct ParseCase {
    const char* text;
    std::vector<int> firstEntries; // entries 0.. after parsing into a zeroed array
};

TEST_F(ProgressListText, ParsesPiecesByIndexForgivingBlanksAndJunk) {
    // A blank or unreadable piece counts as 0 but still uses up its index: in "3,,2" the 2 lands
    // on entry 2, and in "x,5" the 5 lands on entry 1. Leading digits count, so "12abc" gives 12.
    const ParseCase cases[] = {
        {"3,0,2", {3, 0, 2, 0}},   {"3,,2", {3, 0, 2, 0}},    {"3,", {3, 0}}, {" 7", {7, 0}},
        {"x,5", {0, 5, 0}},        {"12abc,-4", {12, -4, 0}}, {"", {0, 0}},   {"+8", {8}},
        {"99999999999,6", {0, 6}}, // too big for an int: read as 0, index still used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Zeroed for each case, so a 0 here may be parsed or simply untouched. The next test tells
        // the two apart by filling with 9.
        ProgressArray values{};
        isles::parseProgressList(c.text, values);
        for (std::size_t i = 0; i < c.firstEntries.size(); ++i) {
            EXPECT_EQ(values[i], c.firstEntries[i]) << "entry " << i;
        }
    }
}

TEST_F(ProgressListText, EntriesWithoutAPieceKeepTheirValues) {
    ProgressArray values{};
    values.fill(9);
    isles::parseProgressList("1,2", values);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 9);
    // Index 191 is the last level, 192, so the untouched stretch is checked right up to its end.
    EXPECT_EQ(values[191], 9);
}

TEST_F(ProgressListText, PiecesPastTheLastLevelAreIgnored) {
    std::string text;
    // Builds "1,2,...,200", eight pieces more than there are levels. Piece 192 must land in the
    // last entry and the rest must be dropped.
    for (int i = 0; i < 200; ++i) {
        text += (i ? "," : "") + std::to_string(i + 1);
    }
    // Guard values on both sides catch a write past the array.
    struct Guarded {
        // The text holds only 1 to 200, so a guard that no longer reads -7 was overwritten by a
        // stray piece.
        int before = -7;
        ProgressArray values{};
        int after = -7;
    } g;
    isles::parseProgressList(text, g.values);
    EXPECT_EQ(g.values[0], 1);
    EXPECT_EQ(g.values[191], 192);
    EXPECT_EQ(g.before, -7);
    EXPECT_EQ(g.after, -7);
}

TEST_F(ProgressListText, AllLevelsRoundTrip) {
    ProgressArray values{};
    for (int i = 0; i < isles::kLevelCount; ++i) {
        // Spreads the values so that a swapped or shifted entry shows up. Entry 0 becomes -50,
        // which tests the sign, and entry 13 wraps from 102947 to 2944.
        values[i] = (i * 7919) % 100003 - (i % 5 == 0 ? 50 : 0);
    }
    const std::string text = isles::storedListText(values.data(), isles::kLevelCount);
    // 192 entries need 191 commas between them and none at the end.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 191);
    EXPECT_NE(text.back(), ',');
    ProgressArray back{};
    isles::parseProgressList(text, back);
    EXPECT_EQ(back, values);
}

TEST_F(ProgressStoreTest, LoadingADamagedSaveReadsSafeValuesAndLogs) {
    // Stars outside 0 to 3 load as 0 and are not clamped, so 7 does not become 3. Each bad entry
    // leaves its neighbours in place: the 2 is still read as level 4.
    store->setStringForKey("StarValues", "3,7,-1,2,junk");
    store->setStringForKey("BestScores", "500,-20,99999999999999,40");
    isles::loadStarsAndScores(progress);
    EXPECT_EQ(progress.stars[0], 3);
    EXPECT_EQ(progress.stars[1], 0);
    EXPECT_EQ(progress.stars[2], 0);
    EXPECT_EQ(progress.stars[3], 2);
    EXPECT_EQ(progress.stars[4], 0);
    EXPECT_EQ(progress.bestScores[0], 500);
    EXPECT_EQ(progress.bestScores[1], -20); // the list keeps its minus signs
    EXPECT_EQ(progress.bestScores[2], 0);
    EXPECT_EQ(progress.bestScores[3], 40);
    const auto mentions = [this](const std::string& word) {
        return std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.find(word) != std::string::npos;
        });
    };
    // Three star entries are damaged, yet the list is reported in a single line.
    EXPECT_EQ(mentions("StarValues"), 1);
    EXPECT_GE(mentions("BestScores"), 1);
}

TEST_F(ProgressStoreTest, LoadingClearsEntriesTheSaveDoesNotHold) {
    // The old values are non-zero on purpose. The list parser leaves entries without a piece
    // alone, so loading has to clear them itself, or progress from before would mix with the save.
    // BestScores is not stored at all and must come out as zeros.
    progress.stars.fill(2);
    progress.bestScores.fill(900);
    store->setStringForKey("StarValues", "1");
    isles::loadStarsAndScores(progress);
    EXPECT_EQ(progress.stars[0], 1);
    EXPECT_EQ(progress.stars[1], 0);
    EXPECT_EQ(progress.bestScores[0], 0);
}

TEST_F(ProgressStoreTest, UnlockedLevelOutsideTheLevelsIsKeptInRange) {
    struct Case {
        bool present;
        int stored;
        int loaded;
    };
    // A missing key means level 1, and stored numbers are pulled into 1 to 192: -5 becomes 1 and
    // 500 becomes 192.
    const Case cases[] = {
        {false, 0, 1}, {true, 37, 37}, {true, 0, 1}, {true, -5, 1}, {true, 500, 192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Removes the number of the round before, so that the key exists only when the case asks
        // for it.
        store->deleteKey("unlockValue");
        if (c.present) {
            store->setIntegerForKey("unlockValue", c.stored);
        }
        EXPECT_EQ(isles::loadUnlockLevel(), c.loaded);
    }
}

TEST_F(ProgressStoreTest, FirstWinOfLevelOneStoresUnlockStarsAndScore) {
    // recordWin takes the stars from memory and is given only the level and the score, so they
    // must be set before the call. Level n lives at index n - 1.
    progress.stars[0] = 2; // raised during play
    isles::recordWin(progress, 1, 4321);
    EXPECT_EQ(progress.unlockedLevel, 2);
    EXPECT_EQ(store->getIntegerForKey("unlockValue", 0), 2);
    const auto stars = storedPieces("StarValues");
    const auto scores = storedPieces("BestScores");
    // A win writes both lists in full, with zeros for levels not yet played.
    ASSERT_EQ(stars.size(), 192u);
    ASSERT_EQ(scores.size(), 192u);
    EXPECT_EQ(stars[0], "2");
    EXPECT_EQ(scores[0], "4321");
    EXPECT_EQ(stars[1], "0");
    EXPECT_EQ(scores[191], "0");
}

TEST_F(ProgressStoreTest, ReplayingAnOlderLevelLeavesTheUnlockAlone) {
    // Level 5 lies below the newest unlocked level, 9, so winning it opens nothing new.
    progress.unlockedLevel = 9;
    store->setIntegerForKey("unlockValue", 9);
    isles::recordWin(progress, 5, 100);
    EXPECT_EQ(progress.unlockedLevel, 9);
    EXPECT_EQ(store->getIntegerForKey("unlockValue", 0), 9);
}

TEST_F(ProgressStoreTest, WinningTheLastLevelKeepsTheStoredUnlockAt192) {
    progress.unlockedLevel = 192;
    store->setIntegerForKey("unlockValue", 192);
    isles::recordWin(progress, 192, 100);
    // In memory the unlock moves one past the last level, while the stored number stays at 192.
    // Code that uses unlockedLevel as a level number has to allow for 193.
    EXPECT_EQ(progress.unlockedLevel, 193);
    EXPECT_EQ(store->getIntegerForKey("unlockValue", 0), 192);
}

TEST_F(ProgressStoreTest, BestScoreIsReplacedOnlyByAStrictlyHigherOne) {
    // With 20 unlocked, level 7 is a replay, which shows that best scores are kept up to date for
    // older levels too. The runs share one progress: 400 after 500 changes nothing, and 501
    // replaces it.
    progress.unlockedLevel = 20;
    const int scores[] = {500, 400, 500, 501};
    const int best[] = {500, 500, 500, 501};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(scores[i]);
        isles::recordWin(progress, 7, scores[i]);
        EXPECT_EQ(progress.bestScores[6], best[i]);
        EXPECT_EQ(storedPieces("BestScores")[6], std::to_string(best[i]));
    }
}

TEST_F(ProgressStoreTest, AWeakerReplayKeepsTheStarsEarnedBefore) {
    progress.unlockedLevel = 20;
    // The seventh entry belongs to level 7, index 6.
    store->setStringForKey("StarValues", "0,0,0,0,0,0,3");
    store->setStringForKey("BestScores", "0,0,0,0,0,0,9000");
    isles::loadStarsAndScores(progress);
    // The replay's play raises stars only when higher (the score step), so a one-star
    // replay leaves the three stars in memory; the win writes them back unchanged.
    isles::recordWin(progress, 7, 1200);
    EXPECT_EQ(storedPieces("StarValues")[6], "3");
    EXPECT_EQ(storedPieces("BestScores")[6], "9000");
}

TEST_F(ProgressStoreTest, FailingClearsStarsOfTheNewestLevelOnly) {
    progress.unlockedLevel = 12;
    progress.stars[11] = 2;
    progress.stars[4] = 3;
    // Level 12 is the newest, so its stars at index 11 go back to 0; level 5 was passed before and
    // keeps its three. SetUp emptied the store, so a StarValues key could only come from these
    // calls.
    isles::recordFail(progress, 12);
    isles::recordFail(progress, 5);
    EXPECT_EQ(progress.stars[11], 0);
    EXPECT_EQ(progress.stars[4], 3);
    EXPECT_FALSE(store->hasKey("StarValues")) << "a failure writes nothing";
}

TEST_F(ProgressStoreTest, LevelNumbersOutsideTheLevelsTouchNothing) {
    // With the unlock at 0, level 0 would count as the newest level, so only the range check keeps
    // the win from raising it to 1. Level 193 tries the other end, where its index, 192, is one
    // past the last entry.
    progress.unlockedLevel = 0;
    isles::recordWin(progress, 0, 100);
    isles::recordFail(progress, 0);
    isles::recordWin(progress, 193, 100);
    EXPECT_EQ(progress.unlockedLevel, 0);
    EXPECT_FALSE(store->hasKey("BestScores"));
    EXPECT_FALSE(logs.empty());
}

} // namespace
} // namespace levelend_test
