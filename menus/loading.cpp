#include "menus/loading.h"

#include "platform/assets/animation.h"
#include "platform/assets/sprite_frame.h"
#include "platform/engine/director.h"
#include "platform/engine/texture_prefetch.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/loading_bar.h"

#include <array>
#include <utility>

namespace {

constexpr float kPreloadDelay = 0.02f;
constexpr float kFadeSeconds = 0.2f;
constexpr int kFull = 100;

constexpr std::array<const char*, 5> kAtlases = {
    "res/assets/gameplayimages.plist", "res/assets/levelpageElements.plist",
    "res/assets/match.plist",          "res/assets/panelplist.plist",
    "res/assets/worlds.plist",
};
// Their frames must already be in the sprite-frame cache, so they come after the atlases.
constexpr std::array<const char*, 2> kAnimations = {
    "res/assets/myanimatio.plist",
    "res/assets/levelpageanimation.plist",
};

// A missing picture is logged by the sprite itself; the screen goes on without it.
engine::Sprite* addPicture(engine::Node* parent, const char* file, const engine::Vec2& at,
                           float scale) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite != nullptr) {
        sprite->setPosition(at);
        sprite->setScale(scale);
        parent->addChild(sprite);
    }
    return sprite;
}

} // namespace

engine::Scene* Loading::createScene(NextScene next) {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::makeAutoreleased<Loading>()) {
        layer->next_ = std::move(next);
        scene->addChild(layer);
    }
    return scene;
}

bool Loading::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("loading");
    progress = 0;
    assetsLoaded = false;

    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float cx = origin.x + 0.5f * size.width;

    addPicture(this, "res/loading_page.jpg", {cx, origin.y + 0.5f * size.height}, 1.0f);
    addPicture(this, "res/title.png", {cx, origin.y + 0.8f * size.height}, 0.75f);
    addPicture(this, "res/loading_page_bar.png", {cx, origin.y + 0.4f * size.height}, 1.0f);

    loadingBar = engine::ui::LoadingBar::create("loading_page_barfill.png", 0.0f);
    if (loadingBar != nullptr) {
        loadingBar->setPosition(engine::Vec2(cx, origin.y + 0.4f * size.height));
        loadingBar->setDirection(engine::ui::LoadingBar::Direction::LeftToRight);
        addChild(loadingBar);
    }

    // Its own four pictures are decoded side by side; the atlases wait for the scenes
    // that draw them.
    engine::decodeTexturesDrawnBy(this);

    scheduleOnce([this](float) { preload(); }, kPreloadDelay, "Loading");
    scheduleUpdate();
    return true;
}

void Loading::preload() {
    for (const char* atlas : kAtlases) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    for (const char* animations : kAnimations) {
        engine::AnimationCache::getInstance()->addAnimationsWithFile(animations);
    }
    assetsLoaded = true;
}

void Loading::update(float) {
    if (progress < kFull) {
        ++progress;
    } else {
        progress = kFull;
    }
    if (loadingBar != nullptr) {
        loadingBar->setPercent(float(progress));
    }
    // The layer keeps updating while the fade runs; asking again every frame would
    // restart the fade with a fresh world map each time, so the hand-over is asked once.
    if (progress == kFull && assetsLoaded && !leaving_) {
        leaving_ = true;
        engine::Scene* next = next_ ? next_() : engine::Scene::create();
        engine::Director::getInstance()->replaceScene(
            engine::TransitionFade::create(kFadeSeconds, next));
    }
}
