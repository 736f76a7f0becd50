// Match clearing on hand-made boards: the walk over the match lists, where the special
// of a run lands, matched specials firing, and every blocker rule of a single hit.
#include "tests/game/match/clearing_board_fixture.h"

#include "game/core/my_sprite.h"
#include "game/core/utility.h"

#include <cstdlib>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using matchtest::at;

// The steps of the walk over the match lists, as the level reports them.
enum class ClearingStep { Fire, MakeSpecial, Hit };
using matchtest::kindAt;

// One reported step, held by value: the row and column are copied when the step happens, so
// clearing the piece afterwards does not change the record. The defaulted comparison lets whole
// sequences be compared with EXPECT_EQ.
struct Seen {
    ClearingStep step;
    int row;
    int column;
    bool operator==(const Seen&) const = default;
};

// GoogleTest prints mismatching sequences through this. The names are picked by the numeric value
// of the step, so the array has to follow the order of the enumerators.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    const char* names[] = {"fire", "special", "hit"};
    return os << names[static_cast<int>(s.step)] << "(" << s.row << "," << s.column << ")";
}

// Records the specials fired and made and every hit the level reports while it lives.
class StepRecorder {
public:
    explicit StepRecorder(GameScene& scene) : scene_(scene) {
        scene_.eventListener = [this](const model::Event& e) {
            switch (e.kind) {
            case model::EventKind::Fired:
                seen.push_back({ClearingStep::Fire, e.at.row, e.at.column});
                break;
            case model::EventKind::SpecialMade:
                seen.push_back({ClearingStep::MakeSpecial, e.at.row, e.at.column});
                break;
            case model::EventKind::Hit:
                seen.push_back({ClearingStep::Hit, e.at.row, e.at.column});
                break;
            default:
                break;
            }
        };
    }
    ~StepRecorder() { scene_.eventListener = nullptr; }
    std::vector<Seen> seen;

private:
    GameScene& scene_;
};

// Collects pointers to the pieces now on the board, in the order given. The order matters: without
// a swap the special lands on the first piece of a straight run.
CandyRun run(std::initializer_list<std::pair<int, int>> cells) {
    CandyRun out;
    for (const auto& [r, c] : cells) {
        out.push_back(at(r, c));
    }
    return out;
}

// The runs as cells of the board, for the level's match lists.
model::Run cellsOf(const CandyRun& pieces) {
    model::Run out;
    for (const Candy* piece : pieces) {
        out.push(model::at(piece->row, piece->column));
    }
    return out;
}

// What a detection pass would have left, set by hand.
model::MatchLists lists;

void clearLists() {
    lists = {};
    GameScene::current->gravityGoAhead = false;
}

// Both signs of a cleared cell are required, colour -1 and no picture. EXPECT_FALSE on this
// therefore passes as soon as one of the two is still there.
bool isEmptyCell(int r, int c) {
    return at(r, c)->color == -1 && !at(r, c)->sprite;
}

// Tests that fill the match lists by hand and call the clearing directly. Most of them call
// clearLists first as well, so what an earlier test left cannot matter.
class MatchClearing : public matchtest::BoardTest {
protected:
    void TearDown() override { clearLists(); }
};

