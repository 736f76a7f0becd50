// The F3 debug overlay: the renderer's counters of the last game frame (draw calls,
// quads, texture switches) and the frame rate, drawn over the finished frame in the
// top-left corner of the visible area.
#pragma once

#include "platform/base/ref.h"
#include "platform/engine/node.h"
#include "platform/render/renderer.h"

#include <string>

namespace engine {
class Label;
}

namespace desktop {

// A label in the overlays' font (the game's own, else a system one); nullptr when no
// font loads.
engine::Label* makeOverlayLabel(float fontSize);

// Draws an overlay's nodes over the finished frame, in a begin/end frame pair of its own
// (no clear), in the game's design coordinates.
void drawOverlay(engine::Renderer& renderer, engine::Node* root);

// "draws 12  quads 340  textures 5  60 fps"
std::string statsLine(const engine::RenderStats& stats, double framesPerSecond);

class StatsOverlay {
public:
    StatsOverlay();
    ~StatsOverlay();
    void toggle() { shown_ = !shown_; }
    bool isShown() const { return shown_; }
    // Draws the line through `renderer` inside its own begin/end frame pair; the caller
    // keeps the frame's colours (no clear).
    void draw(engine::Renderer& renderer, const engine::RenderStats& stats, double framesPerSecond);

private:
    bool shown_ = false;
    engine::RefPtr<engine::Node> root_;
    engine::Node* panel_ = nullptr;
    engine::Label* label_ = nullptr; // nullptr when no font loads: bars are drawn instead
    engine::Node* bars_ = nullptr;
};

} // namespace desktop
