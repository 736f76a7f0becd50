// The idle road through the tick, on the headless clock: a board without a move is dealt
// anew a second after the level's idle check, and the hint the deal guaranteed rocks
// after the pieces have landed, the next idle check and the hint's own wait.
#include "clearing_board_fixture.h"

#include "game/core/constants.h"
#include "game/core/my_sprite.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using matchtest::at;

bool bannerShown(engine::Node* layer) {
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getSpriteFrameName() == "nomorematch.png") {
            return true;
        }
    }
    return false;
}

bool anyRocking() {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const auto& s = at(r, c)->sprite;
            if (s && s->getNumberOfRunningActionsByTag(isles::kTagHintFirst) > 0) {
                return true;
            }
        }
    }
    return false;
}

class HintLifecycleTest : public matchtest::BoardTest {};

TEST_F(HintLifecycleTest, BoardWithoutMoveIsDealtThenTheGuaranteedHintRocks) {
    // The board the fixture painted has no possible move; a search is due.
    GameScene::boardLayer()->stopAllActions();
    GameScene::current->idleTicks = 0;
    GameScene::current->idleCheckDue = true;
    harness.holdTick(false);

    // Frame by frame until the banner: 80 still ticks (1.6 s), then the 1 s wait.
    std::optional<double> bannerAt;
    for (int frame = 1; frame <= 4 * 60 && !bannerAt; ++frame) {
        harness.step(1);
        if (bannerShown(game->effectLayer)) {
            bannerAt = frame / 60.0;
        }
    }
    ASSERT_TRUE(bannerAt);
    EXPECT_NEAR(*bannerAt, 2.6, 0.05);
    EXPECT_FALSE(GameScene::current->idleCheckDue);

    // Landing (1.5 s), the next idle check and the hint's wait (4 s). The idle count
    // only stops while the pieces fly: the 1 s before the deal already counts towards
    // the next check, which so comes 0.6 s after the landing.
    std::optional<double> rockAt;
    for (int frame = 1; frame <= 10 * 60 && !rockAt; ++frame) {
        harness.step(1);
        if (anyRocking()) {
            rockAt = frame / 60.0;
        }
    }
    ASSERT_TRUE(rockAt);
    EXPECT_NEAR(*rockAt, 1.5 + (1.6 - 1.0) + 4.0, 0.1);
    ASSERT_TRUE(game->hints().found);
    EXPECT_EQ(game->hints().found->firstCandy->sprite->getNumberOfRunningActionsByTag(
                  isles::kTagHintFirst),
              1u);
    EXPECT_EQ(game->hints().found->secondCandy->sprite->getNumberOfRunningActionsByTag(
                  isles::kTagHintSecond),
              1u);
}

} // namespace
