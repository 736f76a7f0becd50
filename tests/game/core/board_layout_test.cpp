// The board as the level opens: cells placed on screen for the display's size and the
// level's gap, the background's hole and the frame around the board, stones, badges,
// items and ice from the level file, the item arrows and the tutorial boards.
#include "board_fixture.h"
#include "platform/nodes/clipping_node.h"

#include <map>
#include <set>
#include <tuple>

namespace boardtest {
namespace {

using BoardLayoutTest = BoardTest;

engine::ClippingNode* backgroundClipper() {
    for (engine::Node* child : GameScene::boardLayer()->getChildren()) {
        if (auto* clipper = dynamic_cast<engine::ClippingNode*>(child)) {
            return clipper;
        }
    }
    return nullptr;
}

sim::LevelSpec levelWithCells(const std::vector<std::pair<int, int>>& cells) {
    sim::LevelSpec spec;
    for (auto& row : spec.a) {
        row.fill(0);
    }
    for (const auto& [r, c] : cells) {
        spec.a[r][c] = 1;
    }
    return spec;
}

// Frame pieces shown by the clipping node, as corner -> code; the corner (j, k) is the
// lower-left corner of cell (j, k).
std::map<std::pair<int, int>, int> framePieces() {
    std::map<std::pair<int, int>, int> out;
    engine::ClippingNode* clipper = backgroundClipper();
    if (clipper == nullptr) {
        return out;
    }
    const engine::Vec2 corner00 = centre(0, 0) - engine::Vec2(34, 34);
    for (engine::Node* child : clipper->getChildren()) {
        const std::string name = frameOf(child);
        if (name.rfind("tile_", 0) != 0) {
            continue;
        }
        const engine::Vec2 offset = child->getPosition() - corner00;
        const int k = static_cast<int>(std::lround(offset.x / 68.0f));
        const int j = static_cast<int>(std::lround(offset.y / 68.0f));
        EXPECT_TRUE(near(child->getPosition(), centre(j, k) - engine::Vec2(34, 34)))
            << name << " is not on a corner";
        EXPECT_EQ(out.count({j, k}), 0u) << "two frame pieces on corner " << j << "," << k;
        out[{j, k}] = std::stoi(name.substr(5));
    }
    return out;
}

TEST_F(BoardLayoutTest, CellsArePlacedForTheDisplaySizeAndTheLevelGap) {
    struct Case {
        float width, height;
        int gap;
        int row, column;
        float x, y;
    };
    // x = gap * 34 + (W - 544) / 2 + 68c + 34, y = (H - 544) * 0.3 + 68r + 34.
    const Case cases[] = {
        {720, 1136, 1, 0, 0, 156.0f, 211.6f},
        {768, 1136, 0, 7, 7, 622.0f, 687.6f},
        {720, 1280, -2, 2, 5, 394.0f, 390.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.width << "x" << k.height << " gap " << k.gap);
        auto* director = engine::Director::getInstance();
        director->getOpenGLView()->setFrameSize(engine::Size(k.width, k.height));
        director->setDesignResolutionSize(k.width, k.height, engine::ResolutionPolicy::NoBorder);
        director->updateDesignResolution();
        ASSERT_EQ(director->getVisibleSize().width, k.width);

        sim::LevelSpec spec;
        spec.gap = k.gap;
        ASSERT_NE(startBoard(spec, kPlainLevel, false), nullptr);
        const engine::Vec2 expected(k.x, k.y);
        const Tiles* tile = GameScene::cellAt(k.row, k.column);
        ASSERT_TRUE(tile->backgroundSprite);
        const engine::Vec2 square = tile->backgroundSprite->getPosition();
        const engine::Vec2 piece = at(k.row, k.column)->sprite->getPosition();
        EXPECT_TRUE(near(square, expected, 0.05f)) << square.x << ", " << square.y;
        EXPECT_TRUE(near(piece, expected, 0.05f)) << piece.x << ", " << piece.y;

        // The background picture is centred on the display, whatever the gap.
        engine::ClippingNode* clipper = backgroundClipper();
        ASSERT_NE(clipper, nullptr);
        const auto pictures = childrenWhere(
            clipper, [](engine::Node* n) { return frameOf(n).rfind("tile_", 0) != 0; });
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_TRUE(
            near(pictures[0]->getPosition(), engine::Vec2(k.width * 0.5f, k.height * 0.5f), 0.05f));
    }
}

TEST_F(BoardLayoutTest, BackgroundHasAHoleExactlyOverTheExistingCells) {
    const std::vector<std::pair<int, int>> cells = {{0, 0}, {0, 1}, {3, 3}, {7, 7}};
    ASSERT_NE(startBoard(levelWithCells(cells), kPlainLevel, false), nullptr);
    engine::ClippingNode* clipper = backgroundClipper();
    ASSERT_NE(clipper, nullptr);
    EXPECT_TRUE(clipper->isInverted());
    EXPECT_FLOAT_EQ(clipper->getAlphaThreshold(), 0.3f);
    EXPECT_EQ(clipper->getLocalZOrder(), 100);

    ASSERT_NE(clipper->getStencil(), nullptr);
    std::set<std::pair<int, int>> holes;
    for (engine::Node* square : clipper->getStencil()->getChildren()) {
        EXPECT_EQ(frameOf(square), "tile.png");
        for (const auto& [r, c] : cells) {
            if (near(square->getPosition(), centre(r, c))) {
                holes.insert({r, c});
            }
        }
    }
    EXPECT_EQ(clipper->getStencil()->getChildrenCount(), cells.size());
    EXPECT_EQ(holes.size(), cells.size());

    // The checkerboard: a square per existing cell only, alternating by r + c.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const Tiles* tile = GameScene::cellAt(r, c);
            const bool exists =
                std::find(cells.begin(), cells.end(), std::pair{r, c}) != cells.end();
            ASSERT_EQ(static_cast<bool>(tile->backgroundSprite), exists) << r << "," << c;
            if (exists) {
                EXPECT_EQ(frameOf(tile->backgroundSprite.get()),
                          (r + c) % 2 == 0 ? "tile.png" : "tile2.png");
                EXPECT_EQ(tile->backgroundSprite->getLocalZOrder(), 0);
                EXPECT_EQ(tile->backgroundSprite->getParent(), GameScene::boardLayer());
                EXPECT_TRUE(near(tile->backgroundSprite->getPosition(), centre(r, c)));
            }
        }
    }
}

