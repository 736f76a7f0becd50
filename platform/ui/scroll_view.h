// A clipped view onto a larger inner container, scrolled by dragging (with inertia
// and bounds) or by "scroll to" calls that run over a time with deceleration.
#pragma once

#include "platform/ui/widget.h"

namespace engine::ui {

class ScrollView : public Widget {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    static ScrollView* create();
    bool init() override;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // The view's own size is its content size; the inner container may be larger.
    void setInnerContainerSize(const Size& s);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    // Children added to a scroll view go into the inner container.
    void addToContainer(Node* child, int z = 0);

    void scrollToBottom(float seconds, bool attenuated);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void jumpToBottom();
    void jumpToTop();
    bool isScrolling() const;
    // The inner container's position (bottom-left, in view coordinates).
    Vec2 getInnerContainerPosition() const;

    void update(float dt) override;
    void onEnter() override;
    void visit(Renderer& renderer, const DrawContext& parent) override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void setContainerPosition(const Vec2& p);
    Vec2 clampPosition(const Vec2& p) const;
    void startAutoScroll(const Vec2& to, float seconds, bool attenuated);

    Node* inner_ = nullptr;  // a child of the view
    Direction direction_ = Direction::Vertical;
    bool dragging_ = false;
    Vec2 velocity_;
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0.0f, autoElapsed_ = 0.0f;
    bool autoAttenuated_ = false;
};

} // namespace engine::ui
