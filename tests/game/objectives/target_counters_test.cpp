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
    const float spacing = w / 3.0f + 10.0f;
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
}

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
    GameScene* g = start({{22, 1}, {12, 10}}, 1000, false);
    ASSERT_NE(g, nullptr);
    harness->wait(3.0); // the target intro holds input
    ASSERT_TRUE(harness->setPiece(3, 3, 12, 4));
    ASSERT_TRUE(harness->setPiece(3, 4, 12, 4));
    const std::size_t before = panels()->getChildrenCount();
    harness->swipe(3, 3, sim::Direction::Right);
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

TEST_F(TargetCountersTest, ScoreOnlyLevelShowsTheTargetScoreAndNoCounters) {
    GameScene* g = start({}, 4321);
    ASSERT_NE(g, nullptr);
    for (const auto& slot : g->targetBoard().slots()) {
        EXPECT_FALSE(slot);
    }
    auto showsTarget = [](engine::Node* layer) {
        for (engine::Node* child : layer->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->getString() == "4321") {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(showsTarget(panels()));
    ASSERT_NE(g->panelLayer, nullptr);
    EXPECT_TRUE(showsTarget(g->panelLayer));

    GameScene* withTargets = start({{1, 5}}, 4321);
    ASSERT_NE(withTargets, nullptr);
    EXPECT_FALSE(showsTarget(panels()));
}

TEST_F(TargetCountersTest, ScoreOnlyTargetKeepsItsPlaceAndShrinksOnlyWhenItWouldLeaveTheScreen) {
    struct Case {
        int target;
        bool shrinks;
    };
    const std::array<Case, 4> cases{
        {{3000, false}, {45000, false}, {250000, true}, {12345678, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_NE(start({}, c.target), nullptr);
        engine::Label* label = nullptr;
        for (engine::Node* child : panels()->getChildren()) {
            auto* l = dynamic_cast<engine::Label*>(child);
            if (l && l->getString() == std::to_string(c.target)) {
                label = l;
            }
        }
        ASSERT_NE(label, nullptr);
        const auto* director = engine::Director::getInstance();
        const engine::Vec2 o = director->getVisibleOrigin();
        const engine::Size v = director->getVisibleSize();
        EXPECT_FLOAT_EQ(label->getPositionX(), o.x + v.width * 0.8f);
        EXPECT_FLOAT_EQ(label->getPositionY(), o.y + v.height * 0.96f);
        if (c.shrinks) {
            EXPECT_LT(label->getScale(), 1.3f);
        } else {
            EXPECT_FLOAT_EQ(label->getScale(), 1.3f);
        }
        const float halfWidth = label->getContentSize().width * label->getScale() * 0.5f;
        EXPECT_LE(label->getPositionX() + halfWidth, o.x + v.width) << "cut off at the right edge";
    }
}

} // namespace
} // namespace objectives_test
