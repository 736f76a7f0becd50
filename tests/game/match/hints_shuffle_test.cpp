// The re-deal of a board without a possible move: the banner, the new colours of the
// plain pieces (specials, items, stones, frozen and chained pieces stay), the piece
// flight back to the cells, the same deal for the same seed, and boards no deal can help.
#include "clearing_board_fixture.h"

#include "game/core/constants.h"
#include "game/core/my_sprite.h"
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using matchtest::at;
using matchtest::kindAt;

constexpr int kFramesPerSecond = 60;

// Whatever the level's own idle check may have queued while the fixture settled (a hint
// or a re-deal of the random starting board) must not act on the hand-made board.
void forgetQueuedHints() {
    GameScene::boardLayer()->stopAllActions();
    GameScene::current->idleTicks = 0;
    GameScene::current->idleCheckDue = false;
}

std::vector<int> boardColours() {
    std::vector<int> out;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            out.push_back(at(r, c)->color);
        }
    }
    return out;
}

void putColours(const std::vector<int>& colours) {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            at(r, c)->color = colours[static_cast<std::size_t>(r * 8 + c)];
        }
    }
}

bool standingRun() {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int v = at(r, c)->color;
            if (v < 1 || v > 5) {
                continue;
            }
            if (c + 2 < 8 && at(r, c + 1)->color == v && at(r, c + 2)->color == v) {
                return true;
            }
            if (r + 2 < 8 && at(r + 1, c)->color == v && at(r + 2, c)->color == v) {
                return true;
            }
        }
    }
    return false;
}

engine::Node* bannerOn(engine::Node* layer) {
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getSpriteFrameName() == "nomorematch.png") {
            return sprite;
        }
    }
    return nullptr;
}

class ShuffleTest : public matchtest::BoardTest {
protected:
    // The fixture's board has no possible move; add one piece of every kind that must
    // stay where it is, and ice under one piece that is dealt like any other.
    void SetUp() override {
        matchtest::BoardTest::SetUp();
        forgetQueuedHints();
        ASSERT_TRUE(harness.setPiece(2, 2, at(2, 2)->color, isles::kSpecialRow));
        ASSERT_TRUE(harness.setPiece(7, 1, 7));
        ASSERT_TRUE(harness.setStone(3, 5, 2));
        ASSERT_TRUE(harness.setKind(4, 0, -1));
        ASSERT_TRUE(harness.setKind(5, 7, -2));
        ASSERT_TRUE(harness.setKind(1, 1, 3));
        GameScene::current->idleCheckDue = false;
        ASSERT_EQ(game->hints().search(), nullptr);
        before = boardColours();
    }

    static bool kept(int r, int c) {
        return (r == 2 && c == 2) || (r == 7 && c == 1) || (r == 3 && c == 5) ||
               (r == 4 && c == 0) || (r == 5 && c == 7);
    }

    std::vector<int> before;
};

TEST_F(ShuffleTest, BoardWithoutMoveIsDealtIntoOneWithAMoveAndNoStandingLine) {
    std::vector<MySprite*> oldSprites;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            oldSprites.push_back(at(r, c)->sprite.get());
        }
    }
    harness.holdTick(false);
    game->hints().showOrRedeal();

    harness.step(kFramesPerSecond - 2);
    EXPECT_EQ(bannerOn(game->effectLayer), nullptr) << "banner before the 1 s wait ended";
    EXPECT_EQ(boardColours(), before);
    harness.step(3);
    engine::Node* banner = bannerOn(game->effectLayer);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getLocalZOrder(), 100);

    // Kept cells keep colour and kind; the dealt colours are the same ones, elsewhere.
    const std::vector<int> after = boardColours();
    bool changed = false;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * 8 + c);
            if (kept(r, c)) {
                EXPECT_EQ(after[i], before[i]) << "cell " << r << "," << c << " was dealt";
                EXPECT_EQ(at(r, c)->sprite.get(), oldSprites[i]);
            } else {
                changed = changed || after[i] != before[i];
                ASSERT_TRUE(at(r, c)->sprite);
                EXPECT_NE(at(r, c)->sprite.get(), oldSprites[i]);
                EXPECT_EQ(at(r, c)->sprite->getTag(), after[i]);
                EXPECT_EQ(at(r, c)->sprite->getSpriteFrameName(), at(r, c)->plainFrameName());
                EXPECT_EQ(at(r, c)->sprite->getLocalZOrder(), 201);
            }
        }
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(at(2, 2)->specialType, isles::kSpecialRow);
    EXPECT_EQ(GameScene::stones[3][5], 2);
    EXPECT_EQ(kindAt(4, 0), -1);
    EXPECT_EQ(kindAt(5, 7), -2);
    std::vector<int> sortedBefore = before;
    std::vector<int> sortedAfter = after;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    EXPECT_EQ(sortedAfter, sortedBefore);
    EXPECT_FALSE(standingRun());

    // The banner grows to 0.7 and is gone 1.7 s after it came.
    harness.wait(0.75);
    EXPECT_NEAR(banner->getScale(), 0.7f, 0.01f);

    // The pieces are back on their cells 1.5 s after the deal, straight, under the rest.
    EXPECT_FALSE(GameScene::current->idleCheckDue);
    harness.wait(0.8);
    EXPECT_TRUE(GameScene::current->idleCheckDue);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const MySprite* s = at(r, c)->sprite.get();
            if (kept(r, c) || s == nullptr) {
                continue;
            }
            EXPECT_EQ(s->getLocalZOrder(), 11);
            EXPECT_NEAR(s->getScale(), 1.0f, 1e-4f);
            EXPECT_NEAR(s->getPosition().x, harness.cellCentre(r, c).x, 0.5f);
            EXPECT_NEAR(s->getPosition().y, harness.cellCentre(r, c).y, 0.5f);
            EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
        }
    }
    harness.wait(0.2);
    EXPECT_EQ(bannerOn(game->effectLayer), nullptr);

    // Nothing to clear, the input comes back, and the search now finds a move.
    EXPECT_TRUE(harness.settle(5));
    EXPECT_EQ(boardColours(), after);
    EXPECT_NE(game->hints().search(), nullptr);
}

