// Saved progress through the runner, as a player's files meet it: a store that cannot be
// read, one another process holds, one that is a device, a pipe or a link, damage seen
// again and again. Each case runs isles-sim on a level won in one swap and checks the
// exit status, the log line and what is left on the disk.
#include "platform/store/store_lock.h"
#include "tests/sim/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::runProgram;

// The cases compare the store with this text byte for byte, so a rewrite by the program shows up
// as a difference. It has no "BestScores" in it, so finding that word in a store later proves that
// the run saved.
const std::string kSaved = "<store><entry key=\"unlockValue\">7</entry></store>\n";

// Gives back an empty string when the file cannot be opened, so a missing or unreadable store
// fails a comparison with kSaved instead of passing it.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SavedProgressProgram : public ::testing::Test {
protected:
    void SetUp() override {
        program = testing_support::builtProgram("isles-sim");
        if (program.empty()) {
            GTEST_SKIP() << "isles-sim is not built";
        }
        // The process id keeps test processes running side by side out of each other's files;
        // clearing the folder first drops what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("isles-saves-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all); // a player other than root writes here too
        // One swap of two colour bombs wins this level and saves it as level 9.
        std::string level =
            readFile(fs::path(ISLES_SOURCE_DIR) / "docs/scenarios/one-move-level.json");
        // Only the first "1000000" is changed, and 7 is its length. The level text has to contain
        // it: otherwise find gives npos, replace throws and the setup fails.
        level.replace(level.find("1000000"), 7, "100");
        // The unnamed streams here and below close at the end of their statements, so both files
        // are complete on disk before any program reads them.
        std::ofstream(dir / "win.json") << level;
        std::ofstream(dir / "win.txt") << "seed 5\nlevel-file " << (dir / "win.json").string()
                                       << " as 9\nwait 3\nset 6 3 12 4\nset 6 4 12 4\n"
                                          "swipe 6 3 right\nsettle\nwait 20\n";
    }
    void TearDown() override {
        // The error code overload reports a failure without throwing. This also runs after a
        // skipped setup, when dir is still empty.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The win played on `store`, as `prefix` (another user, say) runs it.
    testing_support::ProgramRun win(const fs::path& store, const std::string& prefix = "") {
        // The prefix applies to the program alone: the shell opens the redirections itself, as the
        // user running the test, so the error file can be written even when the program runs as
        // someone else. The paths are joined unquoted and so must hold no blanks.
        return runProgram(prefix + program + " " + (dir / "win.txt").string() + " --store " +
                              store.string() + " >/dev/null",
                          dir / "err");
    }

    std::string program;
    fs::path dir;
};

// One row of the table: before plants files in an empty folder, the win is played on store, and
// after looks at what the run left there.
struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> before;
    std::string store; // beside the fixture's files unless absolute
    int status;
    std::string message; // on standard error
    std::function<void(const fs::path& dir)> after;
};

