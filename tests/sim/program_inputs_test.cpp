// What the runner, the bot and the soak are given from outside, read within bounds:
// endless or huge input, junk bytes, names with blanks, files that cannot be written.
// Each case is a command line with the exit status and the line it must print.
#include "tests/sim/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ProgramInputs : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"isles-sim", "isles-bot", "isles-soak"}) {
            if (testing_support::builtProgram(name).empty()) {
                GTEST_SKIP() << name << " is not built";
            }
        }
        dir = fs::temp_directory_path() / ("isles-inputs-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "a folder");
        const fs::path level = fs::path(ISLES_SOURCE_DIR) / "docs/scenarios/one-move-level.json";
        fs::copy_file(level, dir / "a folder" / "my level.json");
        std::ofstream(dir / "broken.json") << "{\"target\":1}";
        std::ofstream(dir / "huge.json") << std::string(2u << 20, ' ');
        // A folder where the report goes: the folder is there, the report cannot be.
        fs::create_directories(dir / "taken" / "report.json");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The runner on a script file of its own (the table is made before any case runs).
    std::string sim(const std::string& script) {
        const fs::path file = dir / ("script-" + std::to_string(++scripts) + ".txt");
        std::ofstream(file, std::ios::binary) << script;
        return testing_support::builtProgram("isles-sim") + " " + file.string();
    }
    fs::path dir;
    int scripts = 0;
};

TEST_F(ProgramInputs, EveryReadIsBoundedAndEveryProblemSaid) {
    const std::string bot = testing_support::builtProgram("isles-bot");
    const std::string soak = testing_support::builtProgram("isles-soak");
    const std::string out = " --out " + (dir / "out").string();
    struct Case {
        const char* name;
        std::string command;
        int status;
        std::string message; // on standard error
        std::string absent;  // never on standard error
    };
    const Case cases[] = {
        {"endless script", testing_support::builtProgram("isles-sim") + " - </dev/zero", 2,
         "isles-sim: line 1: longer than 4096 bytes; this is no script", ""},
        {"level file larger than any level",
         sim("level-file " + (dir / "huge.json").string() + " as 5\n"), 1,
         "is larger than 1048576 bytes", ""},
        {"level file with blanks in its path",
         sim("level-file " + (dir / "a folder" / "my level.json").string() + " as 5\ndump\n"), 0,
         "", "bad arguments"},
        {"level file errors name the file",
         sim("level-file " + (dir / "broken.json").string() + " as 42\n"), 1,
         "Level file \"" + (dir / "broken.json").string() + "\": there is no board",
         "Level/42.json"},
        {"junk bytes in a script are escaped", sim("hello\x01\xff\x1b[31m\n"), 2,
         "unknown command \"hello\\x01\\xff\\x1b[31m\"", "\x1b"},
        {"--stats on a full disk", sim("level 5\nwait 2\n") + " --stats /dev/full", 1,
         "stats: cannot write \"/dev/full\"", ""},
        {"bot levels past the last", bot + " --levels 1-100000" + out, 2,
         "--levels needs A-B or N, level numbers from 1 to 192", ""},
        {"bot games past the bound", bot + " --games 1000000" + out, 2,
         "--games needs a number from 1 to 1000", ""},
        {"bot report that cannot be written",
         bot + " --levels 5 --games 1 --policy greedy --out " + (dir / "taken").string(), 1,
         "no report written to " + (dir / "taken").string(), "report in"},
        {"soak on a wrong asset folder", "ISLES_ASSETS=/nonexistent " + soak + " --swipes 1", 2,
         "isles-soak: ISLES_ASSETS=\"/nonexistent\": the folder does not exist", "BREAK"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto run = testing_support::runProgram(k.command + " >/dev/null", dir / "err");
        EXPECT_EQ(run.status, k.status) << run.errors;
        EXPECT_NE(run.errors.find(k.message), std::string::npos) << run.errors;
        if (!k.absent.empty()) {
            EXPECT_EQ(run.errors.find(k.absent), std::string::npos) << run.errors;
        }
    }
}

// The soak plays the swipes asked for, shared out over its seeds, not a round-up of them.
TEST_F(ProgramInputs, TheSoakPlaysExactlyTheSwipesAskedFor) {
    for (int swipes : {1, 3, 5}) {
        const auto run = testing_support::runProgram(
            testing_support::builtProgram("isles-soak") + " --levels 5 --swipes " +
                std::to_string(swipes) + " >" + (dir / "out").string(),
            dir / "err");
        EXPECT_EQ(run.status, 0) << run.errors;
        std::ifstream in(dir / "out");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("swipes " + std::to_string(swipes) + ","), std::string::npos) << text;
    }
}

} // namespace
