// What the desktop shows for a rewarded video: a shade over the running scene with one
// of the game's panels (a title, a few seconds' countdown in the score font) and a
// Skip button in the game's button art. It takes
// every touch while it is up and removes itself when the countdown ends or Skip is
// tapped. The game has granted its reward already; the overlay only stands in for
// the phone's video.
#pragma once

#include "platform/base/types.h"
#include "platform/engine/node.h"

namespace engine {
class Label;
} // namespace engine

namespace desktop {

class RewardVideoOverlay : public engine::LayerColor {
public:
    static constexpr float kSeconds = 5.0f;
    // Above everything the game puts in a scene.
    static constexpr int kZ = 100000;

    // Puts a new overlay on the running scene; nullptr when no scene runs.
    static RewardVideoOverlay* showOnRunningScene(float seconds = kSeconds);

    using engine::LayerColor::init;
    bool init(float seconds);
    // Whole seconds still shown on the countdown.
    int shownSeconds() const;
    // The Skip button's box, in screen coordinates.
    engine::Rect skipBox() const;
    // Ends the video now.
    void skip();

private:
    void tick(float dt);

    float remaining_ = 0.0f;
    engine::Label* countdown_ = nullptr;
    engine::Rect skipBox_;
};

} // namespace desktop
