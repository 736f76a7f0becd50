// The level checker's rules, each broken by one small inline level, and the command's
// report naming the file and the rule.
#include "tools/levelcheck/level_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using levelcheck::checkLevelText;

// A sound level: full board and reservoir, 20 moves, target 1000, score only.
struct Fixture {
    // Rows 0 to 7 are the visible board, with row 0 at the bottom, and rows 8 to 15 are the
    // reservoir that feeds it. The second grid, b, covers the visible rows only.
    std::array<std::array<int, 8>, 16> a{};
    std::array<std::array<int, 8>, 8> b{};
    // The count for target code n sits at index n - 1, which is why the tests write counts[14 - 1]
    // for stones.
    std::array<int, 22> counts{};
    int move = 20;
    int target = 1000;
    // Has to begin with a comma, since json() pastes it straight after the last grid and before
    // the closing brace, as in ,"gap":1.
    std::string extra; // raw members appended to the object

    Fixture() {
        for (auto& row : a) {
            row.fill(1);
        }
    }
    // Rows 7..0 of "a" from strings, top row first; '.' keeps, '-' is -1, '=' is -2.
    Fixture& board(const std::array<const char*, 8>& rowsTopFirst) {
        // The first string fills row 7 and the last fills row 0; the reservoir rows are left
        // alone. In "13-11=11" as the sixth string, row 2 gets -1 at column 2 and -2 at column 5.
        // Each string must supply eight characters.
        for (int i = 0; i < 8; ++i) {
            const std::string line = rowsTopFirst[static_cast<std::size_t>(i)];
            for (int c = 0; c < 8; ++c) {
                const char ch = line[static_cast<std::size_t>(c)];
                int& v = a[static_cast<std::size_t>(7 - i)][static_cast<std::size_t>(c)];
                v = ch == '.' ? v : ch == '-' ? -1 : ch == '=' ? -2 : ch - '0';
            }
        }
        return *this;
    }
    std::string json() const {
        // A generic lambda, because the two grids have different types: 16 rows in one and 8 in
        // the other.
        auto grid = [](const auto& g) {
            std::string s = "[";
            for (std::size_t r = 0; r < g.size(); ++r) {
                s += r ? ",[" : "[";
                for (std::size_t c = 0; c < g[r].size(); ++c) {
                    s += (c ? "," : "") + std::to_string(g[r][c]);
                }
                s += "]";
            }
            return s + "]";
        };
        // The list is left open here; its closing bracket comes with the text in front of "b" in
        // the return statement.
        std::string t = "[";
        for (std::size_t k = 0; k < counts.size(); ++k) {
            t += (k ? "," : "") + std::to_string(counts[k]);
        }
        return "{\"target\":" + std::to_string(target) + ",\"move\":" + std::to_string(move) +
               ",\"a\":" + grid(a) + ",\"target_2\":" + t + "],\"b\":" + grid(b) + extra + "}";
    }
};

// Keeps the checker's order and any repeats, because callers compare the first rule or the exact
// list.
std::vector<std::string> rulesOf(const std::string& text, int level) {
    std::vector<std::string> rules;
    for (const auto& p : checkLevelText(text, level)) {
        rules.push_back(p.rule);
    }
    return rules;
}

TEST(LevelRules, SoundLevelsPassIncludingGapsItemsAndBlockers) {
    Fixture plain;
    EXPECT_TRUE(rulesOf(plain.json(), 20).empty());

    // A shaped board with a gap band that pieces jump across, an item over it, stones,
    // badges, ice and frozen pieces, and targets that the board can give.
    Fixture shaped;
    // The two strings of zeros are rows 5 and 4, so the item 6 in the top row at column 3 has to
    // cross a gap two cells deep to reach row 0.
    shaped.board({"11161111", "11111111", "00000000", "00000000", "11111111", "13-11=11",
                  "11111111", "11111111"});
    shaped.b[0][0] = 3;
    shaped.b[1][1] = 30;
    // Three targets are in use, which is accepted; the next test shows that a fourth is not. The
    // badge and stone targets ask for one each, exactly what b places.
    shaped.counts[6 - 1] = 3;
    shaped.counts[13 - 1] = 1;
    shaped.counts[14 - 1] = 1;
    EXPECT_TRUE(rulesOf(shaped.json(), 20).empty()) << shaped.json();
}