TEST_F(BoardLayoutTest, FramePiecesOutlineTheBoardAndNeverLieInside) {
    {
        SCOPED_TRACE("a single cell");
        ASSERT_NE(startBoard(levelWithCells({{3, 3}}), kPlainLevel, false), nullptr);
        const std::map<std::pair<int, int>, int> expected = {
            {{3, 3}, 2}, {{3, 4}, 1}, {{4, 3}, 8}, {{4, 4}, 4}};
        EXPECT_EQ(framePieces(), expected);
    }
    {
        SCOPED_TRACE("a full board");
        ASSERT_NE(startBoard(sim::LevelSpec(), kPlainLevel, false), nullptr);
        std::map<std::pair<int, int>, int> expected = {
            {{0, 0}, 2}, {{0, 8}, 1}, {{8, 0}, 8}, {{8, 8}, 4}};
        for (int i = 1; i < 8; ++i) {
            expected[{0, i}] = 3;  // bottom edge: cells above on both sides
            expected[{8, i}] = 12; // top edge: cells below on both sides
            expected[{i, 0}] = 10; // left edge: cells to the right
            expected[{i, 8}] = 5;  // right edge: cells to the left
        }
        EXPECT_EQ(framePieces(), expected);
    }
}

TEST_F(BoardLayoutTest, StonesBadgesItemsAndIceComeFromTheLevelFile) {
    sim::LevelSpec spec;
    spec.b[2][2] = 3;  // a stone needing three hits
    spec.b[4][4] = 30; // a collect badge
    spec.a[1][1] = 7;  // starts with item 7
    spec.a[5][5] = 3;  // two layers of ice under the piece
    spec.a[6][6] = -1; // frozen
    spec.a[6][7] = -2; // chained
    ASSERT_NE(startBoard(spec, kPlainLevel, false), nullptr);

    // Stone: the piece code becomes -2 and the picture shows the hits left.
    EXPECT_EQ(colourAt(2, 2), -2);
    EXPECT_EQ(frameOf(at(2, 2)->sprite.get()), "stone_3.png");
    EXPECT_EQ(GameScene::stones[2][2], 3);

    // Badge: rides on an ordinary piece, the blocker code is spent.
    const Candy* badged = at(4, 4);
    ASSERT_TRUE(badged->collectMarker);
    EXPECT_EQ(frameOf(badged->collectMarker.get()), "collect.png");
    EXPECT_EQ(badged->collectMarker->getParent(), badged->sprite.get());
    EXPECT_FLOAT_EQ(badged->collectMarker->getScale(), 0.8f);
    const engine::Size size = badged->sprite->getContentSize();
    EXPECT_TRUE(near(badged->collectMarker->getPosition(),
                     engine::Vec2(size.width * 0.5f + 5, size.height * 0.5f)));
    EXPECT_GE(badged->color, 1);
    EXPECT_LE(badged->color, 5);
    EXPECT_EQ(GameScene::stones[4][4], 0);

    // Item: replaces the drawn colour; the cell becomes a plain cell.
    EXPECT_EQ(colourAt(1, 1), 7);
    EXPECT_EQ(frameOf(at(1, 1)->sprite.get()), "special_7.png");
    EXPECT_EQ(at(1, 1)->sprite->getTag(), 7);
    EXPECT_EQ(GameScene::cellAt(1, 1)->kind, 1);

    struct IceCase {
        int row, column;
        const char* frame;
        int z;
    };
    const IceCase ice[] = {
        {5, 5, "ice_3.png", 0}, {6, 6, "ice-1.png", 100}, {6, 7, "ice-2.png", 100}};
    for (const IceCase& k : ice) {
        SCOPED_TRACE(k.frame);
        const Tiles* tile = GameScene::cellAt(k.row, k.column);
        ASSERT_TRUE(tile->iceSprite);
        EXPECT_EQ(frameOf(tile->iceSprite.get()), k.frame);
        EXPECT_EQ(tile->iceSprite->getLocalZOrder(), k.z);
        EXPECT_EQ(tile->iceSprite->getParent(), GameScene::boardLayer());
        EXPECT_TRUE(near(tile->iceSprite->getPosition(), centre(k.row, k.column)));
    }
    // Plain cells carry no ice picture, and every piece is drawn at z 11.
    EXPECT_FALSE(GameScene::cellAt(0, 0)->iceSprite);
    EXPECT_EQ(at(0, 0)->sprite->getLocalZOrder(), 11);
    EXPECT_EQ(at(12, 3)->sprite->getLocalZOrder(), 11);
}

