// The window's saved place: what is written reads back the same; broken files are
// refused with the reason instead of half-read; a place off every screen is not kept;
// and a write that cannot finish leaves the last good file as it was.
#include "platform/host/desktop/window_state.h"
#include "platform/store/durable_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using desktop::WindowState;

TEST(WindowState, WrittenStateReadsBackTheSame) {
    const WindowState state{-30, 1200, 768, 1136, true};
    std::string error;
    const auto back = desktop::parseWindowState(desktop::formatWindowState(state), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->x, -30);
    EXPECT_EQ(back->y, 1200);
    EXPECT_EQ(back->width, 768);
    EXPECT_EQ(back->height, 1136);
    EXPECT_TRUE(back->fullscreen);
}

// The window file is the store's name with a suffix: never the store itself, whatever
// extension the store was given (a store called "x.window" once had its progress
// written over by the window's place).
TEST(WindowState, TheWindowFileNeverTakesTheStoresName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/sweet-isles/progress.xml", "/data/sweet-isles/progress.xml.window"},
        {"/data/save.window", "/data/save.window.window"},
        {"save", "save.window"},
        {"save.tar.gz", "save.tar.gz.window"},
        {".hidden", ".hidden.window"},
        {"dir.d/progress", "dir.d/progress.window"},
    };
    for (const auto& [store, window] : cases) {
        EXPECT_EQ(desktop::windowStatePathFor(store), window) << store;
        EXPECT_NE(desktop::windowStatePathFor(store), store);
    }
}

TEST(WindowState, BrokenFilesAreRefusedWithTheReason) {
    // A complete, valid text. Rows that append a line to it break exactly one rule, so the refusal
    // can only come from the added line.
    const std::string good = "x=1\ny=2\nwidth=300\nheight=400\nfullscreen=0\n";
    // Each row pairs a text with a fragment of the reason it must give. Width is refused for being
    // too small (30), for trailing letters (300px) and for not fitting a 32-bit int (99999999999).
    // The last row passes its length of 5 because a string built from the bare literal would end
    // at the zero byte and hold just x=1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "missing"},
        {"x=1\ny=2\nwidth=300\nheight=400\n", "fullscreen= is missing"},
        {good + "x=5\n", "twice"},
        {"x=1\ny=2\nwidth=30\nheight=400\nfullscreen=0\n", "width wants"},
        {"x=1\ny=2\nwidth=300\nheight=400\nfullscreen=2\n", "fullscreen wants"},
        {"x=1\ny=2\nwidth=300px\nheight=400\nfullscreen=0\n", "width wants"},
        {"x=1\ny=2\nwidth=99999999999\nheight=400\nfullscreen=0\n", "width wants"},
        {good + "colour=blue\n", "not one of"},
        {"x 1\n", "not one of"},
        {std::string("x=1\0\n", 5), "x wants"},
    };
    for (const auto& [text, reason] : cases) {
        // Declared inside the loop so that a reason left by an earlier row cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(desktop::parseWindowState(text, error).has_value()) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
    }
    std::string error;
    // Accepted although the keys are in another order, lines end in a carriage return and newline,
    // one line is blank and the last has no line end.
    EXPECT_TRUE(desktop::parseWindowState(
                    "fullscreen=1\r\nheight=400\r\nwidth=300\r\n\r\ny=2\r\nx=1", error)
                    .has_value())
        << error;
}

TEST(WindowState, PlaceOffEveryScreenIsNotKeptAndBigWindowsShrink) {
    const std::vector<desktop::ScreenRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        WindowState in;
        bool kept;
        int width, height;
    };
    // The screens meet at x = 1920 and the second ends at 3200, so a window at 3300 is outside
    // both. At y = -500 a height of 400 ends at -100, above the top. At (1880, 1050) just 40 by 30
    // pixels lie on the first screen, and the second ends at y = 1024, too high to show any. A
    // refused place still keeps its size.
    const std::vector<Case> cases = {
        {{100, 100, 768, 1000, false}, true, 768, 1000},
        {{2000, 500, 600, 400, false}, true, 600, 400},   // on the second screen
        {{3300, 100, 600, 400, false}, false, 600, 400},  // right of both
        {{100, -500, 600, 400, false}, false, 600, 400},  // above the top
        {{1900, 100, 600, 400, false}, true, 600, 400},   // corner across both screens
        {{1880, 1050, 600, 400, false}, false, 600, 400}, // only a sliver shows
        {{0, 0, 4000, 3000, false}, true, 1920, 1080},
    };
    for (const Case& c : cases) {
        // Works on a copy because fitsScreens may shrink the state it is given, as it does to 1920
        // by 1080 in the last row.
        WindowState s = c.in;
        EXPECT_EQ(desktop::fitsScreens(s, screens), c.kept) << c.in.x << "," << c.in.y;
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
    WindowState s{100, 100, 300, 300, false};
    EXPECT_FALSE(desktop::fitsScreens(s, {})) << "no screen known: centre it";
}

class WindowStateFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() /
               ("isles-window-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "progress.window").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Returns the whole file, line ends included, so that two readings can be compared exactly.
    std::string read() const {
        std::ifstream in(path_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir_;
    std::string path_;
};

TEST(WindowState, AMissedMoveIsTakenOffTheNextAsk) {
    struct Case {
        const char* name;
        desktop::WindowPoint wanted, asked, landed, next;
    };
    const Case cases[] = {
        // A manager that puts its frame (1 px border, 20 px title) at the asked point.
        {"frame at the point", {200, 150}, {200, 150}, {201, 170}, {199, 130}},
        {"landed where wanted", {200, 150}, {200, 150}, {200, 150}, {200, 150}},
        // The second ask missed as well (by less): it moves back by what is left.
        {"second miss", {200, 150}, {199, 130}, {200, 152}, {199, 128}},
        {"negative screen coordinates", {-300, -10}, {-300, -10}, {-295, 14}, {-305, -34}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::nextWindowAsk(c.wanted, c.asked, c.landed), c.next) << c.name;
    }
}

TEST_F(WindowStateFile, SavedFileLoadsAndAMissingOneIsNoError) {
    EXPECT_FALSE(desktop::loadWindowState(path_).has_value());
    ASSERT_TRUE(desktop::saveWindowState(path_, {10, 20, 384, 568, false}));
    const auto back = desktop::loadWindowState(path_);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 384);
    EXPECT_FALSE(fs::exists(engine::temporaryNameFor(path_)));
}

TEST_F(WindowStateFile, WriteThatCannotFinishLeavesTheLastGoodFile) {
    ASSERT_TRUE(desktop::saveWindowState(path_, {10, 20, 384, 568, false}));
    const std::string before = read();
    // The temporary file cannot be made (a folder stands in its place).
    fs::create_directories(engine::temporaryNameFor(path_));
    EXPECT_FALSE(desktop::saveWindowState(path_, {99, 99, 999, 999, true}));
    EXPECT_EQ(read(), before);
}

TEST_F(WindowStateFile, BrokenFileGivesNoStateSoTheDefaultPlaceIsUsed) {
    {
        // The inner block closes the stream, which puts the text on disk before it is loaded.
        std::ofstream out(path_);
        out << "x=10\ny=20\nwid"; // cut off mid-write by some other program
    }
    EXPECT_FALSE(desktop::loadWindowState(path_).has_value());
}

} // namespace
