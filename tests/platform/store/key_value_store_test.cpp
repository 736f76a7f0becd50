/*
 * Checks a process-wide key-value store against real files in a scratch folder. Setters change
 * values in memory, flush hands them to a writer, and finishWrites waits for the disk and tells
 * whether the save succeeded; opening a path replaces what is in memory with what that file
 * yields. A test therefore opens its path before it sets values. Damaged, stale or unusable paths
 * are staged by writing files or folders directly, and the outcome is read from the getters, the
 * files left behind and the counted log lines.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/store/store_test_files.h"

#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using testing_support::readWholeFile;
using testing_support::TempAssets;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { file = temp.path("save/store.xml"); }
    // The store outlives the fixture, so it is turned away from the scratch file before temp goes;
    // with an empty path it lives in memory only.
    void TearDown() override { store->open(""); }
    TempAssets temp; // a scratch folder and the log
    KeyValueStore* store = KeyValueStore::getInstance();
    std::string file;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAFlushAndAReopen) {
    store->open(file);
    const std::string stars(192 * 2 - 1, ',');
    store->setStringForKey("StarValues", "3,2,1," + stars);
    // Markup characters sit in both the key, saved as an XML attribute, and the value, saved as
    // element text; unescaped they would break the file.
    store->setStringForKey("odd <key> & \"name\"", "a<b>&c\"d'\n line two");
    store->setIntegerForKey("unlockValue", 193);
    store->setIntegerForKey("negative", -42);
    store->setFloatForKey("volume", 0.1f);
    store->setBoolForKey("sound", false);
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(store->finishWrites());
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    // Drops the values from memory, so the getters after the next open can only be answered from
    // the file.
    store->open("");
    EXPECT_FALSE(store->hasKey("unlockValue"));
    store->open(file);
    EXPECT_EQ(store->getStringForKey("StarValues"), "3,2,1," + stars);
    EXPECT_EQ(store->getStringForKey("odd <key> & \"name\""), "a<b>&c\"d'\n line two");
    EXPECT_EQ(store->getIntegerForKey("unlockValue", 1), 193);
    EXPECT_EQ(store->getIntegerForKey("negative"), -42);
    // Exact equality: the saved text must carry enough digits to read back as the same float.
    EXPECT_EQ(store->getFloatForKey("volume"), 0.1f);
    // The default is the opposite of the stored value, so a lost entry cannot pass for one that
    // was read.
    EXPECT_FALSE(store->getBoolForKey("sound", true));
}

TEST_F(KeyValueStoreTest, MissingOrUnreadableValuesGiveTheDefaults) {
    store->open(file); // no file yet: a first run
    store->setStringForKey("text", "12abc");
    store->setStringForKey("yes", "true");
    struct Case {
        const char* key;
        int intDefault, intValue;
        float floatValue;
        bool boolValue;
    };
    // A number must use up the whole text: "12abc" gives the default 7, not 12. intDefault goes
    // only to the integer getter; the other two are given -1 and true.
    const Case cases[] = {
        {"absent", 1, 1, -1.0f, true}, // every getter's default
        {"text", 7, 7, -1.0f, true},   // not a number, not a boolean
        {"yes", 7, 7, -1.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->getIntegerForKey(c.key, c.intDefault), c.intValue) << c.key;
        EXPECT_EQ(store->getFloatForKey(c.key, -1.0f), c.floatValue) << c.key;
        EXPECT_EQ(store->getBoolForKey(c.key, true), c.boolValue) << c.key;
    }
    EXPECT_EQ(store->getStringForKey("absent", "def"), "def");
    store->deleteKey("text");
    EXPECT_FALSE(store->hasKey("text"));
}

// A damaged save gives back every entry that still reads, whatever the damage did to the
// others, and says what it kept.
TEST_F(KeyValueStoreTest, ACorruptFileKeepsEveryEntryThatStillReads) {
    const std::string stars = "<entry key=\"StarValues\">3,2,1</entry>";
    const std::string scores = "<entry key=\"BestScores\">900,0,4200</entry>";
    const std::string unlock = "<entry key=\"unlockValue\">4</entry>";
    const std::string whole = "<store>" + stars + scores + unlock + "</store>";
    struct Case {
        const char* damage;
        std::string content;
        std::map<std::string, std::string> kept;
    };
    // The cut after "42" leaves "900,0,42", whose last number may be incomplete, so the list is
    // kept only up to its last comma, as "900,0". substr(0, 14) stops right after "<entry ",
    // before the key, and substr(0, 20) stops inside the key at "unlockVa", so neither piece
    // yields an entry.
    const std::vector<Case> cases = {
        {"cut after the last entry",
         "<store>" + stars + scores + unlock,
         {{"StarValues", "3,2,1"}, {"BestScores", "900,0,4200"}, {"unlockValue", "4"}}},
        {"cut inside the scores list",
         whole.substr(0, whole.find("4200") + 2),
         {{"StarValues", "3,2,1"}, {"BestScores", "900,0"}}},
        {"cut inside the stars' opening tag", whole.substr(0, 14), {}},
        {"garbage in the middle entry",
         "<store>" + stars + "<entry key=\"BestScores\">9<\x01</entry>" + unlock + "</store>",
         {{"StarValues", "3,2,1"}, {"unlockValue", "4"}}},
        {"an entry without a key",
         "<store>" + stars + "<entry>1</entry>" + unlock + "</store>",
         {{"StarValues", "3,2,1"}, {"unlockValue", "4"}}},
        {"an empty value and a cut",
         "<store><entry key=\"e\" />" + unlock.substr(0, 20),
         {{"e", ""}}},
        {"not a store at all", "garbage \x01\x02", {}},
        {"another root element", "<other/>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << c.content;
        // Frees the name for this case's copy. With the earlier copy still there the new one would
        // get a number, and the check on .corrupt would read the wrong content.
        fs::remove(file + ".corrupt");
        // The log grows over all cases, so the one line per open shows only as a difference.
        const int before = temp.linesWith("key-value store '" + file + "'");
        store->open(file);
        for (const auto& [key, value] : c.kept) {
            // The fallback tells a missing key from an empty value that was kept, as for "e".
            EXPECT_EQ(store->getStringForKey(key, "(absent)"), value) << key;
        }
        // Also catches entries left over from the case before, since the same store is reopened.
        for (const char* key : {"StarValues", "BestScores", "unlockValue", "e"}) {
            EXPECT_EQ(store->hasKey(key), c.kept.count(key) != 0) << key;
        }
        EXPECT_EQ(temp.linesWith("key-value store '" + file + "'"), before + 1);
        ASSERT_FALSE(temp.lines().empty());
        EXPECT_NE(
            temp.lines().back().find("recovered " + std::to_string(c.kept.size()) + " entries"),
            std::string::npos)
            << temp.lines().back();
        // Nothing is destroyed: the file is untouched until the next flush, and a copy stays.
        EXPECT_EQ(readWholeFile(file), c.content);
        EXPECT_EQ(readWholeFile(file + ".corrupt"), c.content);
    }
    // The next save holds what was recovered and what was won since.
    store->setIntegerForKey("unlockValue", 5);
    ASSERT_TRUE(store->flush());
    // Opened right after flush, without finishWrites: the store must still come back with the save
    // just handed over.
    store->open(file);
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 5);
    EXPECT_TRUE(fs::exists(file + ".corrupt"));
}

TEST_F(KeyValueStoreTest, CopiesOfCorruptFilesAreNumberedNeverOverwritten) {
    fs::create_directories(fs::path(file).parent_path());
    for (const char* content : {"first damage", "second damage", "third damage"}) {
        std::ofstream(file, std::ios::binary) << content;
        store->open(file);
    }
    EXPECT_EQ(readWholeFile(file + ".corrupt"), "first damage");
    EXPECT_EQ(readWholeFile(file + ".corrupt.2"), "second damage");
    EXPECT_EQ(readWholeFile(file + ".corrupt.3"), "third damage");
    EXPECT_EQ(temp.linesWith("copy kept as '" + file + ".corrupt.3'"), 1);
}

TEST_F(KeyValueStoreTest, AStaleTemporaryFileIsRemovedAtTheNextStart) {
    store->open(file);
    store->setIntegerForKey("unlockValue", 7);
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(store->finishWrites());
    // A save killed before its rename leaves a half-written temporary file.
    std::ofstream(file + ".tmp", std::ios::binary) << "<store><entry key=\"unlockValue\">9";
    store->open(file);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    // 7, not the 9 in the temporary file: a save that never reached its rename is not taken in.
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 7);
    EXPECT_EQ(temp.linesWith("removed '" + file + ".tmp' left by an unfinished save"), 1);
}

TEST_F(KeyValueStoreTest, AStorePathThatIsAFolderIsReportedAsSuch) {
    fs::create_directories(file);
    store->open(file);
    EXPECT_EQ(temp.linesWith("the path is a folder, not a file"), 1);
    EXPECT_EQ(temp.linesWith("XML"), 0);
    store->setIntegerForKey("unlockValue", 2);
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 2); // play goes on in memory
    // With a folder at its path the store refuses the flush at once, unlike a write that fails
    // later, whose flush still returns true.
    EXPECT_FALSE(store->flush());
    // Said once, at the start: a flush that saves nothing adds no line.
    EXPECT_EQ(temp.linesWith("the path is a folder, not a file"), 1);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(KeyValueStoreTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    store->open(file);
    store->setIntegerForKey("unlockValue", 3);
    ASSERT_TRUE(store->flush());
    // The first save must be on disk before it is read as the reference; after flush alone the
    // writer may still be busy.
    ASSERT_TRUE(store->finishWrites());
    const std::string saved = readWholeFile(file);
    // A folder where the temporary file should go makes the write fail.
    fs::create_directories(engine::temporaryNameFor(file));
    store->setIntegerForKey("unlockValue", 4);
    EXPECT_TRUE(store->flush()); // handed over: the disk is seen by the writer
    EXPECT_FALSE(store->finishWrites());
    EXPECT_EQ(readWholeFile(file), saved);
    EXPECT_EQ(temp.linesWith("key-value store '" + file + "': cannot create '" +
                             engine::temporaryNameFor(file) + "'"),
              1);
}

TEST_F(KeyValueStoreTest, AMemoryOnlyStoreWritesNothing) {
    store->open("");
    store->setIntegerForKey("unlockValue", 9);
    // Having no file to write to is not a failure, so flush reports success here.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 9);
    store->clear();
    EXPECT_FALSE(store->hasKey("unlockValue"));
}

} // namespace
