// A clipped view onto a larger inner container, scrolled by dragging (with optional
// inertia, always inside the bounds) or by "scroll to" calls that run over a time,
// evenly or decelerating. A drag that starts on a button inside the view scrolls once
// it has moved past a few points, and the button's press is cancelled.
#pragma once

#include "platform/ui/drag_view.h"

namespace engine::ui {

class ScrollView : public DragView {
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
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setContentSize(const Size& size) override;
    // The inner container's position (bottom-left, in view coordinates).
    Vec2 getInnerContainerPosition() const;

    void update(float dt) override;
    void onEnter() override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void setContainerPosition(const Vec2& p);
    Vec2 clampPosition(const Vec2& p) const;
    void startAutoScroll(const Vec2& to, float seconds, bool attenuated);
    void childTouchBegan() override;
    bool pastTakeOver(const Touch& touch) const override;
    void takeOver(const Touch& touch) override;
    void childTouchMoved(const Touch& touch) override;
    void childTouchEnded(bool takenOver) override;
    // Drag handling shared by the view's own touches and those taken from children.
    void beginDrag();
    void dragBy(const Vec2& delta);
    void endDrag();
    Vec2 restrict(const Vec2& delta) const;

    Node* inner_ = nullptr; // a child of the view
    Direction direction_ = Direction::Vertical;
    bool dragging_ = false;
    Vec2 velocity_;
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0.0f, autoElapsed_ = 0.0f;
    bool autoAttenuated_ = false;
    bool inertia_ = true;
    Vec2 dragAccum_; // movement since the last update, for the drag velocity
};

} // namespace engine::ui