TEST_F(ShuffleTest, SameSeedGivesTheSameDealAndAnotherSeedAnother) {
    auto dealWith = [this](std::uint32_t seed) {
        putColours(before);
        game->level().ownRandom().seed(seed); // the level deals from its own source
        game->hints().redeal(false);
        return boardColours();
    };
    const std::vector<int> first = dealWith(7);
    EXPECT_NE(first, before);
    EXPECT_EQ(dealWith(7), first);
    EXPECT_NE(dealWith(8), first);
    // No banner without being asked for one.
    EXPECT_EQ(bannerOn(game->effectLayer), nullptr);
}

TEST_F(ShuffleTest, CollectBadgeStaysOnTheDealtPieceOfItsCell) {
    auto* badge = engine::Sprite::createWithSpriteFrameName("collect.png");
    ASSERT_NE(badge, nullptr);
    at(6, 3)->sprite->addChild(badge);
    at(6, 3)->collectMarker = badge;
    game->hints().redeal(false);
    EXPECT_EQ(badge->getParent(), at(6, 3)->sprite.get());
    EXPECT_EQ(at(6, 3)->collectMarker.get(), badge);
}

// Three pieces of one colour in a row and one more far away: every deal without a line
// is without a move, so the deal that stands the three in a line is the one kept (the
// next tick clears it like a cascade).
TEST_F(ShuffleTest, KeepsADealWithAStandingLineWhenNoCleanDealHasAMove) {
    harness.setColors({"67867861", "78678678", "86786786", "67867867", "78678678", "86786786",
                       "67867867", "12178678"});
    harness.takeEvents();
    game->hints().redeal(false);
    EXPECT_EQ(at(0, 0)->color, 1);
    EXPECT_EQ(at(0, 1)->color, 1);
    EXPECT_EQ(at(0, 2)->color, 1);
    EXPECT_EQ(at(7, 7)->color, 2);
    EXPECT_TRUE(game->hints().found);
    for (const std::string& e : harness.takeEvents()) {
        EXPECT_NE(e.rfind("log shuffle: no deal", 0), 0u) << e;
    }
    EXPECT_GT(at(0, 0)->sprite->getNumberOfRunningActions(), 0u);
}

// Boards on which no arrangement of the plain pieces can make a move: the shuffle gives
// up with one log line, leaves every colour where it was and starts no flight.
struct Hopeless {
    const char* name;
    std::vector<std::string> board;
};

class HopelessShuffleTest : public matchtest::BoardTest,
                            public ::testing::WithParamInterface<Hopeless> {};

TEST_P(HopelessShuffleTest, GivesUpWithALogLineInsteadOfDealingForEver) {
    harness.setColors(GetParam().board);
    harness.takeEvents();
    const std::vector<int> start = boardColours();
    GameScene::current->idleCheckDue = false;

    game->hints().redeal(true);

    EXPECT_EQ(boardColours(), start);
    EXPECT_FALSE(game->hints().found);
    int giveUps = 0;
    for (const std::string& e : harness.takeEvents()) {
        giveUps += e.rfind("log shuffle: no deal", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(giveUps, 1);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (at(r, c)->sprite) {
                EXPECT_EQ(at(r, c)->sprite->getNumberOfRunningActions(), 0u);
            }
        }
    }
    harness.wait(3.0);
    EXPECT_FALSE(GameScene::current->idleCheckDue);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, HopelessShuffleTest,
    ::testing::Values(Hopeless{"TwoColoursAmongItems",
                               {"67867867", "78678678", "86786786", "67817867", "78628678",
                                "86786786", "67867867", "78678678"}},
                      Hopeless{"OneColourApart",
                               {"17867861", "78678678", "86786786", "67867867", "78678678",
                                "86786786", "67867867", "18678671"}}),
    [](const ::testing::TestParamInfo<Hopeless>& info) { return std::string(info.param.name); });

} // namespace
