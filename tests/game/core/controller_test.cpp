// The gameplay root: a level that cannot be read builds no board and goes back to
// level selection; the back key leaves the level after a 0.5 s fade; other keys do
// nothing.
#include "core_fixture.h"

#include "game/core/controller.h"
#include "game/core/utility.h"
#include "platform/engine/director.h"

namespace coretest {
namespace {

using ControllerTest = CoreTest;

TEST_F(ControllerTest, UnreadableLevelBuildsNoBoardAndReturnsToLevelSelection) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"syntax error", "{\"move\": 10, \"a\": [[1,1"},
        {"a board of the wrong size", "{\"a\": [[1,1,1,1,1,1,1,1]]}"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A playable level first, left again: its records are gone with it.
        ASSERT_TRUE(harness->startLevelSpec(sim::LevelSpec(), 9));
        ASSERT_TRUE(harness->settle(10));
        harness->keyBack();
        harness->wait(1.0);
        harness->takeEvents();

        EXPECT_FALSE(harness->startLevelJson(k.text, 9));
        EXPECT_EQ(harness->game(), nullptr);
        harness->wait(1.0);
        EXPECT_EQ(harness->sceneName(), "levelselect");
        // One line from the reader naming the file, one from the root; no board built.
        bool named = false;
        bool reported = false;
        for (const std::string& line : takeLogLines()) {
            named = named || (line.find("Level/9.json") != std::string::npos);
            reported = reported || line == "Level 9 could not be loaded; back to level selection";
            EXPECT_EQ(line.find("the board is drawn"), std::string::npos);
        }
        EXPECT_TRUE(named);
        EXPECT_TRUE(reported);
    }
}

TEST_F(ControllerTest, BackKeyLeavesForLevelSelectionAfterAHalfSecondFade) {
    ASSERT_TRUE(harness->startLevelSpec(sim::LevelSpec(), 9));
    ASSERT_EQ(harness->sceneName(), "gameplay");
    // The target intro holds all input for its 2.7 s.
    ASSERT_TRUE(harness->settle(10));

    // Other keys are ignored.
    for (engine::KeyCode key : {engine::KeyCode::Enter, engine::KeyCode::Space,
                                engine::KeyCode::Left, engine::KeyCode::Other}) {
        harness->loop().keyPress(key);
        harness->loop().keyRelease(key);
    }
    harness->wait(1.0);
    EXPECT_EQ(harness->sceneName(), "gameplay");
    EXPECT_NE(harness->game(), nullptr);

    Utility::boardOffset = 3;
    harness->keyBack();
    EXPECT_EQ(Utility::boardOffset, 0);
    // Frame by frame: the fade runs 0.5 s (30 frames), then level selection is the scene.
    engine::Director* director = engine::Director::getInstance();
    harness->step(2);
    EXPECT_TRUE(director->isInTransition());
    harness->step(26);
    EXPECT_TRUE(director->isInTransition());
    harness->step(6);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(harness->sceneName(), "levelselect");
    // The level's board went with its scene.
    EXPECT_EQ(harness->game(), nullptr);
    EXPECT_EQ(GameScene::boardLayer(), nullptr);
}

} // namespace
} // namespace coretest
