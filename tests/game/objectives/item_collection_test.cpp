// Level items in the bottom row: collected 0.4 s after the board settles, the cell
// refilled a second later, and a new item dropped in while more are needed.
#include "game/core/utility.h"
#include "objectives_fixture.h"

namespace objectives_test {
namespace {

using ItemCollectionTest = ObjectivesTest;

int itemsInRow(int row, int item) {
    int n = 0;
    for (int c = 0; c < 8; ++c) {
        n += GameScene::pieceAt(row, c)->color == item ? 1 : 0;
    }
    return n;
}

struct ItemCase {
    int count;         // the level's count of item 6
    int newItemsInTop; // items dropped into row 7 after the collection
};

TEST_F(ItemCollectionTest, ItemInRowZeroIsCollectedAfterTheBoardSettles) {
    const ItemCase cases[] = {{2, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        GameScene* g = start({{6, c.count}}, 1000, false);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->targetBoard().showsItemArrows());
        harness->wait(3.0); // past the intro
        ASSERT_TRUE(harness->settle());
        ASSERT_TRUE(harness->setPiece(0, 3, 6));
        ASSERT_EQ(itemsInRow(7, 6), 0);

        // Nothing can fall: the gravity pass settles at once and the item goes 0.4 s on.
        GameScene::current->gravityGoAhead = true;
        ASSERT_TRUE(harness->loop().runUntil([] { return !GameScene::gravityAllowed(); }, 1.0));
        const double settled = now();
        ASSERT_TRUE(
            harness->loop().runUntil([] { return GameScene::pieceAt(0, 3)->color != 6; }, 2.0));
        EXPECT_NEAR(now() - settled, 0.4, 3 * kFrame);
        EXPECT_EQ(GameScene::pieceAt(0, 3)->color, -1);
        EXPECT_FALSE(GameScene::pieceAt(0, 3)->sprite);
        EXPECT_EQ(slotOfKind(6)->remaining, c.count - 1);
        EXPECT_EQ(itemsInRow(7, 6), c.newItemsInTop);

        // A second later gravity fills the cell.
        harness->wait(1.0 + 2 * kFrame);
        ASSERT_TRUE(harness->settle());
        EXPECT_GE(GameScene::pieceAt(0, 3)->color, 1);
    }
}

} // namespace
} // namespace objectives_test
