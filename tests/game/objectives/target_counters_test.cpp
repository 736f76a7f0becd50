// Target counters on a live level: where they stand on the target board, how one
// booked thing changes a counter and sends an icon flying, what completed counters
// ignore, and that the three slots are never written past.
#include "game/core/utility.h"
#include "objectives_fixture.h"

#include <algorithm>
#include <array>
#include <string>

namespace objectives_test {
namespace {

using TargetCountersTest = ObjectivesTest;

TEST_F(TargetCountersTest, TwoTargetsStandAtTheirSpacingAndLeaveTheThirdSlotEmpty) {
    GameScene* g = start({{1, 20}, {14, 5}});
    ASSERT_NE(g, nullptr);
    engine::Node* board = panels()->getChildByName("targetBoard");
    ASSERT_NE(board, nullptr);
    const float w = board->getContentSize().width;
    const engine::Vec2 b = board->getPosition();
    // Two pieces and the target score after them.
    const float spacing = w / 4.0f + 10.0f;
    const float left = std::abs(b.x - w * 0.5f);

    const std::array<std::pair<int, int>, 2> expected{{{1, 20}, {14, 5}}};
    for (int m = 1; m <= 2; ++m) {
        SCOPED_TRACE(m);
        const auto& slot = g->targetBoard().slots()[m - 1];
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->kind, expected[m - 1].first);
        EXPECT_EQ(slot->remaining, expected[m - 1].second);
        const float x = left + spacing * float(m) - 15.0f;
        ASSERT_TRUE(slot->icon && slot->countLabel);
        EXPECT_FLOAT_EQ(slot->icon->getPositionX(), x);
        EXPECT_FLOAT_EQ(slot->icon->getPositionY(), b.y + 40.0f);
        EXPECT_FLOAT_EQ(slot->countLabel->getPositionX(), x);
        EXPECT_FLOAT_EQ(slot->countLabel->getPositionY(), b.y + 25.0f);
        EXPECT_EQ(slot->icon->getParent(), panels());
        EXPECT_EQ(slot->countLabel->getString(), std::to_string(expected[m - 1].second));
    }
    EXPECT_FALSE(g->targetBoard().slots()[2]);
    EXPECT_FALSE(g->targetBoard().showsItemArrows());
    engine::Sprite* star = g->targetBoard().scoreTargetIcon();
    engine::Label* points = g->targetBoard().scoreTargetLabel();
    ASSERT_TRUE(star && points);
    EXPECT_EQ(points->getString(), "1000");
    EXPECT_FLOAT_EQ(star->getPositionX(), left + spacing * 3.0f - 15.0f);
    EXPECT_FLOAT_EQ(points->getPositionX(), star->getPositionX());
    EXPECT_FLOAT_EQ(points->getPositionY(), b.y + 25.0f);
}

// The remaining count and the flights are listed apart because one does not follow from the other:
// a negative counter sends icons without changing.
struct BookingCase {
    const char* name;
    int count;    // the level's count of kind 3
    int bookings; // kind-3 things booked
    int remaining;
    int flights; // icons sent to the counter
};

TEST_F(TargetCountersTest, CompletedCounterCountsNothingMoreAndFliesNothing) {
    const BookingCase cases[] = {
        {"one of two", 2, 1, 1, 1},
        {"the last one", 1, 1, 0, 1},
        {"past completion", 1, 3, 0, 1},
        {"all of three", 3, 3, 0, 3},
        {"a negative count stays and still flies", -2, 2, -2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Level files hold no negative counts, so that one is set on the live counter.
        GameScene* g = start({{3, std::max(c.count, 1)}, {9, 4}});
        ASSERT_NE(g, nullptr);
        slotOfKind(3)->remaining = c.count;
        collectSounds();
        for (int i = 0; i < c.bookings; ++i) {
            g->targetBoard().book(3, 2, 5);
        }
        g->targetBoard().book(4, 2, 5); // not a target here: nothing happens
        EXPECT_EQ(slotOfKind(3)->remaining, c.remaining);
        EXPECT_EQ(slotOfKind(9)->remaining, 4);
        EXPECT_EQ(int(flyingIcons().size()), c.flights);
        harness->wait(1.5);
        EXPECT_EQ(collectSounds(), c.flights);
        EXPECT_TRUE(flyingIcons().empty());
        EXPECT_EQ(slotOfKind(3)->countLabel->getString(), std::to_string(c.remaining));
    }
}

TEST_F(TargetCountersTest, CounterLabelChangesWhenTheIconArrivesNotBefore) {
    GameScene* g = start({{1, 20}});
    ASSERT_NE(g, nullptr);
    SpecialTargetSprite* slot = slotOfKind(1);
    collectSounds();
    const double booked = now();
    g->targetBoard().book(1, 4, 2);
    EXPECT_EQ(slot->remaining, 19); // the count changes at once

    const auto icons = flyingIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->getPosition(), Utility::cellCentre(4, 2));
    EXPECT_EQ(icons[0]->getSpriteFrameName(), "target_1.png");

    while (now() + kFrame < booked + 1.2 - 1e-6) {
        ASSERT_EQ(slot->countLabel->getString(), "20") << "at " << now() - booked;
        ASSERT_EQ(collectSounds(), 0) << "at " << now() - booked;
        harness->step();
    }
    harness->wait(3 * kFrame);
    EXPECT_EQ(slot->countLabel->getString(), "19");
    EXPECT_EQ(collectSounds(), 1);
    EXPECT_TRUE(flyingIcons().empty());
}

TEST_F(TargetCountersTest, ClearedColourBombCountsKind12Twice) {
    GameScene* g = start({{12, 2}});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(harness->setPiece(3, 3, 12, 4));
    g->hitPiece(GameScene::pieceAt(3, 3));
    EXPECT_EQ(slotOfKind(12)->remaining, 0);
    EXPECT_EQ(GameScene::pieceAt(3, 3)->color, -1);
}

TEST_F(TargetCountersTest, SwappedColourBombsBookKind22BeforeTheBombsFire) {
    // The tick is left running, because the swap, the bombs and the settling have to play out
    // through the game's own steps.
    GameScene* g = start({{22, 1}, {12, 10}}, 1000, false);
    ASSERT_NE(g, nullptr);
    harness->wait(3.0); // the target intro holds input
    ASSERT_TRUE(harness->setPiece(3, 3, 12, 4));
    ASSERT_TRUE(harness->setPiece(3, 4, 12, 4));
    // Used below as the index of the first new child, which holds only while no older child leaves
    // the layer during the wait.
    const std::size_t before = panels()->getChildrenCount();
    harness->swipe(3, 3, sim::Direction::Right);
    // Long enough for the swap to book its targets, yet well short of the 1.2 s flight, so the
    // first icon still carries its flight action.
    harness->wait(0.3);

    EXPECT_EQ(slotOfKind(22)->remaining, 0);
    // Icons join the panels layer in booking order: kind 22 is the first new one.
    const auto& children = panels()->getChildren();
    ASSERT_GT(children.size(), before);
    auto* first = dynamic_cast<engine::Sprite*>(children[before]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getSpriteFrameName(), "target_22.png");
    EXPECT_EQ(first->getNumberOfRunningActionsByTag(isles::kTagTargetFlight), 1u);
    harness->settle();
    EXPECT_EQ(slotOfKind(12)->remaining, 10 - 4); // two bombs, twice each
}

TEST_F(TargetCountersTest, FourthTargetWritesNothingPastTheThreeSlots) {
    GameScene* g = start({{2, 7}});
    ASSERT_NE(g, nullptr);
    auto introBefore = g->targetBoard().introSlots();

    struct FourCase {
        std::array<int, 4> kinds; // in index order; the fourth has no slot
        bool itemArrows;
    };
    const FourCase cases[] = {
        {{1, 5, 9, 22}, false},
        {{1, 2, 7, 9}, true},
        {{1, 2, 3, 8}, false}, // the item comes fourth and is not a target
    };
    std::array<int, 22> four{};
    for (const auto& c : cases) {
        four = {};
        for (int kind : c.kinds) {
            four[kind - 1] = 3;
        }
        // Every slot is written anew and the arrows follow these counts alone.
        g->targetBoard().showCounters(four.data());
        for (int m = 0; m < 3; ++m) {
            ASSERT_TRUE(g->targetBoard().slots()[m]);
            EXPECT_EQ(g->targetBoard().slots()[m]->kind, c.kinds[m]);
        }
        EXPECT_EQ(g->targetBoard().showsItemArrows(), c.itemArrows);
        EXPECT_EQ(g->targetBoard().introSlots(), introBefore); // the next field is untouched
    }

    engine::RefPtr<engine::Layer> intro = engine::Layer::create();
    ASSERT_FALSE(g->targetBoard().introSlots()[2]);
    engine::Layer* effectLayerBefore = g->effectLayer;
    const bool arrowsBefore = g->targetBoard().showsItemArrows();
    g->targetBoard().drawIntroCounters(four.data(), intro.get());
    // What lies past the intro slots is untouched.
    EXPECT_EQ(g->targetBoard().showsItemArrows(), arrowsBefore);
    EXPECT_EQ(g->effectLayer, effectLayerBefore);
    ASSERT_TRUE(g->targetBoard().introSlots()[2]);
    EXPECT_EQ(g->targetBoard().introSlots()[2]->kind, 3);
}

// The points a level asks for, wherever it asks for them: on the target board after the
// pieces (alone on a score-only level), and on the intro's panel.
TEST_F(TargetCountersTest, TheTargetScoreStandsOnTheTargetBoardAndTheIntroPanel) {
    struct Case {
        const char* name;
        Targets targets;
        int target;
    };
    const Case cases[] = {{"score only", {}, 4321},
                          {"three pieces and a score", {{1, 6}, {2, 5}, {3, 4}}, 600},
                          {"a long score only", {}, 12345678},
                          {"pieces, no score", {{1, 6}}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* g = start(c.targets, c.target);
        ASSERT_NE(g, nullptr);
        engine::Node* board = panels()->getChildByName("targetBoard");
        ASSERT_NE(board, nullptr);
        const engine::Label* points = g->targetBoard().scoreTargetLabel();
        const engine::Sprite* star = g->targetBoard().scoreTargetIcon();
        // Nothing of the target is left on the moves board, where it used to be drawn.
        for (engine::Node* child : panels()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child); label && c.target > 0) {
                EXPECT_TRUE(label == points || label->getString() != std::to_string(c.target))
                    << "a second target label at " << label->getPositionX();
            }
        }
        if (c.target == 0) {
            EXPECT_EQ(points, nullptr);
            EXPECT_EQ(star, nullptr);
            continue;
        }
        ASSERT_TRUE(points && star);
        EXPECT_EQ(points->getString(), std::to_string(c.target));
        EXPECT_EQ(points->getParent(), panels());
        // Inside the target board, after every piece counter.
        const engine::Rect inside = board->getBoundingBox();
        const float halfWidth = points->getContentSize().width * points->getScale() * 0.5f;
        EXPECT_GE(points->getPositionX() - halfWidth, inside.minX());
        EXPECT_LE(points->getPositionX() + halfWidth, inside.maxX());
        EXPECT_TRUE(inside.containsPoint(star->getPosition()));
        EXPECT_TRUE(inside.containsPoint(points->getPosition()));
        for (const auto& slot : g->targetBoard().slots()) {
            if (slot) {
                EXPECT_LT(slot->icon->getPositionX(), star->getPositionX());
            }
        }
        // The intro's panel shows it too, within the panel.
        ASSERT_NE(g->panelLayer, nullptr);
        const engine::Node* introPanel = g->panelLayer->getChildByName("introPanel");
        ASSERT_NE(introPanel, nullptr);
        const engine::Label* introPoints = nullptr;
        for (engine::Node* child : g->panelLayer->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->getString() == std::to_string(c.target)) {
                introPoints = label;
            }
        }
        ASSERT_NE(introPoints, nullptr);
        EXPECT_TRUE(introPanel->getBoundingBox().containsPoint(introPoints->getPosition()));
    }
}

} // namespace
} // namespace objectives_test