TEST_F(MatchClearing, ListsAreWalkedBombRunsShapesFoursThenThreesInOrder) {
    clearLists();
    game->swapMade = false;
    // A row special at the very end of the last list: its beam fires only after every
    // other list has been walked, so it cannot disturb the pieces before it.
    ASSERT_TRUE(harness.setPiece(4, 4, at(4, 4)->color, isles::kSpecialRow));
    lists.colourBombs = {cellsOf(run({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}))};
    lists.shapes = {cellsOf(run({{2, 0}, {2, 1}, {2, 2}, {3, 0}, {4, 0}}))};
    lists.crossings = {model::at(2, 0)};
    lists.horizontalFours = {cellsOf(run({{6, 0}, {6, 1}, {6, 2}, {6, 3}}))};
    lists.verticalFours = {cellsOf(run({{0, 6}, {1, 6}, {2, 6}, {3, 6}}))};
    lists.threes = {cellsOf(run({{7, 4}, {7, 5}, {7, 6}}))};
    lists.verticalThrees = {cellsOf(run({{2, 4}, {3, 4}, {4, 4}}))};

    StepRecorder recorder(*game);
    game->clearMatchLists(lists);

    const auto S = ClearingStep::MakeSpecial;
    const auto H = ClearingStep::Hit;
    const auto F = ClearingStep::Fire;
    const std::vector<Seen> expected{
        {S, 0, 0}, {H, 0, 1}, {H, 0, 2}, {H, 0, 3}, {H, 0, 4}, // five: bomb on the first
        {S, 2, 0}, {H, 2, 1}, {H, 2, 2}, {H, 3, 0}, {H, 4, 0}, // L: special on the corner
        {S, 6, 0}, {H, 6, 1}, {H, 6, 2}, {H, 6, 3},            // horizontal four
        {S, 0, 6}, {H, 1, 6}, {H, 2, 6}, {H, 3, 6},            // vertical four
        {H, 7, 4}, {H, 7, 5}, {H, 7, 6},                       // threes
        {H, 2, 4}, {H, 3, 4}, {F, 4, 4},                       // the row special's own row:
        {H, 4, 1}, {H, 4, 2}, {H, 4, 3}, {H, 4, 4}, {H, 4, 5}, {H, 4, 6}, {H, 4, 7},
    };
    EXPECT_EQ(recorder.seen, expected);
    EXPECT_FALSE(game->swapMade);
    EXPECT_EQ(at(0, 0)->specialType, isles::kSpecialColorBomb);
    EXPECT_EQ(at(0, 0)->color, isles::kColorBomb);
    EXPECT_EQ(at(2, 0)->specialType, isles::kSpecialTL);
    EXPECT_EQ(at(6, 0)->specialType, isles::kSpecialColumn);
    EXPECT_EQ(at(0, 6)->specialType, isles::kSpecialRow);
    EXPECT_TRUE(lists.crossings.empty()) << "the shape used its crossing";
}

// One run, the swap that came before it, and where its special should land. Cells are (row,
// column) pairs.
struct PlacementCase {
    const char* name;
    int list; // 0 five or more, 1 horizontal four, 2 vertical four
    bool swapMade;
    std::pair<int, int> swapFrom, swapTo;
    std::pair<int, int> expectedSpecial; // (-1, -1): no special at all
    // The specialType expected on that cell; not read when no special is expected, since no cell
    // then matches.
    int expectedKind;
};

class SpecialPlacement : public matchtest::BoardTest,
                         public ::testing::WithParamInterface<PlacementCase> {
protected:
    void TearDown() override { clearLists(); }
};

TEST_P(SpecialPlacement, SpecialLandsOnTheSwappedPieceOrOnTheFirstOfACascadeRun) {
    const PlacementCase& tc = GetParam();
    clearLists();
    // Row 3, columns 1..5 (five) or 1..4 (four); column 2, rows 1..4 (vertical four).
    CandyRun cells;
    if (tc.list == 2) {
        cells = run({{1, 2}, {2, 2}, {3, 2}, {4, 2}});
        lists.verticalFours = {cellsOf(cells)};
    } else if (tc.list == 1) {
        cells = run({{3, 1}, {3, 2}, {3, 3}, {3, 4}});
        lists.horizontalFours = {cellsOf(cells)};
    } else {
        cells = run({{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}});
        lists.colourBombs = {cellsOf(cells)};
    }
    const int runColour = cells.front()->color;
    // A run is of one colour: the board's painting differs along these cells.
    for (Candy* piece : cells) {
        ASSERT_TRUE(harness.setPiece(piece->row, piece->column, runColour));
    }
    game->swapMade = tc.swapMade;
    game->level().swapFrom = model::at(tc.swapFrom.first, tc.swapFrom.second);
    game->level().swapTo = model::at(tc.swapTo.first, tc.swapTo.second);

    game->clearMatchLists(lists);

    for (Candy* piece : cells) {
        const bool isSpecialCell = std::pair(piece->row, piece->column) == tc.expectedSpecial;
        if (isSpecialCell) {
            EXPECT_EQ(piece->specialType, tc.expectedKind) << piece->row << "," << piece->column;
            EXPECT_TRUE(piece->sprite);
            EXPECT_EQ(piece->color,
                      tc.expectedKind == isles::kSpecialColorBomb ? isles::kColorBomb : runColour);
        } else {
            EXPECT_TRUE(isEmptyCell(piece->row, piece->column))
                << "piece at " << piece->row << "," << piece->column << " should be cleared";
        }
    }
    EXPECT_FALSE(game->swapMade);
}

