// The help page's background, its scrolling strip of pictures and its back key, and
// the empty main page it leads to.
#include "menus/help_page.h"

#include "game/core/navigation.h"
#include "platform/base/random.h"
#include "platform/engine/director.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/scroll_view.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kBackgroundZ = 1;
constexpr int kStripZ = 2;
constexpr int kPictureZ = 3;
// The background is drawn from a range of one picture.
constexpr int kFirstBackground = 12;
constexpr int kLastBackground = 12;
const engine::Size kViewSize{768, 1136};
const engine::Size kStripSize{1600, 768};

struct Picture {
    const char* frame;
    float x; // from the visible origin
};
constexpr std::array<Picture, 6> kPictures = {{
    {"hint_3.png", 0},
    {"hint_4.png", 250},
    {"hint_5.png", 500},
    {"hint_tl.png", 750},
    {"hint_special.png", 1000},
    {"hint_ice.png", 1250},
}};

} // namespace

engine::Scene* HelpPage::createScene(BackTo back) {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::makeAutoreleased<HelpPage>()) {
        layer->backTo = back;
        scene->addChild(layer);
    }
    return scene;
}

bool HelpPage::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("help");
    engine::Director* director = engine::Director::getInstance();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    char background[32];
    std::snprintf(background, sizeof background, "%s%d.png", "bgs",
                  engine::randomInt(kFirstBackground, kLastBackground));
    if (engine::Sprite* bg = engine::Sprite::create(background)) {
        bg->setName("background");
        bg->setPosition(origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
        addChild(bg, kBackgroundZ);
    }

    scrollView = engine::ui::ScrollView::create();
    scrollView->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    scrollView->setAnchorPoint({0, 0});
    scrollView->setPosition({0, 0});
    scrollView->setContentSize(kViewSize);
    scrollView->setInnerContainerSize(kStripSize);
    addChild(scrollView, kStripZ);

    for (const Picture& picture : kPictures) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(picture.frame);
        if (sprite == nullptr) {
            continue; // the sprite-frame cache has named the missing frame
        }
        sprite->setAnchorPoint({0, 0.5f});
        sprite->setPosition(origin.x + picture.x, origin.y + 0.5f * visible.height);
        scrollView->addToContainer(sprite, kPictureZ);
    }
    return true;
}

void HelpPage::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::Back) {
        return;
    }
    event->stopPropagation();
    engine::Scene* next = backTo == BackTo::WorldMap ? isles::sceneFor(isles::Destination::WorldMap)
                                                     : MainPage::createScene();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.0f, next));
}

engine::Scene* MainPage::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::makeAutoreleased<MainPage>()) {
        scene->addChild(layer);
    }
    return scene;
}

bool MainPage::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("main");
    return true;
}
