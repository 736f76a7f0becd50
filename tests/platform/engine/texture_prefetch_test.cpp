// A scene's pictures are decoded before its first frame: exactly the ones it would draw,
// found by visiting it unseen, on the headless clock.
#include "tests/platform/engine/engine_fixture.h"

#include "platform/engine/texture_prefetch.h"
#include "platform/nodes/sprite.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine_test::EngineTest;

// A 2 x 2 picture whose source counts its runs.
engine::RefPtr<engine::Texture2D> countedPicture(int* runs) {
    auto* t = new engine::Texture2D();
    t->initWithSource(
        2, 2,
        [runs](std::vector<std::uint8_t>& rgba) {
            ++*runs;
            rgba.assign(16, 255);
            return std::string();
        },
        "counted.png");
    engine::RefPtr<engine::Texture2D> held(t);
    t->release();
    return held;
}

class TexturePrefetchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp(); // counts the live objects: the pictures come after
        shown = countedPicture(&shownRuns);
        hidden = countedPicture(&hiddenRuns);
        elsewhere = countedPicture(&elsewhereRuns);
    }
    void TearDown() override {
        shown.reset();
        hidden.reset();
        elsewhere.reset();
        EngineTest::TearDown();
    }
    int shownRuns = 0, hiddenRuns = 0, elsewhereRuns = 0;
    engine::RefPtr<engine::Texture2D> shown, hidden, elsewhere;
};

TEST_F(TexturePrefetchTest, AFadeDecodesWhatItsNewSceneDrawsBeforeShowingIt) {
    engine::Scene* next = engine::Scene::create();
    engine::Node* group = engine::Node::create();
    next->addChild(group);
    group->addChild(engine::Sprite::createWithTexture(shown.get()));
    group->addChild(engine::Sprite::createWithTexture(shown.get())); // drawn twice
    engine::Sprite* off = engine::Sprite::createWithTexture(hidden.get());
    off->setVisible(false);
    group->addChild(off);
    director()->replaceScene(engine::TransitionFade::create(0.2f, next));

    loop_.step(); // the fade begins; its first half still shows the old scene
    EXPECT_TRUE(shown->isDecoded());
    EXPECT_EQ(shownRuns, 1);
    EXPECT_FALSE(hidden->isDecoded()) << "an invisible sprite draws nothing";
    EXPECT_FALSE(elsewhere->isDecoded());

    loop_.advance(0.5); // shown, then settled: nothing decoded twice
    EXPECT_EQ(shownRuns, 1);
    EXPECT_EQ(hiddenRuns, 0);
}

TEST_F(TexturePrefetchTest, LookingForPicturesDrawsNothingOnScreen) {
    scene_->addChild(engine::Sprite::createWithTexture(shown.get()));
    loop_.step();
    const std::size_t calls = renderer_.lastFrameStats().drawCalls;
    const std::vector<engine::Texture2D*> found = engine::texturesDrawnBy(scene_);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], shown.get());
    EXPECT_EQ(renderer_.lastFrameStats().drawCalls, calls);
    EXPECT_TRUE(engine::texturesDrawnBy(nullptr).empty());
}

} // namespace