// Either end of the swap may carry the special. For the four on row 3, columns 1 to 4, the swap
// (2, 3) to (3, 3) hits with its target and (3, 4) to (4, 4) with its source. The swap (6, 6) to
// (6, 7) misses the run, so all four pieces go and nothing is made.
INSTANTIATE_TEST_SUITE_P(
    Runs, SpecialPlacement,
    ::testing::Values(
        PlacementCase{"SwappedFourGetsColumnSpecial", 1, true, {2, 3}, {3, 3}, {3, 3}, 2},
        PlacementCase{"SwappedFromCellCounts", 1, true, {3, 4}, {4, 4}, {3, 4}, 2},
        PlacementCase{"CascadeFourUsesLeftmost", 1, false, {3, 3}, {2, 3}, {3, 1}, 2},
        PlacementCase{"SwapOutsideRunMakesNothing", 1, true, {6, 6}, {6, 7}, {-1, -1}, 0},
        PlacementCase{"VerticalFourGetsRowSpecial", 2, true, {3, 2}, {3, 3}, {3, 2}, 1},
        PlacementCase{"CascadeVerticalFourUsesBottom", 2, false, {0, 0}, {0, 1}, {1, 2}, 1},
        PlacementCase{"CascadeFiveMakesColourBomb", 0, false, {0, 0}, {0, 1}, {3, 1}, 4},
        PlacementCase{"SwappedFiveMakesColourBomb", 0, true, {3, 5}, {2, 5}, {3, 5}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchClearing, MatchedSpecialFiresItsEffectInsteadOfBeingHit) {
    clearLists();
    game->swapMade = false;
    // A row special in the middle of a vertical three: firing clears its whole row,
    // a plain hit would only have cleared its own cell.
    ASSERT_TRUE(harness.setPiece(3, 5, at(3, 5)->color, isles::kSpecialRow));
    lists.verticalThrees = {cellsOf(run({{2, 5}, {3, 5}, {4, 5}}))};
    StepRecorder recorder(*game);
    game->clearMatchLists(lists);

    std::vector<Seen> expected{{ClearingStep::Hit, 2, 5}, {ClearingStep::Fire, 3, 5}};
    for (int c = 0; c < 8; ++c) {
        expected.push_back({ClearingStep::Hit, 3, c}); // the row, the special's own cell too
    }
    expected.push_back({ClearingStep::Hit, 4, 5});
    EXPECT_EQ(recorder.seen, expected);
    for (int c = 0; c < 8; ++c) {
        EXPECT_TRUE(isEmptyCell(3, c)) << "row 3 column " << c;
    }
    EXPECT_FALSE(isEmptyCell(5, 5));
}

TEST_F(MatchClearing, GravityStartsOnlyOnceTheDelayedFlagIsUp) {
    clearLists();
    ASSERT_TRUE(harness.setPiece(0, 0, -1));
    GameScene::current->gravityGoAhead = false;
    game->clearMatchLists(lists);
    EXPECT_TRUE(isEmptyCell(0, 0)) << "gravity ran without the flag";
    GameScene::current->gravityGoAhead = true;
    game->clearMatchLists(lists);
    EXPECT_FALSE(isEmptyCell(0, 0));
    EXPECT_FALSE(GameScene::current->gravityGoAhead);
}

// --- the whole road with the tick running ----------------------------------------------

// Colours of the reservoir rows 8..15 continuing the run-free pattern of the board, so
// pieces that fall into view make no run of their own.
void paintRunFreeReservoir(sim::LevelHarness& harness) {
    for (int r = isles::kVisibleRows; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            // A step across changes the colour by 2 and a step up by 1, modulo 5, so neighbours
            // always differ. Column 0 goes from (7 + 0) % 5 + 1 = 3 in the top visible row to (8 +
            // 0) % 5 + 1 = 4 in the first reservoir row.
            ASSERT_TRUE(harness.setPiece(r, c, (r + 2 * c) % 5 + 1));
        }
    }
}

struct RoadCase {
    const char* name;
    bool bySwipe; // a player swipe makes the three, or it simply stands on the board
    int points;
};

class ScoreOfAThree : public matchtest::BoardTest,
                      public ::testing::WithParamInterface<RoadCase> {};

TEST_P(ScoreOfAThree, SwappedThreeScores210AndTheSameThreeInACascade360) {
    const RoadCase& tc = GetParam();
    paintRunFreeReservoir(harness);
    // Row 0 reads 1 3 5 2 4 ...; colour 4 on columns 0 and 1 and either on (1, 2), to be
    // swiped down into (0, 2), or on (0, 2) at once. After the fall the board is the
    // run-free pattern again, so no cascade adds anything.
    ASSERT_TRUE(harness.setPiece(0, 0, 4));
    ASSERT_TRUE(harness.setPiece(0, 1, 4));
    ASSERT_TRUE(harness.setPiece(tc.bySwipe ? 1 : 0, 2, 4));
    const int scoreBefore = game->score;
    const int movesBefore = GameScene::movesLeft();
    harness.holdTick(false);
    if (tc.bySwipe) {
        harness.swipe(1, 2, sim::Direction::Down);
    }
    ASSERT_TRUE(harness.settle(5));
    harness.wait(0.5);
    ASSERT_TRUE(harness.settle(5));

    EXPECT_EQ(game->score - scoreBefore, tc.points);
    EXPECT_EQ(movesBefore - GameScene::movesLeft(), tc.bySwipe ? 1 : 0);
    EXPECT_FALSE(game->swapMade);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(isEmptyCell(0, c)) << "column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Road, ScoreOfAThree,
                         ::testing::Values(RoadCase{"PlayerSwipe", true, 3 * 70},
                                           RoadCase{"Cascade", false, 3 * 120}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- one hit on one cell -------------------------------------------------------------

class BlockerHit : public matchtest::BoardTest {
protected:
    static engine::Sprite* iceBreakSprite() {
        for (engine::Node* child : GameScene::boardLayer()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrameName() == "defaultsprite.png") {
                return sprite;
            }
        }
        return nullptr;
    }

    // Entry i of target_2 feeds the counter of kind i + 1, so these three are read back as
    // remaining(14), remaining(15) and remaining(16).
    void shape(sim::LevelSpec& spec) override {
        spec.target_2[13] = 5; // stones broken
        spec.target_2[14] = 5; // frozen pieces freed
        spec.target_2[15] = 5; // last under-ice layers broken
    }
};

// In the cell code, 1 is a plain cell, negative values are layers over the piece and values above
// 1 are layers of ice under it.
struct HitCase {
    const char* name;
    int kind;  // the cell's code before the hit
    int color; // the piece's colour (0: leave the painted one)
    int kindAfter;
    bool pieceStays;
    int frozenTarget;  // how much target 15 drops
    const char* sound; // "" none
};

class OneHit : public BlockerHit, public ::testing::WithParamInterface<HitCase> {};

TEST_P(OneHit, HitWearsOneLayerAndKeepsOrClearsThePiece) {
    const HitCase& tc = GetParam();
    const int r = 4, c = 3;
    if (tc.color != 0) {
        ASSERT_TRUE(harness.setPiece(r, c, tc.color));
    }
    ASSERT_TRUE(harness.setKind(r, c, tc.kind));
    Candy* piece = at(r, c);
    MySprite* spriteBefore = piece->sprite.get();
    const int colourBefore = piece->color;
    const int frozenBefore = remaining(15).value_or(0);
    harness.takeEvents();

    game->hitPiece(piece);

    EXPECT_EQ(kindAt(r, c), tc.kindAfter);
    if (tc.pieceStays) {
        EXPECT_EQ(piece->sprite.get(), spriteBefore);
        EXPECT_EQ(piece->color, colourBefore);
    } else {
        EXPECT_TRUE(isEmptyCell(r, c));
        EXPECT_EQ(piece->specialType, 0);
    }
    EXPECT_EQ(frozenBefore - remaining(15).value_or(0), tc.frozenTarget);
    if (*tc.sound != '\0') {
        EXPECT_TRUE(heard(tc.sound)) << tc.sound;
    }
}

// Layers over a piece take the hit for it: -5 becomes -4 and -3 becomes -2, while both -2 and -1
// go straight to 1, with no stop at 0. Freeing from -1 counts for target 15, breaking the chain at
// -2 does not. Items 6 and 7 stay even with nothing over them, but the ice under the 6 still wears
// from 2 to 1.
INSTANTIATE_TEST_SUITE_P(
    Blockers, OneHit,
    ::testing::Values(HitCase{"ChainBreaksPieceStays", -2, 0, 1, true, 0, "sound/chainbreak.ogg"},
                      HitCase{"IceOverBreaksPieceStays", -1, 0, 1, true, 1, "sound/icebreak.ogg"},
                      HitCase{"OneOfSeveralOverLayers", -3, 0, -2, true, 0, ""},
                      HitCase{"DeepOverLayers", -5, 0, -4, true, 0, ""},
                      HitCase{"PlainCellClears", 1, 0, 1, false, 0, ""},
                      HitCase{"LevelItemNeverClears", 1, 7, 1, true, 0, ""},
                      HitCase{"ItemOnIceKeepsItsPlace", 2, 6, 1, true, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockerHit, FrozenPieceShowsIceBreakThatRemovesItself) {
    ASSERT_TRUE(harness.setKind(2, 2, -1));
    ASSERT_EQ(iceBreakSprite(), nullptr);
    game->hitPiece(at(2, 2));
    engine::Sprite* shards = iceBreakSprite();
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->getLocalZOrder(), 5);
    EXPECT_EQ(shards->getPosition().x, Utility::cellCentre(2, 2).x);
    EXPECT_EQ(shards->getPosition().y, Utility::cellCentre(2, 2).y);
    EXPECT_GT(shards->getNumberOfRunningActions(), 0u);
    harness.wait(2.0);
    EXPECT_EQ(iceBreakSprite(), nullptr) << "the ice-break picture stayed on the board";
}

TEST_F(BlockerHit, UnderIceBooksItsTargetOnlyWhenTheLastLayerBreaks) {
    const int r = 5, c = 6;
    ASSERT_TRUE(harness.setKind(r, c, 3));
    const int before = remaining(16).value();
    game->hitPiece(at(r, c));
    EXPECT_EQ(kindAt(r, c), 2);
    EXPECT_TRUE(isEmptyCell(r, c));
    EXPECT_EQ(remaining(16).value(), before) << "booked while a layer was left";

    ASSERT_TRUE(harness.setPiece(r, c, 2));
    game->hitPiece(at(r, c));
    EXPECT_EQ(kindAt(r, c), 1);
    EXPECT_TRUE(isEmptyCell(r, c));
    EXPECT_EQ(remaining(16).value(), before - 1);

    ASSERT_TRUE(harness.setPiece(r, c, 2));
    game->hitPiece(at(r, c));
    EXPECT_EQ(remaining(16).value(), before - 1) << "a plain cell booked under-ice again";
}

TEST_F(BlockerHit, StoneWithTwoHitsBreaksOnTheSecondNeighbouringClear) {
    ASSERT_TRUE(harness.setStone(3, 3, 2));
    const int before = remaining(14).value();
    game->hitPiece(at(3, 4));
    EXPECT_EQ(GameScene::stones[3][3], 1);
    EXPECT_EQ(remaining(14).value(), before);
    EXPECT_TRUE(at(3, 3)->sprite);

    // The other side of the stone, a frozen piece that only loses its ice: still a hit.
    ASSERT_TRUE(harness.setKind(2, 3, -1));
    game->hitPiece(at(2, 3));
    EXPECT_EQ(GameScene::stones[3][3], 0);
    EXPECT_EQ(remaining(14).value(), before - 1);
    EXPECT_TRUE(isEmptyCell(3, 3));
}

TEST_F(BlockerHit, HitOnAStoneItselfCountsAndGivesNoScore) {
    ASSERT_TRUE(harness.setStone(6, 1, 1));
    ASSERT_TRUE(harness.setStone(6, 2, 2));
    const int scoreBefore = game->score;
    game->hitPiece(at(6, 1));
    EXPECT_TRUE(isEmptyCell(6, 1));
    EXPECT_EQ(GameScene::stones[6][1], 0);
    EXPECT_EQ(GameScene::stones[6][2], 1) << "a hit on a stone also damages the stones next to it";
    EXPECT_EQ(game->score, scoreBefore);
}

struct EdgeCase {
    const char* name;
    int row, column;
};

class EdgeHit : public BlockerHit, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeHit, ClearAtTheEdgeDamagesOnlyStonesOnTheBoard) {
    const auto [name, r, c] = GetParam();
    (void)name;
    // Stones of 5 everywhere except the hit cell: anything reached outside the four
    // neighbours (a wrapped column, a row past the top) shows up in the grid.
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            if (i != r || j != c) {
                ASSERT_TRUE(harness.setStone(i, j, 5));
            }
        }
    }
    ASSERT_TRUE(harness.setStone(r, c, 0));
    ASSERT_TRUE(harness.setPiece(r, c, 1));
    game->hitPiece(at(r, c));
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            const bool neighbour = std::abs(i - r) + std::abs(j - c) == 1;
            const int expected = (i == r && j == c) ? 0 : (neighbour ? 4 : 5);
            EXPECT_EQ(GameScene::stones[i][j], expected) << "cell " << i << "," << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeHit,
                         ::testing::Values(EdgeCase{"TopRight", 7, 7},
                                           EdgeCase{"RightColumn", 4, 7}, EdgeCase{"TopRow", 7, 3},
                                           EdgeCase{"BottomLeft", 0, 0},
                                           EdgeCase{"LeftColumn", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class ClearedPieceTargets : public matchtest::BoardTest {
protected:
    // Read back as kinds 1, 9 and 13, one above each index.
    void shape(sim::LevelSpec& spec) override {
        spec.target_2[0] = 5;  // colour 1
        spec.target_2[8] = 5;  // row specials
        spec.target_2[12] = 5; // collect badges
    }
};

TEST_F(ClearedPieceTargets, ClearBooksBadgeSpecialAndColourThenEmptiesTheCell) {
    ASSERT_TRUE(harness.setPiece(1, 1, 1, isles::kSpecialRow));
    Candy* piece = at(1, 1);
    engine::Sprite* badge = engine::Sprite::create();
    piece->sprite->addChild(badge);
    piece->collectMarker = badge;
    const int colour = remaining(1).value(), special = remaining(9).value(),
              badges = remaining(13).value();

    // The clear itself: a row special hit directly does not fire.
    game->hitPiece(piece);
    EXPECT_EQ(remaining(13).value(), badges - 1);
    EXPECT_EQ(remaining(9).value(), special - 1);
    EXPECT_EQ(remaining(1).value(), colour - 1);
    EXPECT_TRUE(isEmptyCell(1, 1));
    EXPECT_FALSE(piece->collectMarker);
    EXPECT_EQ(piece->specialType, 0);
    EXPECT_FALSE(isEmptyCell(1, 0)) << "a direct hit fired the row special";
}

TEST_F(MatchClearing, ClearingTheSelectedPieceDropsTheSelection) {
    GameScene::setInputEnabled(true);
    harness.touch(2, 2);
    ASSERT_EQ(game->boardTouch().selected(), model::at(2, 2));
    game->hitPiece(at(2, 2));
    EXPECT_EQ(game->boardTouch().selected(), std::nullopt);
}

TEST_F(MatchClearing, HitOnACellWithoutPictureChangesNothing) {
    ASSERT_TRUE(harness.setPiece(3, 3, -1));
    ASSERT_TRUE(harness.setKind(3, 3, 3));
    ASSERT_TRUE(harness.setStone(3, 4, 2));
    game->hitPiece(at(3, 3));
    EXPECT_EQ(kindAt(3, 3), 3);
    EXPECT_EQ(GameScene::stones[3][4], 2);
}

} // namespace
