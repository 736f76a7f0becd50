// The help page: its background, the horizontally scrolling strip of six pictures and
// every tutorial card, none cut off at the strip's ends, and the back button and back
// key that leave for the empty main page.
#include "menu_fixture.h"

#include "game/tutorial/mechanic_cards.h"
#include "menus/help_page.h"
#include "platform/nodes/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/scroll_view.h"

#include <array>

namespace menus_test {
namespace {

// Builds the help screen on the headless engine and checks it from two sides: its node tree right
// after it is shown, and its answer to a drag, a tap and key presses. Each test begins with
// openHelp, which replaces the running scene without a fade and hands back the page layer. The
// input tests then step frames by hand, because nothing moves or changes scene between steps. The
// expected numbers are points on the 768 x 1136 design surface.
class HelpPageTest : public MenuTest {
protected:
    // The result is null when the front layer of the running scene is of another type, so a wrong
    // root shows as a null pointer and not as a bad cast.
    HelpPage* openHelp() {
        show(HelpPage::createScene());
        return screen<HelpPage>();
    }
};

TEST_F(HelpPageTest, ShowsTheBackgroundSixPicturesAndEveryCardOnAHorizontalStrip) {
    HelpPage* help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(h().sceneName(), "help");

    auto* bg = dynamic_cast<engine::Sprite*>(help->getChildByName("background"));
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->getTexture(), nullptr);
    EXPECT_NE(bg->getTexture()->getPath().find("bgs12.png"), std::string::npos);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(384, 568));
    EXPECT_EQ(bg->getLocalZOrder(), 1);

    engine::ui::ScrollView* strip = help->scrollView;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getDirection(), engine::ui::ScrollView::Direction::Horizontal);
    EXPECT_EQ(strip->getContentSize(), engine::Size(768, 1136));
    EXPECT_EQ(strip->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(strip->getLocalZOrder(), 2);
    const engine::Size inner = strip->getInnerContainerSize();
    EXPECT_GT(inner.width, 768.0f) << "wider than the screen: it scrolls";
    EXPECT_EQ(inner.height, 1136.0f);

    const std::array<const char*, 6> expected{{"hint_3.png", "hint_4.png", "hint_5.png",
                                               "hint_tl.png", "hint_special.png", "hint_ice.png"}};
    std::vector<engine::Sprite*> pictures;
    std::vector<engine::Node*> cards;
    // Cards are picked out by name before the cast is tried, so a card that is itself a sprite
    // can't be counted as a picture. Children that are neither are passed over.
    for (engine::Node* child : strip->getInnerContainer()->getChildren()) {
        if (child->getName() == isles::kTutorialCardName) {
            cards.push_back(child);
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            pictures.push_back(sprite);
        }
    }
    // This has to stop the test on a mismatch, since the loop below indexes pictures by the length
    // of the expected list.
    ASSERT_EQ(pictures.size(), expected.size());
    // Starting at -1 lets the first picture stand at x = 0; after that the comparison is strict,
    // so two pictures at the same x fail.
    float lastX = -1.0f;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pictures[i]->getSpriteFrameName(), expected[i]);
        EXPECT_GT(pictures[i]->getPositionX(), lastX) << "left to right, " << i;
        lastX = pictures[i]->getPositionX();
        EXPECT_EQ(pictures[i]->getLocalZOrder(), 3) << i;
    }
    EXPECT_EQ(cards.size(), std::size_t(model::kMechanicCount)) << "one card per mechanic";
    // Nothing on the strip is cut off at either of its ends, nor above or below.
    std::vector<engine::Node*> all(pictures.begin(), pictures.end());
    all.insert(all.end(), cards.begin(), cards.end());
    for (const engine::Node* node : all) {
        // The content size is unscaled, so it is scaled before the edges are taken from the
        // anchor. A node 200 wide at scale 0.5 with anchor 0.5 and x = 120 reaches from 70 to 170.
        const engine::Size size = node->getContentSize() * node->getScale();
        const engine::Vec2 anchor = node->getAnchorPoint();
        const float left = node->getPositionX() - size.width * anchor.x;
        const float bottom = node->getPositionY() - size.height * anchor.y;
        EXPECT_GE(left, 20.0f) << node->getName();
        EXPECT_LE(left + size.width, inner.width - 20.0f) << node->getName();
        EXPECT_GE(bottom, 0.0f) << node->getName();
        EXPECT_LE(bottom + size.height, inner.height) << node->getName();
    }
}

TEST_F(HelpPageTest, DragScrollsTheStripSideways) {
    HelpPage* help = openHelp();
    const float before = help->scrollView->getInnerContainerPosition().x;
    // Twenty moves of 20 points each, then twenty frames at rest, so the strip has to end 400
    // points further left with no fling added.
    dragFrom({600, 568}, {-400, 0}, 20, 20);
    EXPECT_NEAR(help->scrollView->getInnerContainerPosition().x, before - 400.0f, 1.0f);
    EXPECT_EQ(help->scrollView->getInnerContainerPosition().y, 0.0f);
}

TEST_F(HelpPageTest, TheBackButtonLeavesAsTheBackKeyDoes) {
    HelpPage* help = openHelp();
    ASSERT_NE(help, nullptr);
    engine::Node* back = help->getChildByName("back");
    ASSERT_NE(back, nullptr);
    // The position is relative to the page layer but is tapped as a screen point, which holds only
    // while that layer stands unscaled at the origin.
    const engine::Vec2 at = back->getPosition();
    h().tap(at.x, at.y);
    h().step(2);
    EXPECT_EQ(h().sceneName(), "main");
}

TEST_F(HelpPageTest, BackKeyLeavesForTheEmptyMainPage) {
    openHelp();
    // The key that must be ignored comes first; after the back key the help page is gone and could
    // no longer show it.
    loop().keyPress(engine::KeyCode::Enter);
    loop().keyRelease(engine::KeyCode::Enter);
    h().step(2);
    EXPECT_EQ(h().sceneName(), "help") << "only the back key counts";

    h().keyBack();
    h().step(2);
    EXPECT_EQ(h().sceneName(), "main");
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    auto* main = screen<MainPage>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->getChildren().empty());
}

} // namespace
} // namespace menus_test
