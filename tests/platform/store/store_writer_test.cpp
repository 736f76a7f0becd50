// Saving off the main thread: a flush hands the file to the writer thread, and what the
// game relies on still holds. A read after a save sees it; a save cut off half-way
// leaves the last whole file; a run of saves while the disk is busy costs one more
// write and leaves the last; the writes still waiting at exit reach the disk; a failed
// write is logged once, naming the file, by the next frame at the latest. A gate in the
// file layer holds the writer at a chosen step, so nothing here waits on the clock.
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/store/store_test_files.h"

#include "platform/engine/director.h"
#include "platform/store/durable_file.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::FileLayer;
using engine::KeyValueStore;
using engine::StoreWriter;
using testing_support::GatedFiles;
using testing_support::readWholeFile;
using testing_support::TempAssets;

class StoreWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = temp.path("save/store.xml");
        store->setFileLayer(&files);
    }
    void TearDown() override {
        files.letGo();
        store->open("");
        store->setFileLayer(nullptr);
    }
    TempAssets temp; // a scratch folder and the log
    GatedFiles files;
    KeyValueStore* store = KeyValueStore::getInstance();
    std::string file;
};

TEST_F(StoreWriterTest, AReadAfterASaveSeesTheSave) {
    store->open(file);
    store->setIntegerForKey("unlockValue", 12);
    ASSERT_TRUE(store->flush());
    // In memory at once; and a reopen (the next start) waits for the write under way.
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 12);
    store->open(file);
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 12);

    store->setIntegerForKey("unlockValue", 13);
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(store->finishWrites());
    EXPECT_NE(readWholeFile(file).find("<entry key=\"unlockValue\">13</entry>"), std::string::npos);
    EXPECT_FALSE(fs::exists(engine::temporaryNameFor(file)));
}

TEST_F(StoreWriterTest, ASaveCutOffHalfWayLeavesTheLastWholeFile) {
    store->open(file);
    store->setIntegerForKey("unlockValue", 4);
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(store->finishWrites());
    const std::string whole = readWholeFile(file);

    files.hold();
    store->setIntegerForKey("unlockValue", 5);
    ASSERT_TRUE(store->flush());
    files.waitUntilHeld();
    // A kill now finds half a temporary file beside the last whole save...
    EXPECT_EQ(readWholeFile(file), whole);
    EXPECT_TRUE(fs::exists(engine::temporaryNameFor(file)));
    files.letGo();
    ASSERT_TRUE(store->finishWrites());
    // ...and once the write is through, the new one alone.
    EXPECT_NE(readWholeFile(file).find("<entry key=\"unlockValue\">5</entry>"), std::string::npos);
    EXPECT_FALSE(fs::exists(engine::temporaryNameFor(file)));
}

TEST_F(StoreWriterTest, ManySavesWhileTheDiskIsBusyWriteTheLastOnce) {
    store->open(file);
    files.hold();
    store->setIntegerForKey("unlockValue", 1);
    ASSERT_TRUE(store->flush());
    files.waitUntilHeld();
    for (int level = 2; level <= 50; ++level) {
        store->setIntegerForKey("unlockValue", level);
        ASSERT_TRUE(store->flush());
    }
    files.letGo();
    ASSERT_TRUE(store->finishWrites());
    EXPECT_EQ(files.creates(), 2); // the one under way, then the newest of the 49 waiting
    store->open(file);
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 50);
}

TEST_F(StoreWriterTest, WritesStillWaitingAtExitReachTheDisk) {
    const std::string path = temp.path("exit/store.xml");
    auto writer = std::make_unique<StoreWriter>();
    files.hold();
    writer->write(path, "first", files);
    files.waitUntilHeld();
    writer->write(path, "second", files);
    writer->write(path, "last", files);
    files.letGo();
    writer.reset(); // what the process does at exit: no finish was asked for
    EXPECT_EQ(readWholeFile(path), "last");
    EXPECT_EQ(files.creates(), 2);
}

TEST_F(StoreWriterTest, AFailedWriteIsLoggedOnceNamingTheFile) {
    store->open(file);
    fs::create_directories(engine::temporaryNameFor(file)); // the temporary file cannot be made
    store->setIntegerForKey("unlockValue", 2);
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(store->finishWrites());
    const std::string line =
        "key-value store '" + file + "': cannot create '" + engine::temporaryNameFor(file) + "'";
    EXPECT_EQ(temp.linesWith(line), 1);
    EXPECT_TRUE(store->reportWrites()); // reported once, not again at the next frame
    EXPECT_EQ(temp.linesWith(line), 1);

    fs::remove(engine::temporaryNameFor(file));
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(store->finishWrites());
    store->open(file);
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 2);
}

TEST_F(StoreWriterTest, AFailedWriteIsLoggedByTheNextFrameWithoutAsking) {
    store->open(file);
    files.hold();
    store->setIntegerForKey("unlockValue", 2);
    ASSERT_TRUE(store->flush());
    files.waitUntilHeld();
    store->setIntegerForKey("unlockValue", 3);
    ASSERT_TRUE(store->flush());
    // The first write fails; the writer is held in the second, so the failure is on record.
    files.failHeldWrite();
    files.waitUntilHeld();
    const std::string line =
        "key-value store '" + file + "': cannot write '" + engine::temporaryNameFor(file) + "'";
    EXPECT_EQ(temp.linesWith(line), 0);
    // A frame of the game, and nobody asks the store for its failures.
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    engine::Director::reset();
    EXPECT_EQ(temp.linesWith(line), 1);

    files.letGo();
    EXPECT_TRUE(store->finishWrites()); // already logged, not again
    EXPECT_EQ(temp.linesWith(line), 1);
    store->open(file);
    EXPECT_EQ(store->getIntegerForKey("unlockValue"), 3);
}

} // namespace
