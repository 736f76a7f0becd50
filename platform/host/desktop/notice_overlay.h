// A short notice for the player over the top of the game for a few seconds, such as
// "Not saving: the save cannot be read": drawn over the finished frame like the F3 overlay,
// so no scene of the game has to know about it.
#pragma once

#include "platform/base/ref.h"
#include "platform/engine/node.h"
#include "platform/render/renderer.h"

#include <string>

namespace engine {
class Label;
}

namespace desktop {

class NoticeOverlay {
public:
    // Shows `text` for `seconds` of game time from the first frame it is drawn on.
    NoticeOverlay(const std::string& text, double seconds);
    ~NoticeOverlay();
    bool isShown() const { return shown_; }
    // Draws inside its own begin/end frame pair over the frame's colours (no clear);
    // `gameTime` is the director's total time.
    void draw(engine::Renderer& renderer, double gameTime);

private:
    double seconds_;
    double shownSince_ = -1.0;
    bool shown_ = true;
    engine::RefPtr<engine::Node> root_;
    engine::Node* panel_ = nullptr;
    engine::Label* label_ = nullptr; // nullptr when no font loads: the band alone shows
};

} // namespace desktop
