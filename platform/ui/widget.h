// Base of the touchable UI widgets: a node with its own touch listener (claiming
// touches inside its bounds, swallowing or not), enabled and touch-enabled switches,
// and a click call-back fired when a touch that began inside ends inside.
#pragma once

#include "platform/engine/events.h"
#include "platform/engine/node.h"

#include <functional>

namespace engine::ui {

class Widget : public Node {
public:
    enum class TextureResType { Local, Plist }; // image file or sprite frame
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType)>;

    bool init() override;
    ~Widget() override;

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget claims no touch; pictures follow through onPressStateChanged.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    bool isHighlighted() const { return highlighted_; }
    void addClickEventListener(ClickCallback cb) { onClick_ = std::move(cb); }
    void addTouchEventListener(TouchCallback cb) { onTouch_ = std::move(cb); }

    void onEnter() override;
    void onExit() override;

    // A scrolling parent that takes over a drag calls this: the press ends without a
    // click.
    void cancelPress();

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onPressStateChanged() {}
    // Whether a touch at this world point hits the widget (also outside clipping parents).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Scrolling containers clip their children to their own rectangle.
    virtual bool clipsChildren() const { return false; }
    // A touch claimed by a widget inside this one; scrolling containers watch it so a
    // drag that starts on a button still scrolls.
    virtual void interceptTouchEvent(TouchEventType, Widget* /*sender*/, Touch*) {}
    // Visible all the way up and in the running scene.
    bool isShownAndRunning() const;
    // The widget's rectangle (0, 0, content size) in world coordinates, as the
    // axis-aligned box around it: what a scrolling container clips to.
    Rect worldRect(const AffineTransform& world) const;
    // Touch id a child widget has reported as its own this touch (-1 = none), so a
    // scrolling container does not claim the same touch a second time.
    int childTouchId_ = -1;

    EventListenerTouchOneByOne* listener_ = nullptr; // retained
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool swallow_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
    ClickCallback onClick_;
    TouchCallback onTouch_;

private:
    void propagateTouch(TouchEventType type, Touch* touch);
};

} // namespace engine::ui