TEST(LevelRules, EachBrokenRuleIsReportedByName) {
    // Each case damages a fresh, otherwise sound level and names the rule expected to be reported
    // first.
    struct Case {
        const char* name;
        std::function<void(Fixture&)> breakIt;
        const char* rule;
    };
    const Case cases[] = {
        {"missing member", [](Fixture& f) { f.extra = ",\"bonus\":1"; }, "shape"},
        {"moves out of range", [](Fixture& f) { f.move = 0; }, "codes"},
        {"cell code out of range", [](Fixture& f) { f.a[3][3] = 9; }, "codes"},
        {"reservoir code out of range", [](Fixture& f) { f.a[9][3] = 4; }, "codes"},
        {"stone on a gap",
         [](Fixture& f) {
             // Neither change is enough alone: the zero makes the cell a gap, and the stone code
             // in b then has nothing under it.
             f.a[2][2] = 0;
             f.b[2][2] = 4;
         },
         "codes"},
        {"negative count", [](Fixture& f) { f.counts[0] = -3; }, "codes"},
        {"four targets",
         [](Fixture& f) { f.counts[0] = f.counts[1] = f.counts[2] = f.counts[3] = 5; }, "targets"},
        // Column 4 still gets pieces sliding in from column 3's reservoir; 5 to 7 do not.
        {"columns without reservoir",
         [](Fixture& f) {
             for (std::size_t r = 8; r < 16; ++r) {
                 for (std::size_t c = 4; c < 8; ++c) {
                     f.a[r][c] = 0;
                 }
             }
         },
         "reservoir"},
        {"item target without items", [](Fixture& f) { f.counts[7 - 1] = 2; }, "items"},
        {"item placed that no target asks for", [](Fixture& f) { f.a[6][6] = 8; }, "extra-item"},
        {"member given twice", [](Fixture& f) { f.extra = ",\"move\":30"; }, "shape"},
        {"item above a single-cell gap never falls",
         [](Fixture& f) {
             // The target of one keeps this item from being reported as extra, so the case turns
             // on its path down: the gap lies directly below it.
             f.a[6][2] = 7;
             f.a[5][2] = 0;
             f.counts[7 - 1] = 1;
         },
         "items"},
        {"more badges asked than placed",
         [](Fixture& f) {
             // One badge is placed and two are asked for. A target equal to the number placed
             // would pass, as the shaped level above shows.
             f.b[4][4] = 30;
             f.counts[13 - 1] = 2;
         },
         "badges"},
        {"more stones asked than placed",
         [](Fixture& f) {
             f.b[4][4] = 2;
             f.counts[14 - 1] = 3;
         },
         "stones"},
        {"frozen target without frozen pieces", [](Fixture& f) { f.counts[15 - 1] = 1; }, "frozen"},
        {"ice target beyond the iced cells",
         [](Fixture& f) {
             f.a[0][0] = 3;
             f.counts[16 - 1] = 2;
         },
         "ice"},
        {"no swap on any deal: every piece chained",
         [](Fixture& f) {
             // Only the visible rows are chained; the reservoir keeps its ordinary pieces, so the
             // rule has to judge the opening board.
             for (int r = 0; r < 8; ++r) {
                 f.a[static_cast<std::size_t>(r)].fill(-2);
             }
         },
         "first-move"},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.breakIt(f);
        const auto rules = rulesOf(f.json(), 30);
        ASSERT_FALSE(rules.empty()) << c.name;
        // Only the first rule is compared, since one change may set off further rules after it.
        // The assertion before it keeps front() off an empty list.
        EXPECT_EQ(rules.front(), c.rule) << c.name;
    }
}

