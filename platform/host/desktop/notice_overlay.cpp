/*
 * Shows a line of text on a dark red band along the top of the visible area until its time runs
 * out. The nodes are built once in the constructor, while draw() starts the clock, ends the notice
 * and lays everything out again on each call, so a resized window is followed.
 */
#include "platform/host/desktop/notice_overlay.h"

#include "platform/engine/director.h"
#include "platform/host/desktop/stats_overlay.h"
#include "platform/nodes/label.h"

namespace desktop {

namespace {

constexpr float kFontSize = 24.0f;
constexpr float kPadding = 10.0f;

} // namespace

NoticeOverlay::NoticeOverlay(const std::string& text, double seconds)
    : seconds_(seconds), root_(engine::Node::create()) {
    // The 10 by 10 size is only a start; draw() sets the real one before the band is shown.
    panel_ = engine::LayerColor::create(engine::Color4B{120, 0, 0, 200}, 10, 10);
    root_->addChild(panel_);
    label_ = makeOverlayLabel(kFontSize);
    if (label_ != nullptr) {
        label_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        label_->setTextColor(engine::Color4B{255, 255, 255, 255});
        label_->setString(text);
        root_->addChild(label_);
    }
}

NoticeOverlay::~NoticeOverlay() = default;

void NoticeOverlay::draw(engine::Renderer& renderer, double gameTime) {
    if (!shown_) {
        return;
    }
    // A negative time means not drawn yet, so the seconds count from the first draw, not from
    // construction.
    if (shownSince_ < 0.0) {
        shownSince_ = gameTime;
    }
    if (gameTime - shownSince_ > seconds_) {
        shown_ = false;
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const float top = origin.y + visible.height - kPadding;
    float textHeight = kFontSize;
    if (label_ != nullptr) {
        // A narrow window shrinks the line rather than cutting it.
        const float room = visible.width - 4 * kPadding;
        const float width = label_->getContentSize().width;
        const float scale = width > room ? room / width : 1.0f;
        label_->setScale(scale);
        textHeight = label_->getContentSize().height * scale;
        label_->setPosition(engine::Vec2(origin.x + visible.width / 2, top - kPadding));
    }
    panel_->setContentSize(engine::Size(visible.width - 2 * kPadding, textHeight + 2 * kPadding));
    panel_->setPosition(engine::Vec2(origin.x + kPadding, top - textHeight - 2 * kPadding));

    drawOverlay(renderer, root_.get());
}

} // namespace desktop
