// Where each mechanic is first taught: what a level's start brings, and the scan of a
// level set for each mechanic's first level, which reads quietly and draws nothing.
#include "core_fixture.h"

#include "game/core/first_appearances.h"
#include "platform/base/random.h"

#include <filesystem>

namespace coretest {
namespace {

using model::Mechanic;

// Each case starts from a board of plain ones, applies one edit and compares the mechanics found
// with the list wanted. The same start is then renumbered as a tutorial level, where even its
// stones and target counts must bring nothing.
TEST(Mechanics, EachBlockerAndTargetIsToldFromTheLevelStart) {
    struct Case {
        const char* name;
        void (*set)(model::LevelStart&);
        std::vector<Mechanic> want;
    };
    const Case cases[] = {
        {"plain board", [](model::LevelStart&) {}, {}},
        {"ice", [](model::LevelStart& s) { s.kinds[0][0] = 3; }, {Mechanic::Ice}},
        {"ice in the reservoir", [](model::LevelStart& s) { s.kinds[12][3] = 5; }, {Mechanic::Ice}},
        {"frozen", [](model::LevelStart& s) { s.kinds[2][2] = -1; }, {Mechanic::Frozen}},
        {"chained", [](model::LevelStart& s) { s.kinds[2][2] = -2; }, {Mechanic::Chained}},
        {"layered", [](model::LevelStart& s) { s.kinds[7][7] = -4; }, {Mechanic::Layered}},
        {"an item on the board",
         [](model::LevelStart& s) { s.kinds[6][1] = 7; },
         {Mechanic::Items}},
        {"an item target", [](model::LevelStart& s) { s.counts[5] = 2; }, {Mechanic::Items}},
        {"stone", [](model::LevelStart& s) { s.blockers[4][4] = 12; }, {Mechanic::Stones}},
        {"badge", [](model::LevelStart& s) { s.blockers[4][4] = 30; }, {Mechanic::Badges}},
        {"two colour bombs",
         [](model::LevelStart& s) { s.counts[21] = 1; },
         {Mechanic::Combination}},
        {"line and line", [](model::LevelStart& s) { s.counts[16] = 1; }, {Mechanic::Combination}},
        {"a special made is no combination", [](model::LevelStart& s) { s.counts[8] = 3; }, {}},
        {"several at once",
         [](model::LevelStart& s) {
             // Code 2 counts as ice, like 3 and 5 above. The wanted list has to follow the enum's
             // order, because the result is gathered by rising index.
             s.kinds[0][0] = 2;
             s.blockers[1][1] = 30;
             s.counts[18] = 1;
         },
         {Mechanic::Ice, Mechanic::Badges, Mechanic::Combination}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::LevelStart start;
        // A number past the tutorial, so that the values in kinds are taken as cell codes.
        start.number = 30;
        for (auto& row : start.kinds) {
            row.fill(1);
        }
        c.set(start);
        const model::MechanicSet found = model::mechanicsOf(start);
        std::vector<Mechanic> got;
        for (int i = 0; i < model::kMechanicCount; ++i) {
            if (found[static_cast<std::size_t>(i)]) {
                got.push_back(static_cast<Mechanic>(i));
            }
        }
        EXPECT_EQ(got, c.want);
        // The tutorial boards give colours where cell codes stand: they bring nothing.
        start.number = 4;
        EXPECT_EQ(model::mechanicsOf(start), model::MechanicSet{});
    }
}

// Lays out a small level set in the test's own folder, one numbered file per level, for the scan
// to read.
class FirstAppearancesTest : public CoreTest {
protected:
    // The closing slash lets a test append a subfolder name directly.
    std::string folder() const { return (dir / "Level").string() + "/"; }
    void writeLevel(int n, const std::string& text) {
        // Opening an output stream doesn't create missing folders, so the folder has to exist
        // before the file is written.
        std::filesystem::create_directories(dir / "Level");
        writeFile("Level/" + std::to_string(n) + ".json", text);
    }
    void writeLevel(int n, const sim::LevelSpec& spec) { writeLevel(n, spec.toJson()); }
};

// Levels 1 to 12 are written with 9 left out and 8 cut short, then scanned once. A mechanic
// belongs to the lowest level that has it, so later repeats must not move it.
TEST_F(FirstAppearancesTest, TheFirstLevelInOrderWinsAndBrokenOrMissingFilesAreSkippedQuietly) {
    sim::LevelSpec tutorial; // colours 1..5 on the visible rows: no ice
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Row 0 becomes 1,3,5,2,4,1,3,5. On a later level codes such as 3 and 5 would be ice,
            // so a scan that took level 1 for an ordinary board would report ice there instead of
            // on 7.
            tutorial.a[r][c] = 1 + (r + 2 * c) % 5;
        }
    }
    writeLevel(1, tutorial);
    sim::LevelSpec stones;
    stones.b[0][0] = 3;
    writeLevel(6, stones);
    // Repeats the stones of level 6 and adds ice, so level 7 should introduce ice alone.
    sim::LevelSpec iceAndStones = stones;
    iceAndStones.a[0][0] = 3;
    writeLevel(7, iceAndStones);
    writeLevel(8, "{ \"a\": [ broken");
    // 9 is missing
    sim::LevelSpec three;
    // One level with three new mechanics: a badge, an item target in count 6 and a combination
    // target in count 19.
    three.b[2][2] = 30;
    three.target_2[6] = 2;
    three.target_2[19] = 1;
    writeLevel(10, three);
    sim::LevelSpec locks;
    locks.a[1][1] = -1;
    locks.a[1][2] = -2;
    locks.a[1][3] = -4;
    locks.a[3][3] = 4; // ice again: already taught on 7
    writeLevel(11, locks);
    writeLevel(12, three); // nothing new

    // Empties the event queue, so the log check below sees only what the scan itself wrote.
    harness->takeEvents();
    // The scan runs between seeding and the first draw. Had it drawn a number, the sequence would
    // have moved on and the draw after reseeding would almost surely differ.
    engine::seedRandom(77);
    const FirstAppearances first = FirstAppearances::scan(12, folder());
    const int drawn = engine::randomInt(0, 1'000'000);
    engine::seedRandom(77);
    EXPECT_EQ(drawn, engine::randomInt(0, 1'000'000)) << "the scan draws nothing";
    EXPECT_TRUE(takeLogLines().empty()) << "the broken and the missing file say nothing";

    const std::pair<Mechanic, int> want[] = {
        {Mechanic::Ice, 7},      {Mechanic::Stones, 6},       {Mechanic::Frozen, 11},
        {Mechanic::Chained, 11}, {Mechanic::Layered, 11},     {Mechanic::Items, 10},
        {Mechanic::Badges, 10},  {Mechanic::Combination, 10},
    };
    for (const auto& [m, level] : want) {
        EXPECT_EQ(first.firstLevelWith(m), level) << model::index(m);
    }
    EXPECT_EQ(first.introducedBy(7), std::vector<Mechanic>{Mechanic::Ice});
    EXPECT_EQ(first.introducedBy(10),
              (std::vector<Mechanic>{Mechanic::Items, Mechanic::Badges, Mechanic::Combination}));
    // Level 12 has the same content as level 10, so nothing in it is new.
    EXPECT_TRUE(first.introducedBy(12).empty());
    EXPECT_TRUE(first.introducedBy(1).empty());
    // With a folder that doesn't exist every level is missing; the scan must still return, with
    // nothing introduced on level 6.
    EXPECT_TRUE(FirstAppearances::scan(12, folder() + "none/").introducedBy(6).empty());
}

} // namespace
} // namespace coretest
