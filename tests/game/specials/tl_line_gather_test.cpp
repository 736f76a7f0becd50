// A T/L bomb swapped with a line eliminator gathers the pieces of its 3 x 3 square into
// itself before the clears; a stone in that square stays where it stands, at full size
// (it used to fly into the bomb, shrink and stay drawn on the wrong cell).
#include "tests/game/specials/specials_fixture.h"

#include "game/core/constants.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"

#include <cmath>

namespace {

using specialstest::SpecialsTest;

TEST_F(SpecialsTest, TLWithLineLeavesAStoneOfItsSquareOnItsCell) {
    paint(3, {{3, 3, 1, isles::kSpecialTL}, {3, 4, 2, isles::kSpecialColumn}});
    ASSERT_TRUE(harness.setStone(2, 2, 18));
    const Candy* stone = GameScene::pieceAt(2, 2);
    ASSERT_TRUE(stone->sprite);

    harness.swipe(3, 3, sim::Direction::Right);
    harness.wait(2.0);

    ASSERT_GT(GameScene::stones[2][2], 0) << "eighteen hits are more than the clears give";
    ASSERT_TRUE(stone->sprite);
    const engine::Vec2 centre = Utility::cellCentre(2, 2);
    EXPECT_NEAR(stone->sprite->getPositionX(), centre.x, 0.5f);
    EXPECT_NEAR(stone->sprite->getPositionY(), centre.y, 0.5f);
    EXPECT_FLOAT_EQ(stone->sprite->getScale(), 1.0f);
}

} // namespace