// "gap" shifts the board by half cells: its outermost columns must stand evenly about
// the frame's middle.
TEST(LevelRules, TheGapMustCentreTheBoard) {
    // In half cells, with right as positive, the offset these cases expect is first + last - 7 +
    // gap. Columns 0..6 with gap -2 give 6 - 7 - 2 = -3, three to the left, and gap 1 brings it to
    // 0. Columns 0..2 would need gap 5, which the game does not accept.
    struct Case {
        int first, last; // the visible columns in use
        int gap;
        const char* detail; // empty: centred
    };
    const Case cases[] = {
        {0, 7, 0, ""},
        {0, 6, 1, ""},
        {1, 7, -1, ""},
        {0, 5, 2, ""},
        {1, 6, 0, ""},
        {0, 7, 2,
         "\"gap\" 2 draws columns 0..7 off-centre by 2 half cells to the right; \"gap\" 0 "
         "centres them"},
        {0, 6, -2,
         "\"gap\" -2 draws columns 0..6 off-centre by 3 half cells to the left; \"gap\" 1 "
         "centres them"},
        {0, 6, 0,
         "\"gap\" 0 draws columns 0..6 off-centre by 1 half cell to the left; \"gap\" 1 "
         "centres them"},
        {0, 2, 0,
         "\"gap\" 0 draws columns 0..2 off-centre by 5 half cells to the left; no gap the "
         "game accepts centres them"},
    };
    for (const Case& c : cases) {
        Fixture f;
        for (std::size_t r = 0; r < 16; ++r) {
            for (int col = 0; col < 8; ++col) {
                // Unused columns are gaps on the board; the reservoir feeds the rest.
                if (r < 8 && (col < c.first || col > c.last)) {
                    f.a[r][static_cast<std::size_t>(col)] = 0;
                }
            }
        }
        f.extra = ",\"gap\":" + std::to_string(c.gap);
        std::string centre;
        // A centred board reports nothing, so the string stays empty and matches the empty detail
        // of its case. Any other rule fails inside the loop, so the layout must be sound apart
        // from its gap.
        for (const auto& p : checkLevelText(f.json(), 30)) {
            EXPECT_EQ(p.rule, "centre") << p.detail;
            centre = p.detail;
        }
        EXPECT_EQ(centre, c.detail) << c.first << ".." << c.last << " gap " << c.gap;
    }
}

TEST(LevelRules, AnUnreachableItemNamesTheCellThatHoldsItUp) {
    Fixture f;
    // Cells are written as (row, column). The item at (6, 2) has the gap directly below it, so it
    // stops where it started, and the message gives the same cell twice.
    f.a[6][2] = 7;
    f.a[5][2] = 0;
    f.counts[7 - 1] = 1;
    const auto problems = checkLevelText(f.json(), 30);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].detail, "item 7 at (6, 2) can never reach row 0: it stops at (6, 2) "
                                  "over (5, 2), a gap it cannot fall, slide or jump across");

    // Over a column that ends in gaps it falls to the gaps and stops there.
    Fixture pocket;
    // With gaps in rows 0 to 2 of column 3, the item drops from row 7 to row 3 and rests over (2,
    // 3). The start and the stopping cell differ here, so a message that mixed them up would fail.
    pocket.a[7][3] = 6;
    for (std::size_t r = 0; r < 3; ++r) {
        pocket.a[r][3] = 0;
    }
    pocket.counts[6 - 1] = 1;
    const auto held = checkLevelText(pocket.json(), 30);
    // Unlike the case above, further problems are allowed here; only the first one is checked.
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held[0].rule, "items");
    EXPECT_EQ(held[0].detail, "item 6 at (7, 3) can never reach row 0: it stops at (3, 3) over "
                              "(2, 3), a gap it cannot fall, slide or jump across");
}

