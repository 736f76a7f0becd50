// The actions themselves: the base classes with their clock, the instant actions
// (call-backs, removal, show and hide) and the timed leaf actions (delay, move, jump,
// scale, rotate, fade, tint, the cardinal spline).
#include "platform/engine/actions.h"

#include "platform/base/log.h"
#include "platform/engine/action_support.h"
#include "platform/engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

using namespace action_support;

// --- base classes ----------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    // Turns elapsed time into changes on a node. An interval action's step() adds to its clock,
    // advanceTo() stores the clock and passes the share of the duration gone by, 0 to 1, to
    // update(), and the leaf maps that share to a position, scale, angle or opacity.
    // startWithTarget() must come before stepping, because it binds the node, rewinds the clock
    // and reads the values to start from. Instant actions use no clock and run update() once per
    // start. Clones and reverses are built from the stored parameters, not from the progress made.
    target_ = target;
    originalTarget_ = target;
}

// Leaves originalTarget_ alone, so the node the action was started on is still known afterwards. A
// later update finds target_ null and changes nothing.
void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

bool ActionInterval::initWithDuration(float d) {
    // Negated so that NaN is caught along with negative lengths, since NaN >= 0 is false. Zero is
    // a valid length; progress() then reports 1 from the first step.
    if (!(d >= 0.0f)) {
        logf("Action: duration %g is not a length of time; using 0", double(d));
        d = 0.0f;
    }
    duration_ = d;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    clock_ = 0.0;
    ++runs_;
}

// The clock is a double, so many small frame times add up with little rounding. It may run past
// the duration; progress() and clampedClock() do the limiting.
void ActionInterval::step(float dt) {
    advanceTo(clock_ + double(dt));
}

// Sets the clock instead of adding to it, so it can also move backwards. With a duration of 2,
// advanceTo(0.5) calls update(0.25).
void ActionInterval::advanceTo(double seconds) {
    clock_ = seconds;
    update(progress());
}

bool ActionInterval::isDone() const {
    return reached(clock_, duration_);
}

// The clock held between 0 and the duration, for use as a time where overshoot or a negative clock
// would be wrong.
double ActionInterval::clampedClock() const {
    if (reached(clock_, duration_)) {
        return duration_;
    }
    return std::max(clock_, 0.0);
}

// A clock of 0.5 in a duration of 2 gives 0.25, and a negative clock gives 0. The zero duration is
// tested first to keep it out of the division. Returning exactly 1 at the end lets the last update
// land on the end value without rounding from the division.
float ActionInterval::progress() const {
    if (duration_ <= 0.0f || reached(clock_, duration_)) {
        return 1.0f;
    }
    return float(std::max(clock_, 0.0) / double(duration_));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Rearms the action: without this a second start would find it done and never call update().
    done_ = false;
}

void ActionInstant::step(float) {
    advanceTo(0.0);
}

void ActionInstant::advanceTo(double) {
    // Marked first: the call-back may restart or stop this very action.
    if (done_) {
        return;
    }
    done_ = true;
    update(1.0f);
}

// --- instant actions -------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
    return makeAutoreleased<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    if (fn_) {
        // The call-back may drop the last other reference to this action.
        RefPtr<CallFunc> keep(this);
        fn_();
    }
}