TEST_F(BoardLayoutTest, RedrawingIceAndStonesFollowsTheirCurrentCodes) {
    sim::LevelSpec spec;
    spec.b[2][2] = 3;
    spec.a[5][5] = 3;
    spec.a[6][6] = -1;
    ASSERT_NE(startBoard(spec, kPlainLevel, false), nullptr);
    harness->holdTick(true);

    engine::Sprite* underIce = GameScene::cellAt(5, 5)->iceSprite.get();
    ASSERT_NE(underIce, nullptr);
    ASSERT_TRUE(harness->setKind(5, 5, 2)); // one layer broken: same sprite, new frame
    EXPECT_EQ(GameScene::cellAt(5, 5)->iceSprite.get(), underIce);
    EXPECT_EQ(frameOf(underIce), "ice_2.png");

    at(6, 6)->sprite->setOpacity(120);
    ASSERT_TRUE(harness->setKind(6, 6, 1)); // ice over the piece gone
    EXPECT_FALSE(GameScene::cellAt(6, 6)->iceSprite);
    EXPECT_EQ(at(6, 6)->sprite->getOpacity(), 255);

    ASSERT_TRUE(harness->setStone(2, 2, 1));
    EXPECT_EQ(frameOf(at(2, 2)->sprite.get()), "stone_1.png");
}

