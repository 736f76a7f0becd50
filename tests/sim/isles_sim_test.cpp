// The scenario runner: a script that loads a level, dumps, waits and dumps again gives
// two sensible JSON lines; bad lines and unreadable levels stop the run with the right
// exit status and a message naming the line; the built program behaves the same.
#include "sim/game_harness.h"
#include "sim/level_harness.h"
#include "sim/script.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Plays scripts through the scenario runner in two ways. runScript works in this process: a new
// harness for each script, every output line parsed as JSON, and the status and error text kept
// beside the dumps. IslesSimProgram starts the built program through the shell instead and sees
// the outcome as an exit code: 0 for a good run, 1 for a level that cannot be loaded, 2 for a
// script error. Its tests add what belongs to a process, such as environment variables, a starting
// folder and separate output streams.
struct ScriptResult {
    sim::ScriptRunner::Status status;
    std::vector<rapidjson::Document> dumps;
    std::string errors;
};

ScriptResult runScript(const std::string& script) {
    // A harness per call gives each script its own start. The case that uses set without a level
    // depends on this, as it follows cases that load one.
    sim::GameHarness harness;
    std::ostringstream out;
    std::ostringstream err;
    sim::ScriptRunner runner(harness, out, err);
    std::istringstream in(script);
    // A braced list is evaluated from left to right, so the run is over before err.str() copies
    // the messages. Putting errors ahead of status in ScriptResult would read the text too early.
    ScriptResult result{runner.run(in), {}, err.str()};
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        // EXPECT rather than ASSERT: a fatal gtest check returns without a value, which this
        // function cannot do.
        EXPECT_FALSE(doc.HasParseError()) << line;
        result.dumps.push_back(std::move(doc));
    }
    return result;
}

bool hasEvent(const rapidjson::Value& dump, const std::string& event) {
    for (const auto& e : dump["events"].GetArray()) {
        if (e.GetString() == event) {
            return true;
        }
    }
    return false;
}

TEST(IslesSimScript, LevelDumpWaitDumpGivesTwoConsistentStates) {
    const ScriptResult run = runScript("# load, look, wait, look\n"
                                       "seed 7\n"
                                       "level 5\n"
                                       "dump\n"
                                       "wait 3\n"
                                       "dump   # again\n");
    ASSERT_EQ(run.status, sim::ScriptRunner::Ok) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    const auto& first = run.dumps[0];
    const auto& second = run.dumps[1];
    for (const auto* d : {&first, &second}) {
        EXPECT_STREQ((*d)["scene"].GetString(), "gameplay");
        EXPECT_EQ((*d)["level"].GetInt(), 5);
        EXPECT_TRUE((*d)["active"].GetBool());
        ASSERT_TRUE((*d)["cells"].IsArray());
        ASSERT_EQ((*d)["cells"].Size(), 16u);
        for (const auto& row : (*d)["cells"].GetArray()) {
            ASSERT_EQ(row.Size(), 8u);
            for (const auto& cell : row.GetArray()) {
                ASSERT_EQ(cell.Size(), 5u);
            }
        }
        for (const char* key : {"t", "moves", "score", "target", "input", "events"}) {
            EXPECT_TRUE(d->HasMember(key)) << key;
        }
    }
    // Three seconds of game time in whole frames.
    EXPECT_NEAR(second["t"].GetDouble() - first["t"].GetDouble(), 3.0, 1.0 / 120);
    // The first dump saw the level start; the second only what came after.
    EXPECT_TRUE(hasEvent(first, "scene gameplay"));
    EXPECT_TRUE(hasEvent(first, "log Level 5: the board is drawn"));
    EXPECT_FALSE(hasEvent(second, "scene gameplay"));
    // Nothing was played: the moves are the file's.
    EXPECT_EQ(first["moves"].GetInt(), second["moves"].GetInt());
}

TEST(IslesSimScript, SameSeedSameBoard) {
    const std::string script = "seed 11\nlevel 6\ndump\n";
    const ScriptResult a = runScript(script);
    const ScriptResult b = runScript(script);
    ASSERT_EQ(a.dumps.size(), 1u);
    ASSERT_EQ(b.dumps.size(), 1u);
    // rapidjson compares arrays element by element, so every cell must agree in all its values.
    // Both runs share one process, so the seed also has to override any random state the first
    // left behind.
    EXPECT_TRUE(a.dumps[0]["cells"] == b.dumps[0]["cells"]);
}

