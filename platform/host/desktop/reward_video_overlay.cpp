// The rewarded-video stand-in of the desktop host.
#include "platform/host/desktop/reward_video_overlay.h"

#include "platform/base/ref.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"
#include "platform/nodes/label.h"

#include <cmath>
#include <string>

namespace desktop {

namespace {

constexpr const char* kFont = "fonts/ariblk.ttf";
constexpr engine::Color4B kShade{0, 0, 0, 230};
constexpr engine::Color4B kSkipColour{255, 255, 255, 200};
constexpr engine::Size kSkipSize{200.0f, 90.0f};

// Returns null when the label cannot be created, in which case nothing is added; the rest of the
// overlay works without it.
engine::Label* addText(engine::Node* parent, const std::string& text, float size,
                       const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
    if (label != nullptr) {
        label->setPosition(at);
        parent->addChild(label, 1);
    }
    return label;
}

} // namespace

// With no running scene nothing is created. The seconds are passed on to init.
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
    // The layer is not moved to the visible origin, so its size includes that offset to reach the
    // far edges of the visible area.
    if (!initWithColor(kShade, origin.x + visible.width, origin.y + visible.height)) {
        return false;
    }
    // Must be set before the countdown label is made, as shownSeconds() reads it for the first
    // text.
    remaining_ = seconds;
    const engine::Vec2 centre = origin + engine::Vec2(visible.width, visible.height) * 0.5f;
    // Spaced by the visible height, so a wide window (which shows less of the design
    // height) keeps the lines apart and clear of Skip.
    const float h = visible.height;
    addText(this, "Rewarded video", 56.0f, centre + engine::Vec2(0.0f, 0.25f * h));
    countdown_ = addText(this, std::to_string(shownSeconds()), 160.0f, centre);
    addText(this, "your 5 more moves wait on the board", 32.0f,
            centre - engine::Vec2(0.0f, 0.2f * h));

    // The Skip button: a light box with its word, near the bottom right corner.
    const engine::Vec2 skipCentre =
        origin + engine::Vec2(visible.width - kSkipSize.width * 0.5f - 40.0f,
                              0.08f * h + kSkipSize.height * 0.5f);
    // Worked example: with origin (0, 0) and a visible area of 1000 by 1000 the centre is (860,
    // 125), so the box runs from (760, 80) to (960, 170). The drawn box and the touch test both
    // use this rectangle, which keeps them in step.
    skipBox_ = engine::Rect(skipCentre - engine::Vec2(kSkipSize.width, kSkipSize.height) * 0.5f,
                            kSkipSize);
    if (engine::LayerColor* box =
            engine::LayerColor::create(kSkipColour, kSkipSize.width, kSkipSize.height)) {
        box->setName("skipvideo");
        box->setPosition(skipBox_.origin);
        addChild(box, 1);
        if (engine::Label* word = engine::Label::createWithTTF("Skip", kFont, 40.0f)) {
            word->setTextColor(engine::Color4B{40, 40, 40, 255});
            word->setPosition({kSkipSize.width * 0.5f, kSkipSize.height * 0.5f});
            box->addChild(word);
        }
    }

    // Every touch stops here while the video is up; one that ends on Skip ends it.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // A touch is claimed, and so swallowed, only if this returns true; it does so wherever the
    // touch starts.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (skipBox_.containsPoint(touch->getLocation())) {
            skip();
        }
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    // An interval of 0 runs tick once a frame, so the countdown follows the real frame times.
    schedule([this](float dt) { tick(dt); }, 0.0f, "countdown");
    return true;
}

int RewardVideoOverlay::shownSeconds() const {
    // Rounds up, so 4.2 s left shows 5. The small allowance absorbs float error: 4.00005 shows 4,
    // not 5.
    return int(std::ceil(remaining_ - 1e-4f));
}

engine::Rect RewardVideoOverlay::skipBox() const {
    return skipBox_;
}

// Removal can end the overlay's life, so the timer is stopped first, and callers must not touch
// members afterwards.
void RewardVideoOverlay::skip() {
    unschedule("countdown");
    removeFromParent();
}

void RewardVideoOverlay::tick(float dt) {
    remaining_ -= dt;
    // The same allowance as in shownSeconds(), so tick ends the overlay instead of ever writing 0.
    if (remaining_ <= 1e-4f) {
        skip();
        return;
    }
    if (countdown_ != nullptr) {
        countdown_->setString(std::to_string(shownSeconds()));
    }
}

} // namespace desktop
