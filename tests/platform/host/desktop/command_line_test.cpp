// The desktop command line: every option reaches its field, and malformed or unknown
// options are refused (the game then prints its usage and exits 2) instead of being
// half-read.
#include "platform/host/desktop/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using desktop::parseCommandLine;

// The seed is the largest value of 32 unsigned bits, which a signed int could not hold. Giving the
// time in seconds leaves the frame count unset, since the two are alternatives.
TEST(CommandLine, EveryOptionReachesItsField) {
    const auto r = parseCommandLine({"--level", "12", "--seed", "4294967295", "--mute", "--window",
                                     "384x568", "--screenshot", "out.png", "--after", "1.5"});
    // The fields are only worth reading once parsing has succeeded, so an error ends the test
    // here.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.level, 12);
    ASSERT_TRUE(r.options.seed.has_value());
    EXPECT_EQ(*r.options.seed, 4294967295u);
    EXPECT_TRUE(r.options.mute);
    EXPECT_EQ(r.options.windowWidth, 384);
    EXPECT_EQ(r.options.windowHeight, 568);
    EXPECT_EQ(r.options.screenshot, "out.png");
    ASSERT_TRUE(r.options.afterSeconds.has_value());
    EXPECT_DOUBLE_EQ(*r.options.afterSeconds, 1.5);
    EXPECT_FALSE(r.options.afterFrames.has_value());
}

TEST(CommandLine, NoVideoIsAskedForByName) {
    EXPECT_TRUE(parseCommandLine({"--no-video"}).options.noVideo);
    EXPECT_FALSE(parseCommandLine({"--mute"}).options.noVideo);
}

TEST(CommandLine, StoreNamesTheProgressFile) {
    EXPECT_EQ(parseCommandLine({"--store", "/tmp/p.xml"}).options.storePath, "/tmp/p.xml");
    EXPECT_TRUE(parseCommandLine({}).options.storePath.empty());
    // An option that needs a value is refused when the arguments end before it.
    EXPECT_NE(parseCommandLine({"--store"}).error, "");
}

TEST(CommandLine, StatsNamesTheFrameCsv) {
    EXPECT_EQ(parseCommandLine({"--stats", "frames.csv"}).options.statsPath, "frames.csv");
    EXPECT_TRUE(parseCommandLine({}).options.statsPath.empty());
    EXPECT_NE(parseCommandLine({"--stats"}).error, "");
    // A following option is not swallowed as the file name, which would otherwise also lose the
    // mute.
    EXPECT_NE(parseCommandLine({"--stats", "--mute"}).error, "");
}

// Neither a time nor a frame count is needed here, because the script itself says when to take the
// picture.
TEST(CommandLine, ScriptWithScreenshotNeedsNoTime) {
    const auto r = parseCommandLine({"--script", "boards.txt", "--screenshot", "b.png"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.script, "boards.txt");
    EXPECT_EQ(r.options.screenshot, "b.png");
}

TEST(CommandLine, RecordNamesTheScriptOfThePlayOnALevel) {
    // Recording needs a level to start on; a seed may be given along with it.
    const auto r = parseCommandLine({"--level", "7", "--record", "play.txt", "--seed", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.record, "play.txt");
    EXPECT_EQ(r.options.level, 7);
}

TEST(CommandLine, NoArgumentsStartTheWorldMapInAFittedWindow) {
    const auto r = parseCommandLine({});
    ASSERT_EQ(r.error, "");
    // Zero stands for "not given" here. It cannot be confused with a player's choice, because a
    // level of 0 is refused on the command line.
    EXPECT_EQ(r.options.level, 0);
    EXPECT_EQ(r.options.windowWidth, 0);
    EXPECT_TRUE(r.options.screenshot.empty());
    EXPECT_FALSE(r.options.mute);
}

TEST(CommandLine, MalformedOrUnknownOptionsAreRefused) {
    // Several cases sit just beyond a limit or look almost right. The seed 4294967296 is one more
    // than the largest accepted, "3x" starts with a valid number but has text left over, and
    // "10x10" is well formed yet still refused. A time of "nan" needs its own care, since every
    // ordered comparison with it is false and a plain test for negative values would let it pass.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"level", "3"},
        {"--level"},
        {"--level", "0"},
        {"--level", "3x"},
        {"--level", "-4"},
        {"--seed", "4294967296"},
        {"--seed", "-1"},
        {"--window", "384"},
        {"--window", "384x"},
        {"--window", "10x10"},
        {"--window", "384x568x2"},
        {"--screenshot"},
        {"--screenshot", "--after"},
        {"--screenshot", "a.png", "--after", "-1"},
        {"--screenshot", "a.png", "--after", "nan"},
        {"--screenshot", "a.png", "--frames", "0"},
        {"--after", "1.0"}, // without --screenshot it would silently do nothing
        {"--screenshot", "a.png", "--after", "1", "--frames", "3"},
        {"--script"},
        {"--script", "--mute"},
        // the script decides when the picture is taken
        {"--script", "s.txt", "--screenshot", "a.png", "--after", "2"},
        // a recorded play starts on a level, and is the player's own
        {"--record", "play.txt"},
        {"--record"},
        {"--level", "3", "--record", "p.txt", "--script", "s.txt"},
        {"--level", "3", "--record", "p.txt", "--screenshot", "a.png"},
    };
    for (const auto& args : cases) {
        // The arguments are joined so that a failure names its case; the loop then goes on to the
        // remaining ones.
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        EXPECT_NE(parseCommandLine(args).error, "") << "accepted: " << joined;
    }
}

// Checked before a window opens: each problem has its message and exit status.
TEST(Startup, AScriptThatIsNoFileOrAMissingDisplayStopsTheGame) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The display settings are passed in as plain values, so no case has to change the process
    // environment. A null pointer stands for an unset variable, and an empty string has to be
    // treated the same way. Status 0 with no message means the game may start.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* display;
        const char* wayland;
        int status;
        std::string message;
    };
    // The script cases all have a display, so the script is the only thing that can stop them. A
    // display problem gives status 1 and a script problem status 2, while a screenshot needs no
    // display at all.
    const std::vector<Case> cases = {
        {"no display", {}, nullptr, nullptr, 1, "no display (neither DISPLAY nor"},
        {"empty display variables", {"--level", "3"}, "", "", 1, "no display"},
        {"an X display", {}, ":200", nullptr, 0, ""},
        {"a Wayland display", {}, nullptr, "wayland-0", 0, ""},
        {"a screenshot runs off screen", {"--screenshot", "a.png"}, nullptr, nullptr, 0, ""},
        {"a script that is a folder",
         {"--script", folder},
         ":200",
         nullptr,
         2,
         "the script \"" + folder + "\" is a folder, not a file"},
        {"a script that is a device",
         {"--script", "/dev/zero"},
         ":200",
         nullptr,
         2,
         "the script \"/dev/zero\" is not a regular file"},
        {"a missing script",
         {"--script", "/no/such/script.txt"},
         ":200",
         nullptr,
         2,
         "the script \"/no/such/script.txt\" does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseCommandLine(c.args);
        // The parser accepts these script paths as they are; what they point to is looked at only
        // by the start-up check below.
        ASSERT_EQ(parsed.error, "");
        const desktop::StartupProblem problem =
            desktop::checkStartup(parsed.options, c.display, c.wayland);
        EXPECT_EQ(problem.exitStatus, c.status);
        // Only the beginning is compared, so a case may leave out the rest of a long message.
        // Cases that expect no message are decided by their status.
        EXPECT_EQ(problem.message.substr(0, c.message.size()), c.message);
    }
}

} // namespace