TEST_F(BoardLayoutTest, ItemArrowsBobInTheBottomRowWithoutHoldingTheBoard) {
    struct Case {
        int itemTarget; // 0: no item among the targets
        std::size_t arrows;
    };
    const Case cases[] = {{7, 8}, {0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.itemTarget);
        sim::LevelSpec spec;
        if (k.itemTarget != 0) {
            spec.target_2[k.itemTarget - 1] = 2;
        } else {
            spec.target_2[0] = 10;
        }
        ASSERT_NE(startBoard(spec, kPlainLevel, false), nullptr);
        const auto arrows = layerChildrenAtZ(190);
        ASSERT_EQ(arrows.size(), k.arrows);
        for (engine::Node* arrow : arrows) {
            EXPECT_FLOAT_EQ(arrow->getScale(), 0.75f);
            EXPECT_EQ(arrow->getNumberOfRunningActions(), 1u);
            EXPECT_EQ(arrow->getNumberOfRunningActionsByTag(isles::kTagItemArrowBob), 1u);
            // Below a bottom-row cell, bobbing at most 10 points further down.
            bool underACell = false;
            for (int c = 0; c < 8; ++c) {
                const engine::Vec2 home = centre(0, c) - engine::Vec2(0, 45);
                underACell = underACell || (std::fabs(arrow->getPositionX() - home.x) < 0.01f &&
                                            arrow->getPositionY() <= home.y + 0.01f &&
                                            arrow->getPositionY() >= home.y - 10.01f);
            }
            EXPECT_TRUE(underACell);
        }
        // Only the bob is moving, so the board counts as still.
        EXPECT_FALSE(GameScene::isBoardBusy());
    }
}

// The first move of each tutorial board, as the player is shown it.
struct TutorialCase {
    int level;
    int rowA, columnA, rowB, columnB;
    float rotationA, rotationB;
    const char* picture;
};
constexpr TutorialCase kTutorials[] = {
    {1, 2, 1, 3, 1, -90, 90, "hint_3.png"},
    {2, 2, 1, 3, 1, -90, 90, "hint_4.png"},
    {3, 2, 2, 3, 2, -90, 90, "hint_5.png"},
    {4, 5, 2, 4, 2, 90, -90, "hint_tl.png"},
};

// A tutorial board given by colours, with one move at the bottom left (1 1 5, a 1 over
// the 5: a board without a move shows no tutorial); `run` adds a line of three in the
// top row.
sim::LevelSpec tutorialBoard(bool run) {
    sim::LevelSpec spec;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            spec.a[r][c] = baseColour(r, c);
        }
    }
    spec.a[0][1] = spec.a[1][2] = 1;
    if (run) {
        spec.a[7][0] = spec.a[7][1] = spec.a[7][2] = 1;
    }
    return spec;
}

