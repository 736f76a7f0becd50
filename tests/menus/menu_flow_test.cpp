// A player's round trip through the menus on the headless clock: world map, first
// island, level 1, back to level selection, back to the map, and the back key that
// closes the game.
#include "menu_fixture.h"

#include "game/core/controller.h"
#include "game/core/game_scene.h"
#include "menus/level_page_view.h"

namespace menus_test {
namespace {

using MenuFlowTest = MenuTest;

TEST_F(MenuFlowTest, MapToLevelOneAndBackToTheMapAndOut) {
    show(IslandPageView::createScene());
    h().wait(0.6);
    h().tap(484, 351); // island 1
    h().wait(0.3);
    ASSERT_EQ(h().sceneName(), "levelselect");
    ASSERT_NE(screen<LevelPageView>(), nullptr);

    h().tap(192.08f, 755.6f); // level 1
    h().wait(0.5);
    ASSERT_EQ(h().sceneName(), "gameplay");
    ASSERT_NE(h().game(), nullptr);
    EXPECT_EQ(Controller::levelNo, 1);

    // Keys reach the level once its target intro has handed input back.
    ASSERT_TRUE(loop().runUntil([] { return GameScene::isInputEnabled(); }, 5.0));
    h().keyBack();
    h().wait(0.6);
    ASSERT_EQ(h().sceneName(), "levelselect");
    EXPECT_EQ(h().game(), nullptr) << "the level's board outlived its scene";

    h().keyBack();
    h().wait(0.6);
    ASSERT_EQ(h().sceneName(), "worldmap");
    std::vector<std::string> scenes;
    for (const std::string& e : h().takeEvents()) {
        if (e.rfind("scene ", 0) == 0) {
            scenes.push_back(e);
        }
    }
    const std::vector<std::string> expected{"scene worldmap", "scene levelselect", "scene gameplay",
                                            "scene levelselect", "scene worldmap"};
    EXPECT_EQ(scenes, expected);
    h().keyBack();
    EXPECT_EQ(h().takeEvents(), (std::vector<std::string>{"host closeApp"}));
}

} // namespace
} // namespace menus_test
