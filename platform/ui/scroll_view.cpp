// ScrollView: the inner container is a child node moved inside [view - inner, 0] on
// each scrolling axis; the view clips its children to its rectangle.
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Inertia: the velocity kept after one second, and the speed (points/s) below which
// the view stops.
constexpr float kInertiaKeptPerSecond = 0.01f;
constexpr float kStopSpeed = 10.0f;
// How quickly the drag velocity follows the finger (weight of the newest frame).
constexpr float kVelocitySmoothing = 0.5f;

} // namespace

ScrollView* ScrollView::create() {
    return makeAutoreleased<ScrollView>();
}

// Touch has to be switched on here because a widget starts with it off and would claim no drag.
// The inner container is added as a direct child of the view; content put in with addToContainer
// then moves along with it.
bool ScrollView::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    inner_ = Node::create();
    addChild(inner_);
    return true;
}

// Can run before init has made the inner container, hence the null check. Otherwise the inner size
// is fitted to the new view again, which also sends the scroll position back to the top-left
// corner.
void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (inner_) {
        setInnerContainerSize(inner_->getContentSize());
    }
}

// The inner container is never made smaller than the view on either axis, so the range of
// positions is never inverted. With y pointing up, a 200-high view on a 500-high container starts
// at y = 200 - 500 = -300, which shows the top.
void ScrollView::setInnerContainerSize(const Size& s) {
    const Size& view = getContentSize();
    const Size inner(std::max(s.width, view.width), std::max(s.height, view.height));
    inner_->setContentSize(inner);
    // A new container shows its top-left corner.
    setContainerPosition(Vec2(0, view.height - inner.height));
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::addToContainer(Node* child, int z) {
    inner_->addChild(child, z);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

// Keeps the lower-left corner within [view - inner, 0] on each axis. For a 200-high view and a
// 500-high container, y = -350 becomes -300 and y = 20 becomes 0. The std::min holds the lower
// bound at or below 0, which std::clamp requires.
Vec2 ScrollView::clampPosition(const Vec2& p) const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    return Vec2(std::clamp(p.x, std::min(0.0f, view.width - inner.width), 0.0f),
                std::clamp(p.y, std::min(0.0f, view.height - inner.height), 0.0f));
}

void ScrollView::setContainerPosition(const Vec2& p) {
    // The container is placed by its lower-left corner whatever its anchor.
    const Vec2 anchor = inner_->getAnchorPointInPoints();
    // Takes a lower-left corner and adds the anchor offset, so code that starts from
    // getInnerContainerPosition() must subtract that offset first, as the scroll and drag methods
    // do.
    inner_->setPosition(clampPosition(p) + anchor);
}

// Drops leftover inertia and clamps the target before the run begins, so the easing slows towards
// a place that can be reached. A duration of zero or less moves at once, without waiting for
// update, and keeps update from dividing by a zero autoTime_.
void ScrollView::startAutoScroll(const Vec2& to, float seconds, bool attenuated) {
    velocity_ = Vec2();
    const Vec2 target = clampPosition(to);
    if (seconds <= 0) {
        autoScrolling_ = false;
        setContainerPosition(target);
        return;
    }
    autoFrom_ = getInnerContainerPosition() - inner_->getAnchorPointInPoints();
    autoTo_ = target;
    autoTime_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    autoScrolling_ = true;
}

// With y pointing up, y = 0 lines up the lower edges of container and view. The current x is kept,
// so only one axis moves.
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    const Vec2 p = getInnerContainerPosition() - inner_->getAnchorPointInPoints();
    startAutoScroll(Vec2(p.x, 0), seconds, attenuated);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    const Vec2 p = getInnerContainerPosition() - inner_->getAnchorPointInPoints();
    startAutoScroll(Vec2(p.x, getContentSize().height - inner_->getContentSize().height), seconds,
                    attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    const Vec2 p = getInnerContainerPosition() - inner_->getAnchorPointInPoints();
    startAutoScroll(Vec2(0, p.y), seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
    const Vec2 p = getInnerContainerPosition() - inner_->getAnchorPointInPoints();
    startAutoScroll(Vec2(getContentSize().width - inner_->getContentSize().width, p.y), seconds,
                    attenuated);
}

// Zero seconds takes the immediate branch of startAutoScroll, so the new position can be read as
// soon as this returns.
void ScrollView::jumpToBottom() {
    scrollToBottom(0, false);
}

void ScrollView::jumpToTop() {
    scrollToTop(0, false);
}

// Also true while a finger merely rests on the view, since dragging_ is set from the start of the
// touch.
bool ScrollView::isScrolling() const {
    return autoScrolling_ || dragging_ || velocity_.length() > 0;
}

// Timed scrolls and inertia advance only in update, so it has to be scheduled on entering.
void ScrollView::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

// Runs one mode per frame: a timed scroll comes first, then a drag being measured, then inertia.
void ScrollView::update(float dt) {
    if (autoScrolling_) {
        autoElapsed_ += dt;
        // Frame times add up with rounding error: a hair short of the end is the end.
        const float t = autoElapsed_ >= autoTime_ - 1e-4f ? 1.0f : autoElapsed_ / autoTime_;
        // The attenuated curve is a cubic ease-out: halfway through the time, 1 - 0.5 * 0.5 * 0.5
        // = 0.875 of the distance is already covered.
        const float eased = autoAttenuated_ ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
        setContainerPosition(autoFrom_ + (autoTo_ - autoFrom_) * eased);
        if (t >= 1.0f) {
            autoScrolling_ = false;
        }
        return;
    }
    if (dragging_) {
        if (dt > 0) {
            // The container has already been moved by dragBy; this only measures speed. 8 points
            // in 0.016 s is 500 points/s, which lifts a velocity of 0 to 250. A finger held still
            // halves the velocity each frame, so pausing before letting go leaves little or no
            // fling.
            const Vec2 now = dragAccum_ / dt;
            velocity_ = velocity_ * (1 - kVelocitySmoothing) + now * kVelocitySmoothing;
        }
        dragAccum_ = Vec2();
        return;
    }
    if (velocity_.length() > 0 && dt > 0) {
        const Vec2 before = getInnerContainerPosition() - inner_->getAnchorPointInPoints();
        const Vec2 wanted = before + velocity_ * dt;
        setContainerPosition(wanted);
        // The position is read back because setContainerPosition may have clamped it; a difference
        // from the wanted value means that a bound was met.
        const Vec2 after = getInnerContainerPosition() - inner_->getAnchorPointInPoints();
        // Hitting a bound stops that axis.
        if (after.x != wanted.x) {
            velocity_.x = 0;
        }
        if (after.y != wanted.y) {
            velocity_.y = 0;
        }
        // Raising to the power dt makes the slowdown independent of the frame rate: two steps of
        // 0.5 s keep 0.1 each, together the same 0.01 as one step of 1 s.
        velocity_ = velocity_ * std::pow(kInertiaKeptPerSecond, dt);
        // Decay alone would only creep towards zero and keep isScrolling() true. A fling at 1000
        // points/s is down to about 10 after one second.
        if (velocity_.length() < kStopSpeed) {
            velocity_ = Vec2();
        }
    }
}

// Removes movement along axes the view does not scroll. Direction::None gives a zero vector, so a
// drag then moves nothing.
Vec2 ScrollView::restrict(const Vec2& d) const {
    switch (direction_) {
    case Direction::Vertical:
        return Vec2(0, d.y);
    case Direction::Horizontal:
        return Vec2(d.x, 0);
    case Direction::Both:
        return d;
    case Direction::None:
        break;
    }
    return Vec2();
}

// Touching the view halts a timed scroll or a fling, and clears old movement so it cannot count
// towards the new drag's velocity.
void ScrollView::beginDrag() {
    autoScrolling_ = false;
    velocity_ = Vec2();
    dragAccum_ = Vec2();
    dragging_ = true;
}

void ScrollView::dragBy(const Vec2& delta) {
    const Vec2 d = restrict(delta);
    const Vec2 p = getInnerContainerPosition() - inner_->getAnchorPointInPoints();
    setContainerPosition(p + d);
    dragAccum_ += d;
}

// The velocity is left in place when inertia is on; the next update finds no drag and lets the
// content coast on.
void ScrollView::endDrag() {
    dragging_ = false;
    dragAccum_ = Vec2();
    if (!inertia_) {
        velocity_ = Vec2();
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch already followed through a child is refused, or its movement could be applied twice,
    // here and through childTouchMoved.
    if (isChildsTouch(*touch)) {
        return false;
    }
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    beginDrag();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    dragBy(touch->getDelta());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    endDrag();
}

// The drag state starts with the press on the child, before any takeover, so a moving view stops
// under the finger.
void ScrollView::childTouchBegan() {
    beginDrag();
}

// Only movement along the scrolling axis counts: in a vertical view, sliding sideways across a
// button does not take its press away.
bool ScrollView::pastTakeOver(const Touch& touch) const {
    return restrict(touch.getLocation() - touch.getStartLocation()).length() > kTakeOverDistance;
}

// Covers the path up to the previous location and leaves out the newest step. With a start at 100,
// a previous location at 106 and the finger now at 112, it moves the content by 6.
void ScrollView::takeOver(const Touch& touch) {
    // The movement so far counts, so the content does not jump.
    dragBy(touch.getPreviousLocation() - touch.getStartLocation());
}

void ScrollView::childTouchMoved(const Touch& touch) {
    dragBy(touch.getDelta());
}

void ScrollView::childTouchEnded(bool takenOver) {
    if (!takenOver) {
        velocity_ = Vec2(); // a tap on a button does not fling the view
    }
    endDrag();
}

} // namespace engine::ui
