// The pause panel: a shade that takes every touch, four buttons in a row across it
// (resume, restart, sound, level selection), from the result panels' and the map's art,
// and the two volume rows under them.
#include "game/levelend/pause_panel.h"

#include "game/core/controller.h"
#include "game/core/game_scene.h"
#include "game/core/navigation.h"
#include "game/core/utility.h"
#include "game/levelend/sound_settings.h"
#include "game/levelend/volume_rows.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"
#include "platform/ui/button.h"

#include <string>

namespace isles {

namespace {

constexpr int kPauseButtonZ = 30;
constexpr int kPausePanelZ = 45; // over the boards and the counters, under result panels
constexpr float kButtonScale = 0.55f;
constexpr float kLeaveFade = 0.5f;          // as the back key's
constexpr float kRestartFade = 0.2f;        // as a level chosen on level selection
const engine::Vec2 kButtonAt{0.9f, 0.795f}; // fraction of the visible area

void closePanel(engine::Node* shade) {
    engine::Director::getInstance()->resume();
    shade->removeFromParent();
}

void pressSoundSwitch(PlayerSettings& settings, engine::ui::Button* button) {
    switchSound(settings);
    button->loadTextureNormal(soundButtonPicture(settings));
}

// Leaves the level for `next`: the director runs again so that the fade can.
void leave(engine::Node* shade, engine::Scene* next, float fade) {
    closePanel(shade);
    Utility::boardOffset = 0;
    if (next != nullptr) {
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(fade, next));
    }
}

} // namespace

void addPauseButton(GameScene& scene) {
    engine::Layer* panels = scene.panelsLayer();
    engine::ui::Button* button = engine::ui::Button::create(
        "setting.png", "", "", engine::ui::Widget::TextureResType::Local);
    if (panels == nullptr || button == nullptr) {
        return;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    button->setPosition(origin +
                        engine::Vec2(visible.width * kButtonAt.x, visible.height * kButtonAt.y));
    button->setScale(kButtonScale);
    button->setSwallowTouches(true);
    button->setName(kPauseButtonName);
    GameScene* level = &scene;
    button->addClickEventListener([level](engine::Ref*) {
        if (GameScene::current == level) {
            openPausePanel(*level);
        }
    });
    panels->addChild(button, kPauseButtonZ);
}

void openPausePanel(GameScene& scene) {
    engine::Layer* panels = scene.panelsLayer();
    if (panels == nullptr || panels->getChildByName(kPausePanelName) != nullptr) {
        return;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    engine::LayerColor* shade = engine::LayerColor::create(
        engine::Color4B{0, 0, 0, 200}, origin.x + visible.width, origin.y + visible.height);
    if (shade == nullptr) {
        return;
    }
    shade->setName(kPausePanelName);
    // The shade takes every touch the buttons do not: the board is out of reach.
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        blocker, shade);
    panels->addChild(shade, kPausePanelZ);

    PlayerProgress* progress = &scene.progress;
    PlayerSettings* settings = &scene.settings;
    const int levelNo = scene.levelNumber();
    struct Choice {
        const char* name;
        const char* image;
        engine::ui::Widget::TextureResType from;
    };
    using Res = engine::ui::Widget::TextureResType;
    const Choice choices[] = {
        {"resume", "target_next.png", Res::Plist},
        {"restart", "target_retry.png", Res::Plist},
        {"soundswitch", soundButtonPicture(*settings), Res::Local},
        {"levels", "target_home.png", Res::Plist},
    };
    for (std::size_t i = 0; i < std::size(choices); ++i) {
        const Choice& c = choices[i];
        engine::ui::Button* button = engine::ui::Button::create(c.image, "", "", c.from);
        if (button == nullptr) {
            continue;
        }
        button->setName(c.name);
        button->setSwallowTouches(true);
        button->setPosition(
            origin + engine::Vec2(visible.width * (0.2f + 0.2f * float(i)), visible.height * 0.5f));
        shade->addChild(button, 1);
        const std::string name = c.name;
        button->addClickEventListener(
            [name, shade, button, progress, settings, levelNo](engine::Ref*) {
                if (name == "resume") {
                    closePanel(shade);
                } else if (name == "restart") {
                    // Nothing is spent: the same level starts afresh.
                    Controller::levelNo = levelNo;
                    leave(shade, Controller::createScene(*progress, *settings), kRestartFade);
                } else if (name == "soundswitch") {
                    pressSoundSwitch(*settings, button);
                } else {
                    leave(shade, sceneFor(Destination::LevelSelection), kLeaveFade);
                }
            });
    }
    // The volumes under the buttons: heard at once, kept with the sound switch.
    addVolumeRows(shade, origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.36f),
                  *settings);
    engine::Director::getInstance()->pause();
}

} // namespace isles
