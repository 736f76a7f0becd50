// Swapping two specials (or a colour bomb with anything): each row of the combination
// table books its target kind as the combination fires and clears what it says. The
// tick is held, so nothing refills the board while the test looks.
#include "tests/game/core/undecoded_draws.h"
#include "tests/game/specials/specials_fixture.h"

#include "game/core/constants.h"
#include "game/objectives/target_kinds.h"
#include "platform/assets/texture_cache.h"

#include <functional>

namespace {

using specialstest::isEmpty;
using specialstest::SpecialsTest;

struct Piece {
    int colour;
    int special;
};

struct ComboCase {
    const char* name;
    Piece selected;  // at (3,3), swiped right
    Piece neighbour; // at (3,4)
    int kind;        // target kind booked as the combination fires, 0 = none
    // After the combination has finished; the selected piece now stands on (3,4) and
    // the neighbour on (3,3).
    std::function<bool(int, int)> cleared;
};

// The colour-3 pieces the colour-bomb rows convert; nothing else on the board is 3.
const std::vector<std::pair<int, int>> kThrees{{0, 0}, {6, 6}};

bool isThree(int r, int c) {
    for (const auto& [tr, tc] : kThrees) {
        if (tr == r && tc == c) {
            return true;
        }
    }
    return false;
}

class SpecialCombination : public SpecialsTest, public ::testing::WithParamInterface<ComboCase> {
protected:
    void shape(sim::LevelSpec& spec) override {
        for (int kind = isles::kTargetLineLine; kind <= isles::kTargetBombBomb; ++kind) {
            spec.target_2[static_cast<std::size_t>(kind - 1)] = 0;
        }
        // One slot for the kind under test (set per case below), and one that is never
        // booked, so a wrong kind shows.
        spec.target_2[static_cast<std::size_t>(
            GetParam().kind > 0 ? GetParam().kind - 1 : isles::kTargetBombBomb - 1)] = 5;
    }
};

TEST_P(SpecialCombination, BooksItsKindWhenItFiresAndClearsItsArea) {
    const ComboCase& k = GetParam();
    std::vector<Cell> cells{{3, 3, k.selected.colour, k.selected.special},
                            {3, 4, k.neighbour.colour, k.neighbour.special}};
    for (const auto& [r, c] : kThrees) {
        cells.push_back({r, c, 3, 0});
    }
    paint(3, cells);
    const int slotKind = k.kind > 0 ? k.kind : isles::kTargetBombBomb;
    ASSERT_EQ(remaining(slotKind), 5);

    harness.swipe(3, 3, sim::Direction::Right);
    // Not before the exchange has ended (the swipe took two frames of it)...
    harness.step(6);
    EXPECT_EQ(remaining(slotKind), 5);
    // ...and at once when it fires.
    harness.wait(0.05);
    EXPECT_EQ(remaining(slotKind), k.kind > 0 ? 4 : 5);

    harness.wait(1.5);
    if (k.cleared) {
        specialstest::expectClearedExactly(k.cleared);
        return;
    }
    // Random rows and columns: at least the bomb, its partner and every 3 are gone.
    EXPECT_TRUE(isEmpty(3, 3));
    EXPECT_TRUE(isEmpty(3, 4));
    for (const auto& [r, c] : kThrees) {
        EXPECT_TRUE(isEmpty(r, c)) << r << "," << c;
    }
}

const Piece kBomb{12, isles::kSpecialColorBomb};

INSTANTIATE_TEST_SUITE_P(
    Table, SpecialCombination,
    ::testing::Values(
        // A colour bomb with a plain piece of colour 3: every 3 goes, nothing is booked.
        ComboCase{"BombWithPlain",
                  kBomb,
                  {3, 0},
                  0,
                  [](int r, int c) { return (r == 3 && c <= 4 && c >= 3) || isThree(r, c); }},
        // With a line eliminator: every 3 becomes a row or column eliminator and fires.
        ComboCase{"BombWithLine", kBomb, {3, isles::kSpecialRow}, isles::kTargetBombLine, nullptr},
        // With a T/L bomb: every 3 becomes a T/L bomb and clears its square.
        ComboCase{"BombWithTL",
                  kBomb,
                  {3, isles::kSpecialTL},
                  isles::kTargetBombTL,
                  [](int r, int c) {
                      return (r >= 2 && r <= 4 && c >= 2 && c <= 4) || // around (3,3)
                             (r <= 1 && c <= 1) ||                     // around (0,0)
                             (r >= 5 && c >= 5);                       // around (6,6)
                  }},
        ComboCase{"BombWithBomb", kBomb, kBomb, isles::kTargetBombBomb,
                  [](int, int) { return true; }},
        // Two T/L bombs: 5 x 5 squares around both cells.
        ComboCase{"TLWithTL",
                  {1, isles::kSpecialTL},
                  {2, isles::kSpecialTL},
                  isles::kTargetTLTL,
                  [](int r, int c) { return r >= 1 && r <= 5 && c >= 1 && c <= 6; }},
        // A T/L bomb with a line eliminator: rows and columns through the 3 x 3 around
        // the selected cell.
        ComboCase{"TLWithLine",
                  {1, isles::kSpecialTL},
                  {2, isles::kSpecialColumn},
                  isles::kTargetTLLine,
                  [](int r, int c) { return (r >= 2 && r <= 4) || (c >= 2 && c <= 4); }},
        // Two line eliminators of any kind: the selected cell's row, the neighbour's column.
        ComboCase{"LineWithLine",
                  {1, isles::kSpecialColumn},
                  {2, isles::kSpecialColumn},
                  isles::kTargetLineLine,
                  [](int r, int c) { return r == 3 || c == 4; }}),
    [](const ::testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

TEST_F(SpecialsTest, ColourBombWithALevelItemDoesNothingAtAll) {
    paint(3, {{3, 3, 12, isles::kSpecialColorBomb}, {3, 4, 7, 0}});
    const int moves = GameScene::movesLeft();
    harness.swipe(3, 3, sim::Direction::Right);
    harness.wait(1.0);
    EXPECT_EQ(GameScene::movesLeft(), moves);
    EXPECT_EQ(GameScene::pieceAt(3, 3)->color, 12);
    EXPECT_EQ(GameScene::pieceAt(3, 4)->color, 7);
    EXPECT_EQ(GameScene::pieceAt(3, 3)->sprite->getNumberOfRunningActions(), 0u)
        << "not even an exchange animation";
}

TEST_F(SpecialsTest, AComboClearDecodesNoPictureOnceTheLevelHasStarted) {
    // The effects, popups, beams and bursts of a whole-board clear were loaded with the
    // level: decoding them during the clear stalled that frame.
    paint(3, {{3, 3, 12, isles::kSpecialColorBomb},
              {3, 4, 12, isles::kSpecialColorBomb},
              {5, 2, 1, isles::kSpecialRow},
              {1, 6, 2, isles::kSpecialColumn}});
    const std::size_t textures = engine::TextureCache::getInstance()->textureCount();
    testing_support::UndecodedDraws undecoded;
    harness.swipe(3, 3, sim::Direction::Right);
    harness.wait(3.0);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureCount(), textures);
    EXPECT_TRUE(undecoded.paths.empty()) << undecoded.list();
}

} // namespace
