// The isles-bot program: the same report whatever the number of workers (the searching
// policies too), level files from any folder, a missing level named with exit status 1,
// bad usage with 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built bot program through the shell and judges it from outside: by exit status,
// standard error and the report files it writes. Tests build an argument string, hand it to run,
// then compare files fetched with read. Each run replaces the kept error text, so a check on
// errors speaks of the latest run alone. Output goes to a scratch folder that TearDown deletes.
class IslesBotProgram : public ::testing::Test {
protected:
    void SetUp() override {
        program = fs::current_path() / "bin" / "isles-bot";
        if (!fs::exists(program)) {
            // The skip leaves SetUp before dir is set, yet TearDown still runs; it then asks to
            // remove an empty path, which deletes nothing.
            GTEST_SKIP() << program << " is not built";
        }
        dir = fs::temp_directory_path() / ("isles-bot-cli-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Exit status of the program; its standard error is kept in `errors`.
    int run(const std::string& args) {
        const std::string command =
            program.string() + " " + args + " >/dev/null 2>" + (dir / "err").string();
        const int status = std::system(command.c_str());
        errors = read(dir / "err");
        // -1 marks a shell that did not exit normally. Exit statuses are 0 to 255, so it can match
        // none that a test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string read(const fs::path& file) {
        // Binary mode keeps the comparison byte for byte. A file that cannot be opened reads as an
        // empty string, not as an error.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path program;
    fs::path dir;
    std::string errors;
};

TEST_F(IslesBotProgram, ReportIsTheSameWhateverTheNumberOfWorkers) {
    const std::string common = "--levels 9-10 --games 3 --seed 4 --out ";
    ASSERT_EQ(run(common + (dir / "one").string() + " --jobs 1"), 0) << errors;
    ASSERT_EQ(run(common + (dir / "three").string() + " --jobs 3"), 0) << errors;
    for (const char* file : {"report.json", "report.csv"}) {
        SCOPED_TRACE(file);
        const std::string one = read(dir / "one" / file);
        // Two missing reports would both read as empty and compare equal, so emptiness is ruled
        // out first.
        EXPECT_FALSE(one.empty());
        EXPECT_EQ(one, read(dir / "three" / file));
    }
    EXPECT_TRUE(fs::exists(dir / "one" / "chart.png"));
    EXPECT_NE(errors.find("ms CPU per game"), std::string::npos) << errors;
}

TEST_F(IslesBotProgram, SearchingPoliciesGiveTheSameReportWhateverTheNumberOfWorkers) {
    const std::string common =
        "--engine model --levels 12-13 --games 3 --policy greedy,player,search --budget 4 "
        "--strength 0.5 --out ";
    ASSERT_EQ(run(common + (dir / "one").string() + " --jobs 1"), 0) << errors;
    ASSERT_EQ(run(common + (dir / "three").string() + " --jobs 3"), 0) << errors;
    const std::string csv = read(dir / "one" / "report.csv");
    EXPECT_EQ(csv, read(dir / "three" / "report.csv"));
    EXPECT_EQ(read(dir / "one" / "report.json"), read(dir / "three" / "report.json"));
    // Finding these rows also shows that the compared CSV reports were not both empty. The leading
    // newline ties the match to the start of a line, so 112 cannot pass for 12.
    for (const char* row : {"\n12,greedy,3,", "\n12,player,3,", "\n13,search,3,"}) {
        EXPECT_NE(csv.find(row), std::string::npos) << row << " in\n" << csv;
    }
    const std::string json = read(dir / "one" / "report.json");
    EXPECT_NE(json.find("\"policy\":\"player\""), std::string::npos);
    EXPECT_NE(json.find("\"budget\":4,\"strength\":0.5"), std::string::npos) << json;
    EXPECT_NE(errors.find("search "), std::string::npos) << errors; // its CPU per game
}

TEST_F(IslesBotProgram, PlaysLevelFilesFromAnyFolderAndNamesOneThatIsMissing) {
    const char* assets = std::getenv("ISLES_ASSETS");
    ASSERT_NE(assets, nullptr);
    fs::create_directories(dir / "levels");
    fs::copy_file(fs::path(assets) / "Level" / "3.json", dir / "levels" / "3.json");
    const std::string args = "--level-dir " + (dir / "levels").string() +
                             " --games 1 --policy greedy --out " + (dir / "out").string();
    EXPECT_EQ(run(args + " --levels 3"), 0) << errors;
    EXPECT_EQ(run(args + " --levels 3-4"), 1) << errors;
    EXPECT_NE(errors.find((dir / "levels" / "4.json").string()), std::string::npos) << errors;
    // The first run asked for level 3 alone, so a row for level 4 shows that the failing run still
    // wrote its report.
    EXPECT_NE(read(dir / "out" / "report.csv").find("\n4,greedy,1,0,"), std::string::npos);
}

TEST_F(IslesBotProgram, BadUsageExitsWithTwo) {
    for (const char* args :
         {"--policy best", "--policy greedy,greedy", "--policy search,", "--levels 5-3",
          "--games 0", "--jobs", "--budget 0", "--strength 1.5", "--strength x", "--fly"}) {
        SCOPED_TRACE(args);
        // The --out option follows every case, so a bare --jobs is followed by another option, not
        // by the end of the line.
        EXPECT_EQ(run(std::string(args) + " --out " + (dir / "out").string()), 2);
        EXPECT_NE(errors.find("usage: isles-bot"), std::string::npos) << errors;
    }
}

} // namespace
