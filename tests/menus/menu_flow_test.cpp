// A player's round trip through the menus on the headless clock: world map, first
// island, level 1, back to level selection, back to the map, and the back key that
// closes the game.
#include "menu_fixture.h"

#include "game/core/controller.h"
#include "game/core/game_scene.h"
#include "game/levelend/progress_store.h"
#include "menus/help_page.h"
#include "menus/level_page_view.h"
#include "platform/assets/animation.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"

#include "platform/nodes/sprite.h"

#include <filesystem>

namespace menus_test {
namespace {

using MenuFlowTest = MenuTest;

TEST_F(MenuFlowTest, MapToLevelOneAndBackToTheMapAndOut) {
    show(worldMapScene());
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
    // The map's and the level pages' atlases went back to their files with the
    // board; the board's own atlas is decoded.
    const auto decoded = [](const char* frame) {
        engine::SpriteFrame* f =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return f != nullptr && f->getTexture()->isDecoded();
    };
    EXPECT_FALSE(decoded("world1.png"));
    EXPECT_FALSE(decoded("levelpage_0.png"));
    EXPECT_TRUE(decoded("tile.png"));

    // Keys reach the level once its target intro has handed input back.
    ASSERT_TRUE(loop().runUntil([] { return GameScene::isInputEnabled(); }, 5.0));
    h().keyBack();
    h().wait(0.6);
    ASSERT_EQ(h().sceneName(), "levelselect");
    EXPECT_EQ(h().game(), nullptr) << "the level's board outlived its scene";
    // And back: the level's atlases went back to their files, the pages' are drawn.
    EXPECT_FALSE(decoded("tile.png"));
    EXPECT_FALSE(decoded("excellent.png"));
    EXPECT_TRUE(decoded("levelpage_0.png"));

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

TEST_F(MenuFlowTest, WonLevelShowsItsStarsAndOpensTheNextAfterARestart) {
    h().progress().unlockedLevel = 1;
    h().progress().stars[0] = 2;
    isles::recordWin(h().progress(), 1, 5000);
    // A new run: nothing in memory but what the store's file gives back.
    ASSERT_FALSE(store()->path().empty());
    store()->open(store()->path());
    h().progress() = isles::PlayerProgress{};

    show(worldMapScene());
    EXPECT_EQ(h().progress().unlockedLevel, 2);
    screen<IslandPageView>()->islandClicked(0);
    h().wait(0.3);
    auto* levels = screen<LevelPageView>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levelButtons[0]->getRendererNormal()->getSpriteFrameName(),
              "levelpage_2.png");
    EXPECT_EQ(levels->levelButtons[1]->getRendererNormal()->getSpriteFrameName(),
              "levelpage_0.png");
    EXPECT_EQ(levels->levelButtons[2]->getRendererNormal()->getSpriteFrameName(), "lockbtn.png");
    EXPECT_EQ(h().progress().bestScores[0], 5000);
}

// Every asset gone (an empty asset root, empty caches) for the life of the object; the
// real root and its atlases come back afterwards for the next tests.
class NoAssets {
public:
    NoAssets() : root_(engine::FileUtils::getInstance()->getAssetRoot()) {
        const auto empty = std::filesystem::temp_directory_path() / "isles-menus-no-assets";
        std::filesystem::create_directories(empty);
        engine::FileUtils::getInstance()->setAssetRoot(empty.string());
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::AnimationCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    ~NoAssets() {
        engine::FileUtils::getInstance()->setAssetRoot(root_);
        for (const char* atlas :
             {"res/assets/gameplayimages.plist", "res/assets/levelpageElements.plist",
              "res/assets/match.plist", "res/assets/panelplist.plist", "res/assets/worlds.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        }
        for (const char* file :
             {"res/assets/myanimatio.plist", "res/assets/levelpageanimation.plist"}) {
            engine::AnimationCache::getInstance()->addAnimationsWithFile(file);
        }
    }
    NoAssets(const NoAssets&) = delete;
    NoAssets& operator=(const NoAssets&) = delete;

private:
    std::string root_;
};

TEST_F(MenuFlowTest, WithoutAnyAssetTheScreensStillBuildAndLeadOn) {
    h().progress().unlockedLevel = 1;
    const NoAssets gone;
    show(worldMapScene());
    auto* map = screen<IslandPageView>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->islands[0], nullptr);
    map->moveBtns(); // no buttons to move
    map->toggleSound();
    map->toggleSound();
    map->islandClicked(0);
    h().wait(0.3);
    ASSERT_EQ(h().sceneName(), "levelselect");

    // Level 1 cannot be read either: the gameplay root comes back to level selection.
    auto* levels = screen<LevelPageView>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levelButtons[0], nullptr);
    levels->levelClicked(1);
    h().step(1);
    EXPECT_EQ(h().sceneName(), "gameplay");
    h().wait(0.6);
    EXPECT_EQ(h().sceneName(), "levelselect");
    EXPECT_TRUE(sawEvent("log Level 1 could not be loaded; back to level selection"));

    show(HelpPage::createScene());
    EXPECT_EQ(h().sceneName(), "help");
    h().keyBack();
    h().step(2);
    EXPECT_EQ(h().sceneName(), "main");
}

} // namespace
} // namespace menus_test
