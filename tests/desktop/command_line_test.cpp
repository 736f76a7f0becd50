// The desktop command line: every option reaches its field, and malformed or unknown
// options are refused (the game then prints its usage and exits 2) instead of being
// half-read.
#include "platform/host/desktop/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::parseCommandLine;

// The arguments are passed without the program name. The seed is 2^32 - 1, the largest that fits
// 32 bits; one more is among the refused cases below.
TEST(CommandLine, EveryOptionReachesItsField) {
    const auto r = parseCommandLine({"--level", "12", "--seed", "4294967295", "--mute", "--window",
                                     "384x568", "--screenshot", "out.png", "--after", "1.5"});
    // An empty error means the line was accepted. The assertion ends the test here otherwise,
    // before options of a refused line are compared.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.level, 12);
    // Must hold before the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(r.options.seed.has_value());
    EXPECT_EQ(*r.options.seed, 4294967295u);
    EXPECT_TRUE(r.options.mute);
    EXPECT_EQ(r.options.windowWidth, 384);
    EXPECT_EQ(r.options.windowHeight, 568);
    EXPECT_EQ(r.options.screenshot, "out.png");
    ASSERT_TRUE(r.options.afterSeconds.has_value());
    EXPECT_DOUBLE_EQ(*r.options.afterSeconds, 1.5);
    // Time and frame count are two ways to say when the picture is taken, and giving both is
    // refused, so the one not given has to stay empty.
    EXPECT_FALSE(r.options.afterFrames.has_value());
}

TEST(CommandLine, StoreNamesTheProgressFile) {
    EXPECT_EQ(parseCommandLine({"--store", "/tmp/p.xml"}).options.storePath, "/tmp/p.xml");
    EXPECT_TRUE(parseCommandLine({}).options.storePath.empty());
    // An option that ends the line without its value is an error, not an empty path.
    EXPECT_NE(parseCommandLine({"--store"}).error, "");
}

TEST(CommandLine, StatsNamesTheFrameCsv) {
    EXPECT_EQ(parseCommandLine({"--stats", "frames.csv"}).options.statsPath, "frames.csv");
    EXPECT_TRUE(parseCommandLine({}).options.statsPath.empty());
    EXPECT_NE(parseCommandLine({"--stats"}).error, "");
    // The following option must not be swallowed as the value, or the CSV would be named "--mute"
    // and the sound would stay on.
    EXPECT_NE(parseCommandLine({"--stats", "--mute"}).error, "");
}

// Adding --after to this same pair is refused in the last case of the malformed list.
TEST(CommandLine, ScriptWithScreenshotNeedsNoTime) {
    const auto r = parseCommandLine({"--script", "boards.txt", "--screenshot", "b.png"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.script, "boards.txt");
    EXPECT_EQ(r.options.screenshot, "b.png");
}

TEST(CommandLine, NoArgumentsStartTheWorldMapInAFittedWindow) {
    const auto r = parseCommandLine({});
    ASSERT_EQ(r.error, "");
    // Zero stands for no level asked for. It cannot be confused with a request, since "--level 0"
    // is refused.
    EXPECT_EQ(r.options.level, 0);
    EXPECT_EQ(r.options.windowWidth, 0);
    EXPECT_TRUE(r.options.screenshot.empty());
    EXPECT_FALSE(r.options.mute);
}

// Covers missing values, trailing characters, numbers out of range and options that contradict or
// need each other. "nan" deserves its own case because it compares false with everything, so a
// plain test for less than zero would let it through.
TEST(CommandLine, MalformedOrUnknownOptionsAreRefused) {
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
    };
    for (const auto& args : cases) {
        // The arguments are joined for the failure message, since an accepted line leaves no error
        // text to tell which case it was.
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        // Only the presence of an error is checked, so its wording can change freely.
        EXPECT_NE(parseCommandLine(args).error, "") << "accepted: " << joined;
    }
}

} // namespace