TEST(LevelRules, AllowListNamesLevelRuleAndWhy) {
    std::vector<levelcheck::Allowance> allowed;
    std::string error;
    // The comment and the blank line yield no entry, and the two spaces before the reason are not
    // kept in it. The reason runs to the end of the line, spaces included.
    ASSERT_TRUE(levelcheck::parseAllowances("# known\n\n9 extra-item  placed before it is asked "
                                            "for\n12 centre shifted on purpose\n",
                                            allowed, error))
        << error;
    ASSERT_EQ(allowed.size(), 2u);
    EXPECT_EQ(allowed[0].level, 9);
    EXPECT_EQ(allowed[0].rule, "extra-item");
    EXPECT_EQ(allowed[0].why, "placed before it is asked for");
    // An allowance applies only when level and rule both match: level 12 with another rule, or
    // level 9 with another rule, finds nothing.
    EXPECT_NE(levelcheck::allowanceFor(allowed, 12, "centre"), nullptr);
    EXPECT_EQ(levelcheck::allowanceFor(allowed, 12, "extra-item"), nullptr);
    EXPECT_EQ(levelcheck::allowanceFor(allowed, 9, "items"), nullptr);
    // The bad lines lack a reason, have a level that is not a number, and lack both rule and
    // reason. The error has to open with the number of the line at fault.
    for (const char* bad : {"9 extra-item\n", "nine extra-item why\n", "9\n"}) {
        EXPECT_FALSE(levelcheck::parseAllowances(bad, allowed, error)) << bad;
        EXPECT_EQ(error.rfind("line 1 ", 0), 0u) << error;
    }
}

TEST(LevelRules, ShapeProblemsStopBeforeTheBoardRules) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"syntax error", "{\"target\": 10,}"},
        {"not an object", "[1, 2]"},
        {"short board", "{\"target\":1,\"move\":5,\"a\":[[1,1,1,1,1,1,1,1]],\"target_2\":[],"
                        "\"b\":[]}"},
        {"no target_2",
         [] {
             // Renames the member in an otherwise sound level. The 10 characters replaced are
             // target_2 with its two quotes.
             std::string s = Fixture().json();
             const auto at = s.find("\"target_2\"");
             s.replace(at, 10, "\"targets\"");
             return s;
         }()},
    };
    for (const Case& c : cases) {
        const auto rules = rulesOf(c.text, 30);
        ASSERT_FALSE(rules.empty()) << c.name;
        for (const auto& r : rules) {
            // Every reported problem must be of this kind: the board rules would otherwise run on
            // grids that may be short or absent.
            EXPECT_EQ(r, "shape") << c.name;
        }
    }
}

TEST(LevelRules, TutorialBoardsNeedNoStandingLineAndTheirMove) {
    // The swap of (2, 1) with (3, 1) lines up column 1 at rows 3..5.
    Fixture good;
    // Unlike the uniform board of a plain Fixture, this one has mixed digits, because the tutorial
    // rule accepts no line standing at the start. Level 1 is passed so that the rule applies.
    good.board({"12345123", "21234512", "32451234", "24123451", "31345123", "23512345", "54234512",
                "15512345"});
    const auto problems = checkLevelText(good.json(), 1);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].detail);

    Fixture standing = good;
    // Row 7 ends in 1, 2, 3; making columns 5 to 7 all 1 puts a line of three on the board before
    // any move.
    standing.a[7][5] = 1;
    standing.a[7][6] = 1;
    standing.a[7][7] = 1;
    EXPECT_EQ(rulesOf(standing.json(), 1), std::vector<std::string>{"tutorial"});

    Fixture noMove = good;
    // The 3 at (2, 1) is what the swap would raise to (3, 1), between the 3s at (3, 0) and (3, 2);
    // with a 5 there, that line cannot form.
    noMove.a[2][1] = 5; // the raised pair no longer lines up
    EXPECT_EQ(rulesOf(noMove.json(), 1), std::vector<std::string>{"tutorial"});
}

TEST(LevelRules, LevelNumberComesFromTheFileName) {
    EXPECT_EQ(levelcheck::levelNumberFromPath("levels/37.json"), 37);
    EXPECT_EQ(levelcheck::levelNumberFromPath("4.json"), 4);
    // Zero means that no level number was found, either because the name is not a number or
    // because the extension is not .json.
    EXPECT_EQ(levelcheck::levelNumberFromPath("x/bad-level.json"), 0);
    EXPECT_EQ(levelcheck::levelNumberFromPath("12.txt"), 0);
}

