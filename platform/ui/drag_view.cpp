/*
 * Tracks a touch claimed by a child widget and decides when the view takes it from that child. The
 * touch's id is remembered at the start, and moves are ignored until pastTakeOver agrees; then the
 * child's press is cancelled once and later moves go to childTouchMoved. Derived views supply the
 * threshold and the movement through the virtual hooks. Drawing is clipped separately, in visit.
 */
#include "platform/ui/drag_view.h"

#include "platform/render/renderer.h"

namespace engine::ui {

void DragView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!touchEnabled_ || !enabled_) {
        return;
    }
    switch (type) {
    case TouchEventType::Began:
        childDrag_ = true;
        childTouchId_ = touch->getId();
        takenOver_ = false;
        childTouchBegan();
        break;
    case TouchEventType::Moved:
        if (!isChildsTouch(*touch)) {
            return;
        }
        if (!takenOver_) {
            if (!pastTakeOver(*touch)) {
                return;
            }
            takenOver_ = true;
            sender->cancelPress();
            takeOver(*touch);
        }
        // The move that triggers the takeover is also passed on, so the view catches up with the
        // finger at once.
        childTouchMoved(*touch);
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled: {
        if (!isChildsTouch(*touch)) {
            return;
        }
        childDrag_ = false;
        childTouchId_ = -1;
        // Copied first because the state is cleared before the hook runs.
        const bool takenOver = takenOver_;
        takenOver_ = false;
        childTouchEnded(takenOver);
        break;
    }
    }
}

void DragView::visit(Renderer& renderer, const DrawContext& parent) {
    if (!isVisible()) {
        return;
    }
    // The push and pop must stay paired around the whole visit, so that the clip covers the
    // children and does not leak to later nodes.
    renderer.pushScissor(worldRect(parent.world.concat(getNodeToParentTransform())));
    Widget::visit(renderer, parent);
    renderer.popScissor();
}

} // namespace engine::ui
