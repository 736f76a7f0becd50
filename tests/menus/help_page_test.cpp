// The help page: its background, the horizontally scrolling strip of six pictures, and
// the back key that leaves for the empty main page.
#include "menu_fixture.h"

#include "menus/help_page.h"
#include "platform/nodes/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/scroll_view.h"

#include <array>

namespace menus_test {
namespace {

class HelpPageTest : public MenuTest {
protected:
    HelpPage* openHelp() {
        show(HelpPage::createScene());
        return screen<HelpPage>();
    }
};

TEST_F(HelpPageTest, ShowsTheBackgroundAndSixPicturesOnAHorizontalStrip) {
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
    // The strip is 1600 wide; a container is never lower than its view.
    EXPECT_EQ(strip->getInnerContainerSize(), engine::Size(1600, 1136));
    EXPECT_EQ(strip->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(strip->getLocalZOrder(), 2);

    const std::array<std::pair<const char*, float>, 6> expected{{
        {"hint_3.png", 0},
        {"hint_4.png", 250},
        {"hint_5.png", 500},
        {"hint_tl.png", 750},
        {"hint_special.png", 1000},
        {"hint_ice.png", 1250},
    }};
    std::vector<engine::Sprite*> pictures;
    for (engine::Node* child : strip->getInnerContainer()->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            pictures.push_back(sprite);
        }
    }
    ASSERT_EQ(pictures.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pictures[i]->getSpriteFrameName(), expected[i].first);
        EXPECT_EQ(pictures[i]->getPosition(), engine::Vec2(expected[i].second, 568)) << i;
        EXPECT_EQ(pictures[i]->getAnchorPoint(), engine::Vec2(0, 0.5f)) << i;
        EXPECT_EQ(pictures[i]->getLocalZOrder(), 3) << i;
    }
}

TEST_F(HelpPageTest, DragScrollsTheStripSideways) {
    HelpPage* help = openHelp();
    const float before = help->scrollView->getInnerContainerPosition().x;
    dragFrom({600, 568}, {-400, 0}, 20, 20);
    EXPECT_NEAR(help->scrollView->getInnerContainerPosition().x, before - 400.0f, 1.0f);
    EXPECT_EQ(help->scrollView->getInnerContainerPosition().y, 0.0f);
}

TEST_F(HelpPageTest, BackKeyLeavesForTheEmptyMainPage) {
    openHelp();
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
