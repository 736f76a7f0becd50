// Base of the views that move their children by dragging (scroll view, page view): they
// clip their children to their own rectangle, and take over a touch that began on a
// child widget (a button) once it has moved far enough, cancelling that press.
#pragma once

#include "platform/ui/widget.h"

namespace engine::ui {

class DragView : public Widget {
public:
    // Distance a drag begun on a child widget must move before the view takes it over.
    static constexpr float kTakeOverDistance = 10.0f;

    void visit(Renderer& renderer, const DrawContext& parent) override;

protected:
    bool clipsChildren() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    // The touch in flight was claimed by a child widget: its reports drive the view.
    bool isChildsTouch(const Touch& touch) const {
        return childDrag_ && touch.getId() == childTouchId_;
    }

    // A child widget claimed a touch.
    virtual void childTouchBegan() {}
    // Whether the child's touch has moved far enough (in the view's own direction).
    virtual bool pastTakeOver(const Touch& touch) const = 0;
    // The view takes the touch over; the movement so far counts.
    virtual void takeOver(const Touch& touch) = 0;
    // A taken-over touch moved.
    virtual void childTouchMoved(const Touch& touch) = 0;
    // The child's touch ended or was cancelled; `takenOver` says whether the view had it.
    virtual void childTouchEnded(bool takenOver) = 0;

private:
    bool childDrag_ = false; // the touch in flight belongs to a child widget
    bool takenOver_ = false; // ... and the view has taken it over
};

} // namespace engine::ui
