// What the dump says while a level fades in: its scene exists only once the fade is
// over, and until then the dump gives what the level file said (a page that waits for
// the moves to count down starts from them).
#include "game/core/controller.h"
#include "game/core/game_scene.h"
#include "platform/engine/director.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

namespace {

TEST(DumpFields, DuringTheFadeInTheMovesAreTheLevelFilesAndThenTheLevels) {
    sim::GameHarness harness;
    Controller::levelNo = 5; // 25 moves in its file
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(
        0.5f, Controller::createScene(harness.progress(), harness.settings())));
    harness.step(2);
    ASSERT_EQ(GameScene::current, nullptr) << "the board is built when the fade is over";
    rapidjson::Document d;
    d.Parse(harness.dumpJson().c_str());
    ASSERT_TRUE(d.IsObject());
    EXPECT_EQ(d["moves"].GetInt(), 25);

    harness.wait(1.0);
    ASSERT_NE(GameScene::current, nullptr);
    GameScene::movesLeft() = 24;
    d.Parse(harness.dumpJson().c_str());
    EXPECT_EQ(d["moves"].GetInt(), 24) << "once the level plays, its own count";
}

} // namespace