TEST_F(SavedProgressProgram, NothingSavedIsWrittenOverUnseen) {
    // Root reads a file of mode 000: it plays as nobody to meet a file it may not read.
    const std::string asPlayer =
        ::getuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // Declared outside the table because the lock has to outlive the before step: it is taken
    // there, held while the program runs, and dropped in after.
    std::optional<engine::StoreLock> heldByUs;
    const auto unchanged = [](const char* name) {
        return [name](const fs::path& d) { EXPECT_EQ(readFile(d / name), kSaved) << name; };
    };
    const auto saved = [](const fs::path& d) { std::ofstream(d / "p.xml") << kSaved; };
    const Case cases[] = {
        {"unreadable store",
         [&](const fs::path& d) {
             saved(d);
             fs::permissions(d / "p.xml", fs::perms::none);
         },
         "p.xml", 0, "cannot be read (Permission denied); saving is off for this run",
         [&](const fs::path& d) {
             // Reading is allowed again before the comparison; without it a test not run by root
             // would read an empty string here.
             fs::permissions(d / "p.xml", fs::perms::owner_read | fs::perms::owner_write);
             unchanged("p.xml")(d);
         }},
        {"store another process holds",
         [&](const fs::path& d) {
             saved(d);
             std::string holder;
             heldByUs.emplace();
             // A failed ASSERT leaves only this lambda, so the case would still go on to run the
             // program.
             ASSERT_EQ(heldByUs->take((d / "p.xml").string(), holder),
                       engine::StoreLock::Outcome::Held);
         },
         "p.xml", 0,
         "in use by another running game (process " + std::to_string(::getpid()) +
             "); this run does not save its progress",
         [&](const fs::path& d) {
             heldByUs.reset();
             unchanged("p.xml")(d);
         }},
        {"temporaries of a live process stay, those of a gone one go",
         [&](const fs::path& d) {
             saved(d);
             // The number at the end of the name is a process id. 4194999 is above 4194304, the
             // highest limit Linux allows for ids, so no live process has it; the next file
             // carries this test's own id, which is alive throughout the run.
             std::ofstream(d / "p.xml.tmp.4194999") << "a save killed half-way";
             std::ofstream(d / ("p.xml.tmp." + std::to_string(::getpid()))) << "ours";
         },
         "p.xml", 0, "removed '" + (dir / "case" / "p.xml.tmp.4194999").string() + "'",
         [&](const fs::path& d) {
             EXPECT_FALSE(fs::exists(d / "p.xml.tmp.4194999"));
             EXPECT_TRUE(fs::exists(d / ("p.xml.tmp." + std::to_string(::getpid()))));
             EXPECT_NE(readFile(d / "p.xml").find("BestScores"), std::string::npos);
         }},
        {"pipe as the store", [](const fs::path& d) { ::mkfifo((d / "fifo").c_str(), 0644); },
         "fifo", 2, "is not a regular file (a device, a pipe or a socket)",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "fifo")); }},
        {"device as the store", [](const fs::path&) {}, "/dev/zero", 2,
         "the store /dev/zero is not a regular file",
         [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/zero")); }},
        {"link to the store",
         [&](const fs::path& d) {
             fs::create_directories(d / "synced");
             std::ofstream(d / "synced" / "real.xml") << kSaved;
             // Set outright so that the mode compared afterwards does not depend on the umask.
             fs::permissions(d / "synced" / "real.xml",
                             fs::perms::owner_read | fs::perms::owner_write);
             // The relative target is resolved from the link's own folder, so it leads to
             // synced/real.xml inside the case folder.
             fs::create_symlink("synced/real.xml", d / "p.xml");
         },
         "p.xml", 0, "",
         [](const fs::path& d) {
             // A save that put a new file at the given path would replace the link, so the link
             // must survive, the new progress must be in its target, and the target must keep its
             // mode.
             EXPECT_TRUE(fs::is_symlink(d / "p.xml"));
             EXPECT_NE(readFile(d / "synced" / "real.xml").find("BestScores"), std::string::npos);
             EXPECT_EQ(fs::status(d / "synced" / "real.xml").permissions(),
                       fs::perms::owner_read | fs::perms::owner_write);
             EXPECT_FALSE(fs::exists(d / "p.xml.corrupt"));
         }},
        {"damage that cannot be set aside",
         [](const fs::path& d) {
             std::ofstream(d / "p.xml") << "<store><entry";
             std::ofstream(d / "p.xml.corrupt") << "older damage 1";
             // The unnumbered name and .2 to .100 make 1 + 99 = 100 taken names. Each holds
             // different text, none equal to the damaged store, so no existing copy can stand for
             // it.
             for (int n = 2; n <= 100; ++n) {
                 std::ofstream(d / ("p.xml.corrupt." + std::to_string(n))) << "older damage " << n;
             }
         },
         "p.xml", 0, "could not keep a copy (all 100 copy names are taken), so saving is off",
         [](const fs::path& d) { EXPECT_EQ(readFile(d / "p.xml"), "<store><entry"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The table's expected message for the removed temporary spells out this folder name, so
        // the two must change together.
        const fs::path d = dir / "case";
        fs::remove_all(d);
        fs::create_directories(d);
        fs::permissions(d, fs::perms::all);
        k.before(d);
        // "fifo" becomes a path inside the case folder, while "/dev/zero" is used as it stands.
        const fs::path store = fs::path(k.store).is_absolute() ? fs::path(k.store) : d / k.store;
        // The case is picked out by its name, so renaming it in the table means renaming it here.
        const auto run = win(store, std::string(k.name) == "unreadable store" ? asPlayer : "");
        EXPECT_EQ(run.status, k.status) << run.errors;
        EXPECT_NE(run.errors.find(k.message), std::string::npos) << run.errors;
        k.after(d);
    }
}

// The same damage met at every start is kept once; other damage gets a copy of its own.
TEST_F(SavedProgressProgram, OneCopyPerDamagedContent) {
    const fs::path store = dir / "p.xml";
    // The script is a lone dump piped in, so no level is played and the run does little beyond
    // meeting the store. A pipeline's exit status is that of its last command, here the program.
    const auto start = [&] {
        return runProgram("echo dump | " + program + " - --store " + store.string() + " >/dev/null",
                          dir / "err");
    };
    for (int run = 0; run < 3; ++run) {
        // Written afresh each round, so every start meets the same bytes whatever the run before
        // left at this path.
        std::ofstream(store) << "<store><entry key=\"unlockValue\">7</entry><entry";
        EXPECT_EQ(start().status, 0);
    }
    EXPECT_TRUE(fs::exists(dir / "p.xml.corrupt"));
    EXPECT_FALSE(fs::exists(dir / "p.xml.corrupt.2"));
    // One digit differs from the earlier damage, 8 for 7, which is enough to make it new content
    // and earn the copy name .2.
    std::ofstream(store) << "<store><entry key=\"unlockValue\">8</entry><entry";
    const auto other = start();
    EXPECT_NE(other.errors.find("copy kept as '" + store.string() + ".corrupt.2'"),
              std::string::npos)
        << other.errors;
}

} // namespace