// The checker program on ARGS: its exit status (-1 when it did not exit) and everything
// it printed, both streams.
struct CommandRun {
    int status = -1;
    std::string out;
};
// The arguments go to the shell unquoted, so one string can carry several, split at spaces.
// Standard error is folded into the pipe. If the pipe cannot be opened, the status stays -1 and
// the output empty.
CommandRun runLevelCheck(const std::string& args) {
    CommandRun run;
    const std::string cmd = std::string(ISLES_LEVELCHECK_BIN) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buf[256];
    // Reads to the end before closing, so a long report cannot fill the pipe and stall the
    // command; lines over 255 characters arrive in pieces and are joined again.
    while (std::fgets(buf, sizeof buf, pipe)) {
        run.out += buf;
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code, so the code has to be extracted; a run ended
    // by a signal counts as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(LevelCheckCommand, ReportsTheFileAndTheRuleAndFails) {
    const auto dir = std::filesystem::temp_directory_path() / "isles-levelcheck-test";
    std::filesystem::create_directories(dir);
    const auto broken = dir / "55.json";
    Fixture f;
    f.counts[14 - 1] = 4;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command reads it.
    std::ofstream(broken) << f.json();
    const auto sound = dir / "56.json";
    std::ofstream(sound) << Fixture().json();

    // The sound file goes first, so this also shows that checking continues to the second file and
    // that one bad file is enough for a failing status.
    const CommandRun run = runLevelCheck(sound.string() + " " + broken.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(broken.string() + ": stones: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(sound.string() + ":"), std::string::npos) << run.out;
    std::filesystem::remove_all(dir);
}

// Only regular files of a level's size are read: a device or a huge file is one line of
// its own and a failing status, not memory filled until the machine gives up.
TEST(LevelCheckCommand, ReadsOnlyRegularFilesOfALevelsSize) {
    const auto dir = std::filesystem::temp_directory_path() / "isles-levelcheck-bounds-test";
    std::filesystem::create_directories(dir);
    const auto huge = dir / "12.json";
    // 2 << 20 is 2097152 spaces, twice the limit of 1048576 bytes that the message quotes.
    std::ofstream(huge) << std::string(2u << 20, ' ');
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "/dev/zero: shape: the file is not a regular file"},
        {huge.string(), huge.string() + ": shape: the file is larger than 1048576 bytes"},
        {(dir / "none.json").string(), "none.json: shape: the file does not exist"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        const CommandRun run = runLevelCheck(file);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
    }
    std::filesystem::remove_all(dir);
}

TEST(LevelCheckCommand, TheAllowListExcusesAKnownProblemAndSaysSo) {
    const auto dir = std::filesystem::temp_directory_path() / "isles-levelcheck-allow-test";
    std::filesystem::create_directories(dir);
    Fixture f;
    f.a[6][6] = 8;
    std::ofstream(dir / "57.json") << f.json();
    // The second entry is deliberately for level 58, which is not checked, to bring out the notice
    // about an allowance that matches nothing.
    std::ofstream(dir / "allowed.txt") << "57 extra-item a keepsake\n58 centre gone\n";
    const std::string level = (dir / "57.json").string();
    // Run without the list first, so that the later success can only come from the allowance.
    const CommandRun refused = runLevelCheck(level);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("57.json: extra-item: item 8 at (6, 6)"), std::string::npos)
        << refused.out;
    const CommandRun excused =
        runLevelCheck("--allow " + (dir / "allowed.txt").string() + " " + level);
    // The unused entry is reported, but it does not turn the status into a failure.
    EXPECT_EQ(excused.status, 0) << excused.out;
    EXPECT_NE(excused.out.find("57.json: extra-item (allowed: a keepsake): item 8"),
              std::string::npos)
        << excused.out;
    EXPECT_NE(excused.out.find("level 58 break \"centre\", which none"), std::string::npos)
        << excused.out;
    // The checks above are EXPECTs, which carry on after a failure, so the directory is removed
    // even when one of them fails.
    std::filesystem::remove_all(dir);
}

} // namespace
