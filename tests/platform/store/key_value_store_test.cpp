#include "tests/platform/assets/temp_assets.h"

#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using testing_support::TempAssets;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { file = temp.path("save/store.xml"); }
    void TearDown() override { store->open(""); }
    TempAssets temp; // a scratch folder and the log
    KeyValueStore* store = KeyValueStore::getInstance();
    std::string file;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAFlushAndAReopen) {
    store->open(file);
    const std::string stars(192 * 2 - 1, ',');
    store->setStringForKey("StarValues", "3,2,1," + stars);
    store->setStringForKey("odd <key> & \"name\"", "a<b>&c\"d'\n line two");
    store->setIntegerForKey("unlockValue", 193);
    store->setIntegerForKey("negative", -42);
    store->setFloatForKey("volume", 0.1f);
    store->setBoolForKey("sound", false);
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    store->open("");
    EXPECT_FALSE(store->hasKey("unlockValue"));
    store->open(file);
    EXPECT_EQ(store->getStringForKey("StarValues"), "3,2,1," + stars);
    EXPECT_EQ(store->getStringForKey("odd <key> & \"name\""), "a<b>&c\"d'\n line two");
    EXPECT_EQ(store->getIntegerForKey("unlockValue", 1), 193);
    EXPECT_EQ(store->getIntegerForKey("negative"), -42);
    EXPECT_EQ(store->getFloatForKey("volume"), 0.1f);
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

TEST_F(KeyValueStoreTest, ACorruptFileIsLoggedKeptAsideAndReadAsEmpty) {
    const char* bad[] = {"<store><entry key=\"a\">1</entry>", "garbage \x01\x02", "<other/>",
                         "<store><entry>no key</entry></store>"};
    for (const char* content : bad) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << content;
        fs::remove(file + ".corrupt");
        const int before = temp.linesWith("key-value store '" + file + "'");
        store->open(file);
        EXPECT_FALSE(store->hasKey("a")) << content;
        EXPECT_EQ(temp.linesWith("key-value store '" + file + "'"), before + 1) << content;
        // Nothing is destroyed: the file is untouched until the next flush, and a copy stays.
        EXPECT_EQ(readFile(file), content);
        EXPECT_EQ(readFile(file + ".corrupt"), content);
    }
    store->setIntegerForKey("unlockValue", 5);
    ASSERT_TRUE(store->flush());
    store->open(file);
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 5);
    EXPECT_TRUE(fs::exists(file + ".corrupt"));
}

TEST_F(KeyValueStoreTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    store->open(file);
    store->setIntegerForKey("unlockValue", 3);
    ASSERT_TRUE(store->flush());
    const std::string saved = readFile(file);
    // A folder where the temporary file should go makes the write fail.
    fs::create_directories(file + ".tmp");
    store->setIntegerForKey("unlockValue", 4);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(readFile(file), saved);
    EXPECT_EQ(temp.linesWith("cannot write"), 1);
}

TEST_F(KeyValueStoreTest, AMemoryOnlyStoreWritesNothing) {
    store->open("");
    store->setIntegerForKey("unlockValue", 9);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 9);
    store->clear();
    EXPECT_FALSE(store->hasKey("unlockValue"));
}

} // namespace
