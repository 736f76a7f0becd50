/*
 * Shows the renderer's counters in a small panel drawn after the game's frame. The constructor
 * builds one node tree: a translucent panel with either a text label or three bars, depending on
 * whether a font loads. Each draw while shown refills those same nodes, fits the panel to them and
 * hands the root to drawOverlay, which renders the tree without adding it to a scene. The root
 * holds the tree; the other node members are plain pointers into it.
 */
#include "platform/host/desktop/stats_overlay.h"

#include "platform/assets/file_utils.h"
#include "platform/engine/director.h"
#include "platform/nodes/label.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace desktop {

namespace {

constexpr float kFontSize = 22.0f;
constexpr float kPadding = 8.0f;
constexpr float kBarHeight = 10.0f;
// Any one of these gives the overlay its text; the system font is the last resort.
constexpr std::array<const char*, 3> kFonts = {
    "fonts/overlay.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

} // namespace

engine::Label* makeOverlayLabel(float fontSize) {
    for (const char* font : kFonts) {
        if (!engine::FileUtils::getInstance()->isFileExist(font)) {
            continue;
        }
        // A file that exists but does not load as a font passes the turn to the next candidate.
        if (engine::Label* label = engine::Label::createWithTTF(" ", font, fontSize)) {
            return label;
        }
    }
    return nullptr;
}

void drawOverlay(engine::Renderer& renderer, engine::Node* root) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getDesignResolutionSize();
    engine::View* view = director->getOpenGLView();
    // With no view, the design size stands in for the frame size.
    const engine::Size frame = view != nullptr ? view->getFrameSize() : design;
    renderer.beginFrame(frame, director->getViewportInPixels(),
                        engine::Rect(engine::Vec2(), design));
    root->visit(renderer, engine::DrawContext{});
    renderer.endFrame();
}

// A rate that is infinite or not a number prints as 0. The text is cut at 127 characters, which
// only a huge finite rate could reach.
std::string statsLine(const engine::RenderStats& stats, double framesPerSecond) {
    char line[128];
    std::snprintf(line, sizeof line, "draws %zu  quads %zu  textures %zu  %.0f fps",
                  stats.drawCalls, stats.quads, stats.textureSwitches,
                  std::isfinite(framesPerSecond) ? framesPerSecond : 0.0);
    return line;
}

StatsOverlay::StatsOverlay() : root_(engine::Node::create()) {
    panel_ = engine::LayerColor::create(engine::Color4B{0, 0, 0, 170}, 10, 10);
    root_->addChild(panel_);
    label_ = makeOverlayLabel(kFontSize);
    if (label_ != nullptr) {
        // This anchor makes the label's position its top-left corner, so text of any length grows
        // right and down from the point draw sets.
        label_->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        label_->setTextColor(engine::Color4B{255, 255, 120, 255});
        root_->addChild(label_);
    } else {
        // The bars are told apart only by their order here, which must match the order of the
        // values in draw.
        bars_ = engine::Node::create();
        for (int i = 0; i < 3; ++i) {
            bars_->addChild(
                engine::LayerColor::create(engine::Color4B{255, 220, 60, 255}, 1, kBarHeight));
        }
        root_->addChild(bars_);
    }
}

StatsOverlay::~StatsOverlay() = default;

void StatsOverlay::draw(engine::Renderer& renderer, const engine::RenderStats& stats,
                        double framesPerSecond) {
    if (!shown_) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The y axis points up, so the top edge is the origin plus the height, and moving down the
    // panel means subtracting.
    const engine::Vec2 topLeft(origin.x + kPadding, origin.y + visible.height - kPadding);

    engine::Size box;
    if (label_ != nullptr) {
        label_->setString(statsLine(stats, framesPerSecond));
        label_->setPosition(engine::Vec2(topLeft.x + kPadding, topLeft.y - kPadding));
        box = label_->getContentSize();
    } else {
        // One bar per counter, a point per unit, draw calls first.
        const std::array<std::size_t, 3> values{stats.drawCalls, stats.quads / 10,
                                                stats.textureSwitches};
        float width = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            engine::Node* bar = bars_->getChildren()[i];
            // The extra point keeps a counter of zero visible, and the cap stops a bar at 600. For
            // example, 12 draw calls give 49 and 340 quads, divided by ten to 34, give 137.
            const float w = std::min(600.0f, float(values[i]) * 4.0f + 1.0f);
            bar->setContentSize(engine::Size(w, kBarHeight));
            // Each bar has a slot of 14: the lower edges lie 14, 28 and 42 under the padded top,
            // which is why the box below is 42 high.
            bar->setPosition(engine::Vec2(topLeft.x + kPadding,
                                          topLeft.y - kPadding - float(i + 1) * (kBarHeight + 4)));
            width = std::max(width, w);
        }
        box = engine::Size(width, 3 * (kBarHeight + 4));
    }
    // The panel is fitted last because its size comes from the content just updated. It is lowered
    // by its full height so that its upper edge stays at the top-left point.
    panel_->setContentSize(engine::Size(box.width + 2 * kPadding, box.height + 2 * kPadding));
    panel_->setPosition(engine::Vec2(topLeft.x, topLeft.y - box.height - 2 * kPadding));

    drawOverlay(renderer, root_.get());
}

} // namespace desktop
