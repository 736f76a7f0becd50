/*
 * Gives each widget one touch listener, registered while the widget is in the scene, and turns its
 * events into highlight changes, touch call-backs and clicks. A touch is claimed only if the
 * widget is enabled, shown and hit; moves then update the highlight, and the end decides on the
 * click. Each phase is passed to the ancestor widgets before the widget's own touch call-back, so
 * a scrolling ancestor can call cancelPress() in between. pressCancelled_ carries that decision
 * until the touch ends.
 */
#include "platform/ui/widget.h"

#include "platform/engine/director.h"
#include "platform/nodes/clipping_node.h"

#include <algorithm>

namespace engine::ui {

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    listener_ = EventListenerTouchOneByOne::create();
    // This reference is held until the destructor releases it, so the listener outlives its
    // removal from the dispatcher and can be registered again on the next onEnter.
    listener_->retain();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

Widget::~Widget() {
    if (listener_) {
        // The director may already be gone when the last scene is torn down.
        if (Director* director = Director::peekInstance(); director && listener_->isRegistered()) {
            director->getEventDispatcher()->removeEventListener(listener_);
        }
        // The lambdas hold a plain this pointer. Clearing them matters if something else still
        // keeps the listener alive after this widget is gone.
        listener_->onTouchBegan = nullptr;
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
        listener_->release();
    }
}

// Looked at only when a touch begins; one already claimed carries on to its end.
void Widget::setTouchEnabled(bool on) {
    touchEnabled_ = on;
}

// Disabling during a press drops the highlight, and onTouchEnded checks enabled_ again, so
// releasing the finger while disabled gives no click. Setting the same value twice does not notify
// subclasses again.
void Widget::setEnabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    if (!on) {
        highlighted_ = false;
    }
    onPressStateChanged();
}

// May be called before init: the value is stored and handed to the listener once that is created.
void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) {
        listener_->setSwallowTouches(on);
    }
}

void Widget::onEnter() {
    Node::onEnter();
    if (listener_ && !listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener_, this);
    }
}

void Widget::onExit() {
    if (listener_ && listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    }
    // The listener is gone by now, so the highlight is dropped here; otherwise the widget could
    // come back still looking pressed.
    if (highlighted_) {
        highlighted_ = false;
        onPressStateChanged();
    }
    Node::onExit();
}

bool Widget::isShownAndRunning() const {
    if (!isRunning()) {
        return false;
    }
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// All four corners are needed because rotation or mirroring can make any of them the extreme one.
// A 100 x 50 widget turned a quarter counter-clockwise about its origin gives the box (-50, 0)
// with size 50 x 100.
Rect Widget::worldRect(const AffineTransform& world) const {
    const Size& s = getContentSize();
    const Vec2 corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}),
                             world.apply({0, s.height}), world.apply({s.width, s.height})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Tests in the widget's own coordinates, so rotation and scale are respected; points exactly on an
// edge count as inside. Every clipping ancestor must contain the point too, each checked in its
// own space.
bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) {
        return false;
    }
    // A part scrolled out of a clipping parent cannot be touched.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        if (const auto* w = dynamic_cast<const Widget*>(n); w && w->clipsChildren()) {
            const Vec2 p = w->convertToNodeSpace(worldPoint);
            const Size& ws = w->getContentSize();
            if (p.x < 0 || p.y < 0 || p.x > ws.width || p.y > ws.height) {
                return false;
            }
        } else if (const auto* clip = dynamic_cast<const ClippingNode*>(n)) {
            if (!clip->isPointVisible(worldPoint)) {
                return false;
            }
        }
    }
    return true;
}

void Widget::cancelPress() {
    // Set even when the finger is outside and nothing is highlighted, so sliding back in neither
    // highlights the widget again nor leads to a click.
    pressCancelled_ = true;
    if (highlighted_) {
        highlighted_ = false;
        onPressStateChanged();
    }
}

// Walks from the nearest ancestor to the root. Plain nodes in between are passed over without
// ending the walk, so nested scrolling containers each hear of the touch.
void Widget::propagateTouch(TouchEventType type, Touch* touch) {
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) {
            w->interceptTouchEvent(type, this, touch);
        }
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    pressCancelled_ = false;
    if (!touchEnabled_ || !enabled_ || !isShownAndRunning() || !hitTest(touch->getLocation())) {
        return false;
    }
    RefPtr<Widget> keepAlive(this); // a call-back may remove this widget
    // The highlight is set before the ancestors are told, so a cancelPress() from one of them can
    // still undo it.
    highlighted_ = true;
    onPressStateChanged();
    propagateTouch(TouchEventType::Began, touch);
    if (onTouch_) {
        onTouch_(this, TouchEventType::Began);
    }
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    // Ancestors go first: if one takes over the drag on this move, pressCancelled_ is already set
    // when the highlight is worked out below.
    propagateTouch(TouchEventType::Moved, touch);
    const bool inside = !pressCancelled_ && hitTest(touch->getLocation());
    if (inside != highlighted_) {
        highlighted_ = inside;
        onPressStateChanged();
    }
    if (onTouch_) {
        onTouch_(this, TouchEventType::Moved);
    }
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    propagateTouch(TouchEventType::Ended, touch);
    // Settled before the call-backs below, which could move or disable the widget. Lifting the
    // finger outside without a cancelled press still reports Ended, just without a click.
    const bool click = !pressCancelled_ && enabled_ && hitTest(touch->getLocation());
    const bool cancelled = pressCancelled_;
    pressCancelled_ = false;
    if (highlighted_) {
        highlighted_ = false;
        onPressStateChanged();
    }
    if (onTouch_) {
        onTouch_(this, cancelled ? TouchEventType::Canceled : TouchEventType::Ended);
    }
    if (click && onClick_) {
        onClick_(this);
    }
}

// Never fires a click, wherever the finger is; the touch call-back gets Canceled so that it can
// undo what it did on Began.
void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    propagateTouch(TouchEventType::Canceled, touch);
    pressCancelled_ = false;
    if (highlighted_) {
        highlighted_ = false;
        onPressStateChanged();
    }
    if (onTouch_) {
        onTouch_(this, TouchEventType::Canceled);
    }
}

} // namespace engine::ui