TEST_F(BoardLayoutTest, TutorialShowsOnlyOnItsLevelsUntilAStarIsEarned) {
    for (const TutorialCase& k : kTutorials) {
        for (int stars : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "level " << k.level << " stars " << stars);
            harness->progress().stars.fill(0);
            harness->progress().stars[k.level - 1] = stars;
            // The bouncing arrows keep the board busy: no settling, just the intro's time.
            ASSERT_TRUE(harness->startLevelSpec(tutorialBoard(false), k.level));
            harness->wait(3.0);
            GameScene* g = harness->game();
            ASSERT_NE(g, nullptr);
            // The hand-made colours are kept and every cell is a plain cell.
            EXPECT_EQ(colourAt(4, 6), baseColour(4, 6));
            EXPECT_EQ(GameScene::cellAt(4, 6)->kind, 1);

            if (stars != 0) {
                EXPECT_EQ(g->tutorialArrowA, nullptr);
                EXPECT_EQ(g->tutorialArrowB, nullptr);
                EXPECT_EQ(g->tutorialShade, nullptr);
                EXPECT_EQ(g->tutorialHint, nullptr);
                EXPECT_TRUE(layerChildrenAtZ(102).empty());
                EXPECT_TRUE(layerChildrenAtZ(99).empty());
                continue;
            }
            ASSERT_NE(g->tutorialArrowA, nullptr);
            ASSERT_NE(g->tutorialArrowB, nullptr);
            ASSERT_NE(g->tutorialShade, nullptr);
            ASSERT_NE(g->tutorialHint, nullptr);
            EXPECT_EQ(g->tutorialArrowA->getLocalZOrder(), 102);
            EXPECT_EQ(g->tutorialArrowB->getLocalZOrder(), 102);
            EXPECT_FLOAT_EQ(g->tutorialArrowA->getPositionX(), centre(k.rowA, k.columnA).x - 10);
            EXPECT_FLOAT_EQ(g->tutorialArrowB->getPositionX(), centre(k.rowB, k.columnB).x + 10);
            EXPECT_FLOAT_EQ(g->tutorialArrowA->getRotation(), k.rotationA);
            EXPECT_FLOAT_EQ(g->tutorialArrowB->getRotation(), k.rotationB);
            // The bounce is untagged: it keeps the board busy.
            EXPECT_EQ(g->tutorialArrowA->getNumberOfRunningActionsByTag(-1), 1u);
            EXPECT_TRUE(GameScene::isBoardBusy());

            EXPECT_EQ(g->tutorialShade->getLocalZOrder(), 99);
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            EXPECT_TRUE(near(g->tutorialShade->getPosition(),
                             engine::Vec2(visible.width * 0.5f, visible.height * 0.5f)));
            EXPECT_EQ(at(k.rowA, k.columnA)->sprite->getLocalZOrder(), 100);
            EXPECT_EQ(at(k.rowB, k.columnB)->sprite->getLocalZOrder(), 100);

            EXPECT_EQ(frameOf(g->tutorialHint), k.picture);
            EXPECT_EQ(g->tutorialHint->getParent(), g->effectLayer);
            EXPECT_EQ(g->tutorialHint->getLocalZOrder(), 100);
        }
    }
}

bool lineInTopRow() {
    return colourAt(7, 0) == 1 && colourAt(7, 1) == 1 && colourAt(7, 2) == 1;
}

TEST_F(BoardLayoutTest, TutorialHoldsTheBoardUntilTheFirstMove) {
    const TutorialCase& level3 = kTutorials[2];
    for (int stars : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "stars " << stars);
        harness->progress().stars.fill(0);
        harness->progress().stars[2] = stars;
        ASSERT_TRUE(harness->startLevelSpec(tutorialBoard(true), 3));
        harness->wait(5.0); // well past the target intro
        if (stars != 0) {
            EXPECT_FALSE(lineInTopRow()) << "a board without tutorial resolves its line";
            continue;
        }
        EXPECT_TRUE(lineInTopRow()) << "the bouncing arrows keep the line waiting";
        const int moves = GameScene::movesLeft();

        // The shown move: any exchange is accepted while a line is on the board.
        harness->swipe(level3.rowA, level3.columnA, sim::Direction::Up);
        EXPECT_EQ(GameScene::movesLeft(), moves - 1);
        GameScene* g = harness->game();
        EXPECT_EQ(g->tutorialArrowA, nullptr);
        EXPECT_EQ(g->tutorialArrowB, nullptr);
        EXPECT_EQ(g->tutorialShade, nullptr);
        EXPECT_EQ(g->tutorialHint, nullptr);
        EXPECT_TRUE(layerChildrenAtZ(102).empty());
        EXPECT_TRUE(layerChildrenAtZ(99).empty());
        ASSERT_TRUE(harness->settle(20));
        EXPECT_FALSE(lineInTopRow());
    }
}

} // namespace
} // namespace boardtest