TEST(IslesSimScript, ASwipeThroughTheScriptPlaysAMove) {
    // Three 2s in row 1 after the exchange of (1, 3) and (2, 3), on any drawn board.
    const ScriptResult run = runScript("seed 3\nlevel 10\nsettle\n"
                                       "set 1 1 2\nset 1 2 2\nset 1 3 1\nset 2 3 2\n"
                                       "set 1 4 3\nset 2 1 4\nset 2 2 5\n"
                                       "dump\nswipe 1 3 up\nsettle\ndump\n");
    ASSERT_EQ(run.status, sim::ScriptRunner::Ok) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[1]["moves"].GetInt(), run.dumps[0]["moves"].GetInt() - 1);
    // Cascades may add to the score, so the test asks only for a rise, not for a given sum.
    EXPECT_GT(run.dumps[1]["score"].GetInt(), run.dumps[0]["score"].GetInt());
}

TEST(IslesSimScript, BadLinesStopTheRunNamingTheLine) {
    struct Case {
        const char* name;
        std::string script;
        sim::ScriptRunner::Status status;
        std::string message;
    };
    const Case cases[] = {
        {"unknown command", "seed 1\n\nfly 3\ndump\n", sim::ScriptRunner::ScriptError,
         "line 3: unknown command \"fly\""},
        {"cell out of range", "level 5\nset 16 0 1\n", sim::ScriptRunner::ScriptError,
         "line 2: cell (16, 0) is out of range"},
        {"column out of range", "level 5\ntouch 3 8\n", sim::ScriptRunner::ScriptError,
         "line 2: cell (3, 8) is out of range"},
        {"stone outside the visible rows", "level 5\nstone 8 0 2\n", sim::ScriptRunner::ScriptError,
         "line 2: cell (8, 0) is out of range"},
        {"bad direction", "level 5\nswipe 1 1 sideways\n", sim::ScriptRunner::ScriptError,
         "line 2: bad arguments to \"swipe\""},
        {"negative wait", "wait -1\n", sim::ScriptRunner::ScriptError, "line 1: bad arguments"},
        {"set without a level", "set 1 1 1\n", sim::ScriptRunner::ScriptError,
         "line 1: \"set\" needs a running level"},
        {"level that does not exist", "level 9999\ndump\n", sim::ScriptRunner::LevelNotLoaded,
         "line 1: level 9999 could not be loaded"},
        {"level file that does not exist", "level-file /no/such.json as 5\n",
         sim::ScriptRunner::LevelNotLoaded, "line 1: level file /no/such.json could not be loaded"},
        // The runner's own input: read for ever, or silently nothing, before these were
        // refused.
        {"level file that is a device", "level-file /dev/zero as 5\n",
         sim::ScriptRunner::ScriptError,
         "line 1: level file /dev/zero is not a regular file (a device, a pipe or a socket)"},
        {"level file that is a folder", "level-file / as 5\n", sim::ScriptRunner::ScriptError,
         "line 1: level file / is a folder, not a file"},
        {"wait past the frame count", "wait 40000000\n", sim::ScriptRunner::ScriptError,
         "line 1: bad arguments to \"wait\" (expected: wait SECONDS, 0 to 3600)"},
        {"wait of 1e300", "wait 1e300\n", sim::ScriptRunner::ScriptError,
         "line 1: bad arguments to \"wait\" (expected: wait SECONDS, 0 to 3600)"},
        {"wait of infinity", "wait inf\n", sim::ScriptRunner::ScriptError,
         "line 1: bad arguments to \"wait\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ScriptResult run = runScript(k.script);
        EXPECT_EQ(run.status, k.status);
        // Some messages in the table stop early, so this looks for them within the error text. The
        // program's prefix and the line number are still part of the match.
        EXPECT_NE(run.errors.find("isles-sim: " + k.message), std::string::npos) << run.errors;
        EXPECT_TRUE(run.dumps.empty()) << "the run stops at the failing line";
    }
}

// The built program, when it is there (it is built with the default targets).
class IslesSimProgram : public ::testing::Test {
protected:
    void SetUp() override {
        program = std::filesystem::current_path() / "bin" / "isles-sim";
        if (!std::filesystem::exists(program)) {
            GTEST_SKIP() << program << " is not built";
        }
        // The tests of one process share this name, and TearDown clears it between them; the
        // process id keeps test processes running side by side apart.
        dir = std::filesystem::temp_directory_path() /
              ("isles-sim-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Exit status and standard output of the program on a script file.
    std::pair<int, std::string> run(const std::string& script, const std::string& extra = "") {
        const auto file = dir / "script.txt";
        // The unnamed stream is destroyed at the end of this statement, which closes the file, so
        // the script is written out before the program opens it.
        std::ofstream(file) << script;
        const std::string command =
            program.string() + " " + file.string() + " " + extra + " 2>" + (dir / "err").string();
        std::string out;
        // popen gives both the exit status and standard output; standard error has gone to a file,
        // so it cannot mix with the JSON lines.
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return {-1, out};
        }
        char buffer[4096];
        std::size_t n = 0;
        // Reading to the end before pclose matters: a program with more output than the pipe holds
        // would otherwise block or be cut off. Appending by count keeps any zero bytes.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        const int status = ::pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    std::filesystem::path program;
    std::filesystem::path dir;
};

TEST_F(IslesSimProgram, ExitStatusAndOutputFollowTheScript) {
    struct Case {
        const char* name;
        std::string script;
        int status;
        std::size_t dumpLines;
    };
    // The bad line gives status 2 yet one dump: what was printed before the failure stays, and the
    // dump after it is not reached.
    const Case cases[] = {
        {"good run", "seed 1\nlevel 5\ndump\nwait 3\ndump\n", 0, 2},
        {"bad line", "level 5\ndump\nbogus\ndump\n", 2, 1},
        {"unreadable level", "level 9999\ndump\n", 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto [status, out] = run(k.script);
        EXPECT_EQ(status, k.status);
        std::size_t lines = 0;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(line.front(), '{');
            ++lines;
        }
        EXPECT_EQ(lines, k.dumpLines);
    }
    // A store given on the command line is the one used (and the run still works).
    const auto [status, out] = run("level 5\ndump\n", "--store " + (dir / "store.xml").string());
    EXPECT_EQ(status, 0);
}

// With no temporary folder to be had (a full disk; here TMPDIR names /proc, where nobody
// makes folders, or a file) the run still plays, and leaves nothing behind in the folder
// it was started from (a "store.xml" and its lock once appeared there).
TEST_F(IslesSimProgram, NoTemporaryFolderLeavesTheStartingFolderAlone) {
    const auto start = dir / "start";
    std::filesystem::create_directories(start);
    std::ofstream(dir / "not-a-folder") << "x";
    std::ofstream(dir / "script.txt") << "level 5\ndump\n";
    // Making a folder fails in both places even for root, which a folder with its write permission
    // removed would not ensure.
    for (const std::string& tmp : {std::string("/proc"), (dir / "not-a-folder").string()}) {
        SCOPED_TRACE(tmp);
        // The cd makes relative paths land in the watched folder, so the program and the script
        // are named by their full paths. If cd fails, && passes its failure on as the status.
        const std::string command = "cd " + start.string() + " && TMPDIR=" + tmp + " " +
                                    program.string() + " " + (dir / "script.txt").string() +
                                    " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(start)) {
            left.push_back(entry.path().filename().string());
        }
        // gtest evaluates the streamed message only when the check fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

TEST_F(IslesSimProgram, DebugLinesReachStandardErrorOnlyWhenVerbose) {
    // The level's board drawn is a debug line; the dumps' events hold it either way.
    const std::string script = "seed 1\nlevel 5\nwait 1\ndump\n";
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        const auto [status, out] = run(script, verbose ? "--verbose" : "");
        EXPECT_EQ(status, 0);
        EXPECT_NE(out.find("\"log Level 5: the board is drawn\""), std::string::npos);
        // The shell truncates this file at each run, so the verbose pass is not mixed with the
        // quiet one.
        std::ifstream err(dir / "err");
        const std::string text((std::istreambuf_iterator<char>(err)), {});
        EXPECT_EQ(text.find("Level 5: the board is drawn") != std::string::npos, verbose) << text;
    }
}

// What the program is given from outside the script: each problem is one clear line on
// standard error and an exit status, never an empty run that passes.
TEST_F(IslesSimProgram, BadScriptPathsAndAssetFoldersAreRefusedWithAStatus) {
    std::filesystem::create_directories(dir / "empty-assets");
    struct Case {
        const char* name;
        std::string prefix, arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"script that is a folder", "", dir.string(), 2,
         "isles-sim: the script " + dir.string() + " is a folder, not a file"},
        {"script that does not exist", "", (dir / "none.txt").string(), 2,
         "isles-sim: the script " + (dir / "none.txt").string() + " does not exist"},
        {"assets variable naming no folder", "ISLES_ASSETS=/nonexistent ", "-", 1,
         "isles-sim: ISLES_ASSETS=\"/nonexistent\": the folder does not exist"},
        {"assets variable naming an empty folder",
         "ISLES_ASSETS=" + (dir / "empty-assets").string() + " ", "-", 1,
         "isles-sim: ISLES_ASSETS=\"" + (dir / "empty-assets").string() +
             "\": the folder is empty"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The prefix sets ISLES_ASSETS for this one command, leaving the test's own environment
        // alone. Standard input is /dev/null, so a program that reads it meets the end at once
        // instead of waiting.
        const std::string command = k.prefix + program.string() + " " + k.arguments +
                                    " </dev/null 2>" + (dir / "err").string();
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, k.status);
        std::ifstream err(dir / "err");
        const std::string text((std::istreambuf_iterator<char>(err)),
                               std::istreambuf_iterator<char>());
        // The first line must match in full; more may follow. With no newline, find gives npos and
        // substr takes the whole text.
        EXPECT_EQ(text.substr(0, text.find('\n')), k.message) << text;
    }
}

} // namespace
