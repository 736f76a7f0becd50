// The rewarded-video stand-in of the desktop host.
#include "platform/host/desktop/reward_video_overlay.h"

#include "platform/base/ref.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace desktop {

namespace {

// The game's own fonts and panel art; without them (a bare engine, as in the engine's
// tests) the overlay falls back to plain shapes and the TrueType font.
constexpr const char* kFont = "fonts/ariblk.ttf";
constexpr const char* kNumberFont = "res/assets/score.fnt";
constexpr const char* kPanel = "res/plainpanel.png";
constexpr const char* kSkipPicture = "res/pillbutton.png";
constexpr engine::Color4B kShade{0, 0, 0, 200};
constexpr engine::Color4B kInk{120, 30, 95, 255};
constexpr engine::Color4B kSkipColour{255, 255, 255, 200};
constexpr engine::Size kSkipSize{220.0f, 90.0f};
constexpr float kPanelRoom = 0.92f; // of the visible width

// Positions are relative to `parent`. A `wrap` above 0 sets the line width and leaves the height
// open. Gives nullptr when the label cannot be made, and then nothing is added.
engine::Label* addText(engine::Node* parent, const std::string& text, float size,
                       const engine::Vec2& at, float wrap = 0.0f) {
    engine::Label* label =
        wrap > 0.0f ? engine::Label::createWithTTF(text, kFont, size, engine::Size(wrap, 0.0f),
                                                   engine::TextHAlignment::Center)
                    : engine::Label::createWithTTF(text, kFont, size);
    if (label != nullptr) {
        label->setPosition(at);
        label->setTextColor(kInk);
        parent->addChild(label, 2);
    }
    return label;
}

} // namespace

// The result is also nullptr when the overlay itself cannot be made.
RewardVideoOverlay* RewardVideoOverlay::showOnRunningScene(float seconds) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    RewardVideoOverlay* overlay = engine::makeAutoreleased<RewardVideoOverlay>(seconds);
    if (overlay != nullptr) {
        overlay->setName("rewardvideo");
        scene->addChild(overlay, kZ);
    }
    return overlay;
}

bool RewardVideoOverlay::init(float seconds) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // The shade's size includes the visible origin, so a layer that starts at 0,0 still reaches
    // the right and top edges of the visible area.
    if (!initWithColor(kShade, origin.x + visible.width, origin.y + visible.height)) {
        return false;
    }
    // Must be set before the labels are made, since shownSeconds() reads it for their first text.
    remaining_ = seconds;
    const engine::Vec2 centre = origin + engine::Vec2(visible.width, visible.height) * 0.5f;

    // A panel as the game's own, scaled to the window's width; the words on it.
    engine::Node* card = engine::Node::create();
    card->setPosition(centre);
    addChild(card, 1);
    float scale = 1.0f;
    if (engine::Sprite* panel = engine::Sprite::create(kPanel)) {
        // A 736 wide panel in a 640 wide view gives 0.92 * 640 / 736 = 0.8. The scale goes on the
        // card, so the words shrink with the panel; it never exceeds 1.
        scale = std::min(1.0f, kPanelRoom * visible.width / panel->getContentSize().width);
        card->addChild(panel);
    }
    card->setScale(scale);
    addText(card, "Rewarded video", 50.0f, {0.0f, 170.0f});
    if (engine::Label* number =
            engine::Label::createWithBMFont(kNumberFont, std::to_string(shownSeconds()))) {
        number->setScale(2.6f);
        number->setPosition({0.0f, 30.0f});
        card->addChild(number, 2);
        countdown_ = number;
    } else {
        // This can be nullptr when neither font loads; tick() allows for that and the video still
        // ends on time.
        countdown_ = addText(card, std::to_string(shownSeconds()), 150.0f, {0.0f, 30.0f});
    }
    addText(card, "Your 5 more moves wait on the board", 30.0f, {0.0f, -130.0f}, 480.0f);

    // Skip, in the game's button art, under the panel on the right.
    const float h = visible.height;
    // In a 640 by 1000 view with its origin at 0,0 the centre is 490,125, and the box runs from
    // 380,80 to 600,170, which leaves 40 units on the right.
    const engine::Vec2 skipCentre =
        origin + engine::Vec2(visible.width - kSkipSize.width * 0.5f - 40.0f,
                              0.08f * h + kSkipSize.height * 0.5f);
    skipBox_ = engine::Rect(skipCentre - engine::Vec2(kSkipSize.width, kSkipSize.height) * 0.5f,
                            kSkipSize);
    engine::Node* skipButton = engine::Sprite::create(kSkipPicture);
    if (skipButton != nullptr) {
        skipButton->setPosition(skipCentre);
    } else if ((skipButton = engine::LayerColor::create(kSkipColour, kSkipSize.width,
                                                        kSkipSize.height)) != nullptr) {
        // The plain layer is placed by its lower left corner, the sprite above by its centre; both
        // cover the same box.
        skipButton->setPosition(skipBox_.origin);
    }
    if (skipButton != nullptr) {
        skipButton->setName("skipvideo");
        addChild(skipButton, 1);
        if (engine::Label* word = engine::Label::createWithTTF("Skip", kFont, 40.0f)) {
            word->setTextColor(engine::Color4B{255, 255, 255, 255});
            // The word's place and the touch box come from kSkipSize, not from the picture, so
            // button art of another size needs that constant changed too.
            word->setPosition({kSkipSize.width * 0.5f, kSkipSize.height * 0.5f});
            skipButton->addChild(word);
        }
    }

    // Every touch stops here while the video is up; one that ends on Skip ends it.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Returning true claims the touch; without it the touch would not be swallowed and
    // onTouchEnded would not run. Where the touch began is not checked, only where it ends.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (skipBox_.containsPoint(touch->getLocation())) {
            skip();
        }
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    // The name must match the one skip() unschedules.
    schedule([this](float dt) { tick(dt); }, 0.0f, "countdown");
    return true;
}

int RewardVideoOverlay::shownSeconds() const {
    // Rounds up, so 4.2 seconds left shows 5. The small subtraction absorbs float error: 4.00005
    // shows 4, not 5.
    return int(std::ceil(remaining_ - 1e-4f));
}

engine::Rect RewardVideoOverlay::skipBox() const {
    return skipBox_;
}

// Both endings come through here. Removal may release the overlay's last reference, so nothing may
// use its members after this call.
void RewardVideoOverlay::skip() {
    unschedule("countdown");
    removeFromParent();
}

void RewardVideoOverlay::tick(float dt) {
    remaining_ -= dt;
    // The limit equals the margin in shownSeconds(), so the overlay goes at the moment the
    // countdown would read 0. The return keeps the label from being touched after removal.
    if (remaining_ <= 1e-4f) {
        skip();
        return;
    }
    if (countdown_ != nullptr) {
        countdown_->setString(std::to_string(shownSeconds()));
    }
}

} // namespace desktop