// The clone gets its own copy of the callable. Values captured by value are copied, while captured
// pointers still lead to the same objects.
CallFunc* CallFunc::clone() const {
    return copyTag(CallFunc::create(fn_), *this);
}
// A call has no opposite, so the reverse makes the same call.
CallFunc* CallFunc::reverse() const {
    return clone();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return makeAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

// With cleanup_ set, the removal also takes all of the node's actions out of the manager, this one
// among them, so no member is used after the call.
void RemoveSelf::update(float) {
    if (Node* target = target_) {
        target->removeFromParentAndCleanup(cleanup_);
    }
}

RemoveSelf* RemoveSelf::clone() const {
    return copyTag(RemoveSelf::create(cleanup_), *this);
}
RemoveSelf* RemoveSelf::reverse() const {
    return clone();
}

Show* Show::create() {
    return makeAutoreleased<Show>();
}

void Show::update(float) {
    if (target_) {
        target_->setVisible(true);
    }
}

Show* Show::clone() const {
    return copyTag(Show::create(), *this);
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}

void Hide::update(float) {
    if (target_) {
        target_->setVisible(false);
    }
}

Hide* Hide::clone() const {
    return copyTag(Hide::create(), *this);
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

// --- interval actions ------------------------------------------------------------------

DelayTime* DelayTime::create(float d) {
    return makeAutoreleased<DelayTime>(d);
}
// The delay is just the inherited clock running up to duration_; the node is left as it is.
void DelayTime::update(float) {}
DelayTime* DelayTime::clone() const {
    return copyTag(DelayTime::create(duration_), *this);
}
DelayTime* DelayTime::reverse() const {
    return clone();
}

// Moves keep track of where they last put the target, so that several moves running
// together (or a position set from outside) add up instead of overriding each other.

MoveBy* MoveBy::create(float d, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(d, delta);
}

bool MoveBy::init(float d, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(d);
}

// A null target starts from the origin; update() then returns early and never uses it.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
    if (!target_) {
        return;
    }
    // Folds any move made by others since the last update into the start. Say start is (0,0) and
    // delta (100,0): at t 0.5 the node is put at (50,0), something else lifts it to (50,20), and
    // start becomes (0,20), so the move ends at (100,20).
    start_ += target_->getPosition() - previous_;
    const Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

MoveBy* MoveBy::clone() const {
    return copyTag(MoveBy::create(duration_, delta_), *this);
}
MoveBy* MoveBy::reverse() const {
    return copyTag(MoveBy::create(duration_, -delta_), *this);
}

MoveTo* MoveTo::create(float d, const Vec2& position) {
    return makeAutoreleased<MoveTo>(d, position);
}

bool MoveTo::init(float d, const Vec2& position) {
    end_ = position;
    return initWithDuration(d);
}

// The base call must come first because it sets start_. The way to go is fixed here, so from
// (10,0) to (50,0) delta is (40,0), and a shift made by others during the run shifts the end point
// as well.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

MoveTo* MoveTo::clone() const {
    return copyTag(MoveTo::create(duration_, end_), *this);
}

JumpBy* JumpBy::create(float d, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(d, delta, height, jumps);
}

bool JumpBy::init(float d, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // With no jumps the phase stays 0, so the lift is 0 and the action becomes a straight move.
    jumps_ = std::max(jumps, 0);
    return initWithDuration(d);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target ? target->getPosition() : Vec2();
}

void JumpBy::update(float t) {
    if (!target_) {
        return;
    }
    // Each jump is a parabola over its share of the time, peaking at `height_`.
    const float phase = std::fmod(t * float(jumps_), 1.0f);
    // phase * (1 - phase) is at most 0.25, at phase 0.5, hence the factor 4. With 2 jumps and a
    // height of 30, t 0.25 gives phase 0.5 and a lift of 30; t 1 gives phase 0, so the last jump
    // ends without lift.
    const float lift = height_ * 4.0f * phase * (1.0f - phase);
    start_ += target_->getPosition() - previous_;
    const Vec2 p = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(p);
    // Kept with the lift included; otherwise the next update would take the lift for a move made
    // by others and add it to the start.
    previous_ = p;
}

JumpBy* JumpBy::clone() const {
    return copyTag(JumpBy::create(duration_, delta_, height_, jumps_), *this);
}
// Only the way is turned round. The height keeps its sign, so the jumps still go up.
JumpBy* JumpBy::reverse() const {
    return copyTag(JumpBy::create(duration_, -delta_, height_, jumps_), *this);
}

JumpTo* JumpTo::create(float d, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(d, position, height, jumps);
}

bool JumpTo::init(float d, const Vec2& position, float height, int jumps) {
    end_ = position;
    // The distance is unknown until there is a node to measure from; startWithTarget() replaces
    // this zero.
    return JumpBy::init(d, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

JumpTo* JumpTo::clone() const {
    return copyTag(JumpTo::create(duration_, end_, height_, jumps_), *this);
}

ScaleTo* ScaleTo::create(float d, float s) {
    return makeAutoreleased<ScaleTo>(d, s, s);
}
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    return makeAutoreleased<ScaleTo>(d, sx, sy);
}

bool ScaleTo::init(float d, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(d);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target ? target->getScaleX() : 1.0f;
    startY_ = target ? target->getScaleY() : 1.0f;
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

// Sets the scale outright from the start values, so a scale set by others during the run is
// overwritten at the next update, unlike with the moves.
void ScaleTo::update(float t) {
    if (target_) {
        target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
    }
}

ScaleTo* ScaleTo::clone() const {
    return copyTag(ScaleTo::create(duration_, endX_, endY_), *this);
}

// A ScaleBy keeps its factors in endX_/endY_.
ScaleBy* ScaleBy::create(float d, float s) {
    return makeAutoreleased<ScaleBy>(d, s, s);
}
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    return makeAutoreleased<ScaleBy>(d, sx, sy);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Turns the factor into a difference that the inherited update() can use: a start of 2 and a
    // factor of 3 give 4, ending at 6. The factor itself stays in endX_, so a restart or a clone
    // multiplies afresh.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const {
    return copyTag(ScaleBy::create(duration_, endX_, endY_), *this);
}

// The reverse uses the inverse factors, 4 becoming 0.25. A zero on either axis gives null, which
// the caller must be ready for.
ScaleBy* ScaleBy::reverse() const {
    if (endX_ == 0.0f || endY_ == 0.0f) {
        return nullptr; // a scale to nothing cannot be undone
    }
    return copyTag(ScaleBy::create(duration_, 1.0f / endX_, 1.0f / endY_), *this);
}

RotateTo* RotateTo::create(float d, float degrees) {
    return makeAutoreleased<RotateTo>(d, degrees);
}

bool RotateTo::init(float d, float degrees) {
    target_deg_ = degrees;
    return initWithDuration(d);
}

// From 350 to 10 degrees the difference of -340 becomes 20, so the node turns on to 370. The angle
// is not wrapped back into one circle.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getRotation() : 0.0f;
    // The shorter way round: a turn of at most half a circle either way.
    delta_ = std::remainder(target_deg_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    if (target_) {
        target_->setRotation(start_ + delta_ * t);
    }
}

RotateTo* RotateTo::clone() const {
    return copyTag(RotateTo::create(duration_, target_deg_), *this);
}

RotateBy* RotateBy::create(float d, float degrees) {
    return makeAutoreleased<RotateBy>(d, degrees);
}

// The angle is taken as given, so 720 makes two full turns, where RotateTo would take the shorter
// way.
bool RotateBy::init(float d, float degrees) {
    delta_ = degrees;
    return initWithDuration(d);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getRotation() : 0.0f;
}

void RotateBy::update(float t) {
    if (target_) {
        target_->setRotation(start_ + delta_ * t);
    }
}

RotateBy* RotateBy::clone() const {
    return copyTag(RotateBy::create(duration_, delta_), *this);
}
RotateBy* RotateBy::reverse() const {
    return copyTag(RotateBy::create(duration_, -delta_), *this);
}

FadeTo* FadeTo::create(float d, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(d, opacity);
}

bool FadeTo::init(float d, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(d);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (target_) {
        const float value = float(from_) + (float(to_) - float(from_)) * t;
        // Halfway from 255 to 0 the value 127.5 rounds to 128. The clamp keeps the conversion to a
        // byte in range should update() be given a t outside 0 to 1.
        target_->setOpacity(uint8_t(std::lround(std::clamp(value, 0.0f, 255.0f))));
    }
}

FadeTo* FadeTo::clone() const {
    return copyTag(FadeTo::create(duration_, to_), *this);
}

// Starts from the opacity the node has at the start, not from 0, so a node already at 255 shows no
// change.
FadeIn* FadeIn::create(float d) {
    return makeAutoreleased<FadeIn>(d, uint8_t(255));
}
FadeIn* FadeIn::clone() const {
    return copyTag(FadeIn::create(duration_), *this);
}
// The reverse fades to 0, whatever the opacity was when the fade in began.
FadeTo* FadeIn::reverse() const {
    return copyTag(FadeOut::create(duration_), *this);
}

FadeOut* FadeOut::create(float d) {
    return makeAutoreleased<FadeOut>(d, uint8_t(0));
}
FadeOut* FadeOut::clone() const {
    return copyTag(FadeOut::create(duration_), *this);
}
FadeTo* FadeOut::reverse() const {
    return copyTag(FadeIn::create(duration_), *this);
}

// --- cardinal spline -------------------------------------------------------------------

CardinalSplineTo* CardinalSplineTo::create(float d, const std::vector<Vec2>& points,
                                           float tension) {
    return makeAutoreleased<CardinalSplineTo>(d, points, tension);
}

bool CardinalSplineTo::init(float d, const std::vector<Vec2>& points, float tension) {
    // update() relies on at least one point being there, so an empty path is refused here.
    if (points.empty()) {
        log("CardinalSplineTo: no points to move through");
        return false;
    }
    points_ = points;
    tension_ = tension;
    // Five points make four segments of 0.25 each. A single point has no segment, and the 1 avoids
    // a division by zero.
    deltaT_ = points_.size() > 1 ? 1.0f / float(points_.size() - 1) : 1.0f;
    return initWithDuration(d);
}

// No start position is read: the points are absolute, and the first update puts the node on the
// path wherever it was before.
void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}

void CardinalSplineTo::update(float t) {
    if (!target_) {
        return;
    }
    const std::size_t n = points_.size();
    // Must be handled before the segment search, where n - 2 would wrap round to a huge unsigned
    // number.
    if (n == 1) {
        target_->setPosition(points_[0]);
        return;
    }
    t = clamp01(t);
    // Segment i runs from point i to point i + 1 over an equal share of the time.
    std::size_t seg = std::min(std::size_t(t / deltaT_), n - 2);
    // With five points, t 0.6 falls in segment 2 and u is (0.6 - 0.5) / 0.25 = 0.4. At t 1 the
    // segment is held at the last one, so u is set to 1 to reach the final point exactly; the
    // clamp takes up rounding in deltaT_.
    const float u = t >= 1.0f ? 1.0f : std::clamp((t - deltaT_ * float(seg)) / deltaT_, 0.0f, 1.0f);
    // The first and last segments lack an outer neighbour, so the end point is used twice there.
    const Vec2& p0 = points_[seg == 0 ? 0 : seg - 1];
    const Vec2& p1 = points_[seg];
    const Vec2& p2 = points_[seg + 1];
    const Vec2& p3 = points_[std::min(seg + 2, n - 1)];
    // Hermite curve from p1 to p2 with tangents s * (p2 - p0) and s * (p3 - p1).
    const float s = (1.0f - tension_) * 0.5f;
    const float u2 = u * u, u3 = u2 * u;
    // At u 0 only h00 is 1 and the others are 0, at u 1 only h01 is, so the curve passes through
    // every point.
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // A tension of 0 makes s 0.5; a tension of 1 makes both tangents zero, which leaves straight
    // lines between the points.
    const Vec2 m1 = (p2 - p0) * s, m2 = (p3 - p1) * s;
    target_->setPosition(p1 * h00 + m1 * h10 + p2 * h01 + m2 * h11);
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    return copyTag(CardinalSplineTo::create(duration_, points_, tension_), *this);
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
    std::vector<Vec2> back(points_.rbegin(), points_.rend());
    return copyTag(CardinalSplineTo::create(duration_, back, tension_), *this);
}

} // namespace engine
