// Timed actions and the action manager that steps them once a frame. Containers
// (sequence, spawn, repeat) drive their parts by absolute time on their own clock, so
// leftover time carries from one part into the next and long chains never drift.
#include "platform/engine/actions.h"

#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"
#include "platform/engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Slack, in seconds, that each time comparison in this file allows, so that a clock built by
// adding up float frame times still counts as arrived when it falls a hair short.
constexpr double kEps = Action::kTimeEpsilon;

// Whether the moment `at` has come by time `now` (frame times carry float rounding).
bool reached(double now, double at) {
    return now + kEps >= at;
}

// Passes a null copy straight through, so clone() and reverse() can wrap a create() call that may
// have failed and return the result without a check of their own.
template <typename T> T* copyTag(T* copy, const Action& from) {
    if (copy) {
        copy->setTag(from.getTag());
    }
    return copy;
}

// Creates an eased wrapper: init with the inner action, then the wrapper's own settings.
template <typename E, typename Setup> E* createEase(ActionInterval* inner, Setup setup) {
    // No one else holds a reference to the new wrapper yet, so a failed init deletes it directly.
    // The setup call-back runs after init and before the wrapper is handed out, so a caller gets
    // it with its own settings in place.
    E* ease = new E();
    if (!ease->initWithAction(inner)) {
        delete ease;
        return nullptr;
    }
    setup(*ease);
    ease->autorelease();
    return ease;
}

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// Brings a container's part to `local` seconds after its start. Under an ease the part
// running at the ends gets its normalised time unclamped, so back and elastic curves
// overshoot through it; instants and finished parts always go by the clock.
void drive(FiniteTimeAction* part, double local, bool eased) {
    // With `eased`, the part's update() is called directly and its own clock_ stays where it was;
    // containers therefore judge whether a part has ended from its duration and never from its
    // isDone(). A part of length 2 driven to local 2.2 gets 1.1 under an ease, while by the clock
    // advanceTo() would hold it at 1.
    const double length = part->getDuration();
    if (!eased || length <= kEps) {
        part->advanceTo(local);
        return;
    }
    // Within a microsecond of the end the time snaps to exactly 1. Subtracting start times leaves
    // rounding behind, and a part given 0.9999999 would stop just beside its final value.
    part->update(std::fabs(local - length) < 1e-6 ? 1.0f : float(local / length));
}

// Four parabolas that meet at height 1. Since 2.75 * 2.75 = 7.5625, the first reaches exactly 1 at
// t = 1/2.75. The second is centred on 1.5/2.75 with its low point at 0.75, and at its edges,
// 0.5/2.75 away, adds 0.25 to reach 1 again. The last two work alike from 0.9375 and 0.984375, so
// changing one constant opens a jump between the pieces.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) {
        return k * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

} // namespace

// --- base classes ----------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    // Both pointers start out equal, but stop() clears just target_. The manager looks records up
    // by originalTarget_, which is how it still finds an action that has already been stopped.
    target_ = target;
    originalTarget_ = target;
}

// A null target_ is the sign of "not running" that containers, eases and the manager test for.
// Overrides stop their parts first and call down to this last.
void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

// An action that does not override this is dropped by the manager after its first step.
bool Action::isDone() const {
    return true;
}

bool ActionInterval::initWithDuration(float d) {
    // Written as a negated >= so that NaN is caught along with negative values; a plain `d < 0`
    // would let NaN through into every later time comparison.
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
    // Counts starts. Containers save the value before running a part and compare it afterwards: a
    // difference means a call-back restarted them, and the indices they were working with belong
    // to an earlier run.
    ++runs_;
}

// The manager feeds time in as differences, containers as absolute positions through advanceTo().
// Turning the first into the second here means both take the same path from then on.
void ActionInterval::step(float dt) {
    advanceTo(clock_ + double(dt));
}

// The clock keeps the raw value, even past the end or below zero; the limits are applied on
// reading, in progress() and clampedClock().
void ActionInterval::advanceTo(double seconds) {
    clock_ = seconds;
    update(progress());
}

bool ActionInterval::isDone() const {
    return reached(clock_, duration_);
}

// Returns the exact duration once the clock is within the tolerance of it, so containers seek to
// their true end and not to a point just before or after it.
double ActionInterval::clampedClock() const {
    if (reached(clock_, duration_)) {
        return duration_;
    }
    return std::max(clock_, 0.0);
}

// A zero duration must be answered before the division. It gives 1, so such an action reaches its
// end on the first step, even when that step has dt 0. Otherwise a clock of 0.5 in a duration of 2
// gives 0.25.
float ActionInterval::progress() const {
    if (duration_ <= 0.0f || reached(clock_, duration_)) {
        return 1.0f;
    }
    return float(std::max(clock_, 0.0) / double(duration_));
}

// Clearing done_ here is what lets an instant fire again in the next round of a repeat. Within one
// run it fires once, however often a container advances it.
void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

// Time is ignored, so the first step fires the action even if its dt is 0.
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
    // Calling an empty std::function throws, so an action made without a function does nothing
    // instead.
    if (fn_) {
        // The call-back may drop the last other reference to this action.
        RefPtr<CallFunc> keep(this);
        fn_();
    }
}

// The callable itself is copied, so state that a lambda captured by value is separate in the
// clone, while captures by reference stay shared.
CallFunc* CallFunc::clone() const {
    return copyTag(CallFunc::create(fn_), *this);
}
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

void RemoveSelf::update(float) {
    // When the manager steps this action, its record keeps a reference to the target until the
    // update ends, so leaving the parent does not destroy the node in the middle of this call.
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
// Nothing to change on the target; the base class clock alone makes the wait.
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

// With previous_ equal to the starting position, the first update sees no outside movement unless
// something moved the target in between.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
    if (!target_) {
        return;
    }
    // Whatever moved the target since this action last wrote it is added to the origin. Take moves
    // by (10, 0) and (0, 10) started together at the origin. At t = 0.5 the first writes (5, 0);
    // the second sees a shift of (5, 0) and writes (5, 5). At t = 1 they write (10, 5) and then
    // (10, 10), so both offsets arrive in full.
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

// The offset depends on where the target stands now, so it is worked out at each start, after the
// base call has filled start_. MoveBy::update does the rest, which means a shift from outside
// during the move also shifts the place where it ends.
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
    // With zero jumps the phase in update() stays 0 and the path is a plain straight move; a
    // negative count is treated the same way.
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
    // The factor 4 makes phase * (1 - phase) peak at 1 when phase is 0.5. With height 40 and 2
    // jumps, t = 0.25 gives phase 0.5 and lift 40, and t = 0.5 gives phase 0 and lift 0. At t = 1
    // the phase is 0 again, so the target lands exactly on its offset.
    const float lift = height_ * 4.0f * phase * (1.0f - phase);
    // The outside shift is folded in before the new position is computed, as in MoveBy::update.
    // previous_ must then store the position including the lift, or the next frame would take the
    // jump's own height for an outside movement.
    start_ += target_->getPosition() - previous_;
    const Vec2 p = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(p);
    previous_ = p;
}

JumpBy* JumpBy::clone() const {
    return copyTag(JumpBy::create(duration_, delta_, height_, jumps_), *this);
}
JumpBy* JumpBy::reverse() const {
    return copyTag(JumpBy::create(duration_, -delta_, height_, jumps_), *this);
}

JumpTo* JumpTo::create(float d, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(d, position, height, jumps);
}

bool JumpTo::init(float d, const Vec2& position, float height, int jumps) {
    end_ = position;
    // The zero offset is a placeholder; startWithTarget() replaces it once the starting position
    // is known.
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

// Start values are read afresh on each start, so a ScaleTo repeated in a loop has nothing left to
// change from the second round on unless something else rescales the target.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target ? target->getScaleX() : 1.0f;
    startY_ = target ? target->getScaleY() : 1.0f;
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

// Writes values computed from the start alone. Unlike moves, two scales running on one node do not
// add up: the one stepped later in the frame decides.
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

// The base call reads the current scale but treats endX_ and endY_ as final values, so both deltas
// are overwritten here. From scale 2 with factor 3 the delta is 2 * 3 - 2 = 4, which ends at 6.
// ScaleTo::update then works unchanged.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const {
    return copyTag(ScaleBy::create(duration_, endX_, endY_), *this);
}

// Uses reciprocal factors: scaling by 2 takes 3 to 6, and the reverse by 0.5 takes 6 back to 3.
// The null result for a zero factor travels upwards, so a sequence, spawn, repeat or ease holding
// this action has no reverse either.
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

// std::remainder brings the difference into -180 to 180. From 350 to 10 the raw difference is -340
// and the delta becomes 20, so the rotation ends at 370: the same direction as 10, but a different
// number for code that compares angles.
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

bool RotateBy::init(float d, float degrees) {
    // Kept as given, with no shortening, so 720 makes two full turns.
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
        // Computed in float and clamped before the cast, because an overshooting ease can pass t
        // above 1. From 200 to 255 at t = 1.1 the value is 260.5; rounded and cast unclamped it
        // would wrap to 5 and the node would nearly vanish for a frame.
        const float value = float(from_) + (float(to_) - float(from_)) * t;
        target_->setOpacity(uint8_t(std::lround(std::clamp(value, 0.0f, 255.0f))));
    }
}

FadeTo* FadeTo::clone() const {
    return copyTag(FadeTo::create(duration_, to_), *this);
}

// Fades from whatever opacity the target has at the start, not from 0, so a node that is already
// opaque shows no change.
FadeIn* FadeIn::create(float d) {
    return makeAutoreleased<FadeIn>(d, uint8_t(255));
}
FadeIn* FadeIn::clone() const {
    return copyTag(FadeIn::create(duration_), *this);
}
// The reverse goes down to 0, not back to the opacity that the fade in began from.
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

// --- sequence --------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // Checked before any reference is taken or dropped, so a refused list leaves the parts and
    // their counts as they were.
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        log("Sequence: one of the parts is missing; no sequence made");
        return false;
    }
    for (FiniteTimeAction* part : actions_) {
        part->release();
    }
    actions_ = actions;
    starts_.clear();
    // Added up in double so that long chains keep exact start times; only the total is narrowed to
    // float. Parts of 0.5, 0 and 1 seconds start at 0, 0.5 and 0.5, with a total of 1.5.
    double total = 0.0;
    for (FiniteTimeAction* part : actions_) {
        part->retain();
        starts_.push_back(total);
        total += double(part->getDuration());
    }
    // Idle means not started in this run, Active started and not stopped since, Stopped started
    // and then stopped. starts_, states_ and actions_ share one index and must stay the same
    // length.
    states_.assign(actions_.size(), PartState::Idle);
    return initWithDuration(float(total));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* part : actions_) {
        part->release();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    states_.assign(actions_.size(), PartState::Idle);
    current_ = 0;
}

// A part is marked Stopped before its stop() runs, so a nested call finds nothing left to stop.
// Idle parts are skipped, since they never received a target in this run. target_ is cleared last,
// which is what seek() looks at to learn that a call-back stopped the sequence.
void Sequence::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == PartState::Active) {
            states_[i] = PartState::Stopped;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// Plain running: time is held between 0 and the duration. update() below is the path for an
// enclosing ease, where the time may lie outside that range and clock_ is not touched.
void Sequence::advanceTo(double seconds) {
    clock_ = seconds;
    seek(clampedClock(), false);
}

void Sequence::update(float t) {
    seek(double(t) * double(duration_), true);
}

void Sequence::seek(double seconds, bool eased) {
    const std::size_t n = actions_.size();
    Node* const target = target_;
    if (n == 0 || !target) {
        return;
    }
    // A call-back may stop this sequence (target_ becomes null) or restart it (runs_
    // changes). Once stopped, the parts whose moment has come still finish, exactly
    // once, with the saved target (the action manager keeps it alive until the end of
    // the frame's update); no part that would go on running is started.
    const unsigned run = runs_;
    auto end = [&](std::size_t i) { return starts_[i] + double(actions_[i]->getDuration()); };
    // An Idle part is properly started and reads its origin from the target. A Stopped one just
    // gets its target back: calling startWithTarget() again would make it take its own finished
    // result as a new origin, and swinging back would no longer return to where it began.
    auto enter = [&](std::size_t i) {
        if (states_[i] == PartState::Idle) {
            states_[i] = PartState::Active;
            actions_[i]->startWithTarget(target);
        } else if (states_[i] == PartState::Stopped) {
            states_[i] = PartState::Active;
            actions_[i]->setTarget(target);
        }
    };
    auto finish = [&](std::size_t i) {
        if (states_[i] == PartState::Active) {
            states_[i] = PartState::Stopped;
            actions_[i]->stop();
        }
    };

    // The part that owns this moment: every part before it has reached its end.
    std::size_t now = current_;
    // Stops at the last part whatever the time, which keeps the index in range and leaves that
    // part to carry an overshoot past the end. A moment exactly on a boundary belongs to the later
    // part, so zero-length parts there are passed and completed in the loop below.
    while (now + 1 < n && reached(seconds, end(now))) {
        ++now;
    }
    // Moves only if the walk above did not, since a step forward requires the previous part's end
    // to be reached. Time below zero stays with part 0.
    while (now > 0 && !reached(seconds, end(now - 1))) {
        --now;
    }
    // An ease swinging back rewinds the later parts to their beginning.
    for (std::size_t i = current_; i > now; --i) {
        // Goes from the last part to the first, so changes are taken back in the opposite order to
        // that in which they were made. The negative local time counts as progress 0, which puts
        // an interval at its origin; an instant that has fired ignores the call because its done_
        // is still set.
        if (states_[i] != PartState::Idle && target_) {
            enter(i);
            actions_[i]->advanceTo(seconds - starts_[i]);
            if (runs_ != run) {
                return;
            }
        }
    }
    for (std::size_t i = current_; i < now; ++i) {
        enter(i);
        // Passed parts go to their exact full length by the clock, not by the eased time, so each
        // leaves its final value behind before the next part reads its origin.
        actions_[i]->advanceTo(double(actions_[i]->getDuration()));
        // After a restart the states belong to the new run. Going on to finish(i) would stop a
        // part that the call-back has only just started.
        if (runs_ != run) {
            return;
        }
        finish(i);
    }
    current_ = now;
    const bool stopped = target_ == nullptr;
    if (stopped && !reached(seconds, end(now))) {
        return;
    }
    enter(now);
    // The owner stays Active even when it has reached its end, because an ease may still swing
    // back through it. In an ordinary run the sequence's own stop() closes it.
    drive(actions_[now], seconds - starts_[now], eased);
    if (runs_ != run) {
        return;
    }
    if (target_ == nullptr) {
        finish(now); // nobody else will stop it now
    }
}

// Parts are cloned too, since an action holds the target and progress of one run and cannot serve
// two sequences at once. The new sequence retains the clones in init().
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(actions_.size());
    for (FiniteTimeAction* part : actions_) {
        parts.push_back(part->clone());
    }
    return copyTag(Sequence::create(parts), *this);
}

// Each part is reversed and the order is turned round. If one part has no reverse the whole
// sequence has none, so callers must expect null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(actions_.size());
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) {
            return nullptr;
        }
        parts.push_back(back);
    }
    return copyTag(Sequence::create(parts), *this);
}

// --- spawn -----------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        log("Spawn: one of the parts is missing; no spawn made");
        return false;
    }
    for (FiniteTimeAction* part : actions_) {
        part->release();
    }
    actions_ = actions;
    // The spawn lasts as long as its longest part; with no parts it has length 0 and is over after
    // one step.
    float longest = 0.0f;
    for (FiniteTimeAction* part : actions_) {
        part->retain();
        longest = std::max(longest, part->getDuration());
    }
    states_.assign(actions_.size(), PartState::Idle);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* part : actions_) {
        part->release();
    }
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    states_.assign(actions_.size(), PartState::Idle);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == PartState::Active) {
            states_[i] = PartState::Stopped;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::advanceTo(double seconds) {
    clock_ = seconds;
    seek(clampedClock(), false);
}

void Spawn::update(float t) {
    seek(double(t) * double(duration_), true);
}

// Parts share one start, so each gets the spawn's own time and ends at its own length. With parts
// of 1 s and 3 s, time 1.5 puts the first at 1 and stops it, and drives the second to 1.5. Several
// parts may count as longest if their lengths agree within the tolerance.
void Spawn::seek(double seconds, bool eased) {
    Node* const target = target_;
    if (!target) {
        return;
    }
    const unsigned run = runs_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        FiniteTimeAction* part = actions_[i];
        const double length = part->getDuration();
        const bool ended = reached(seconds, length);
        // The longest parts carry an ease's overshoot; shorter ones rest at their end.
        const bool longest = reached(length, duration_);
        const bool stopped = target_ == nullptr;
        // Two cases are passed over: after a stop, a part that would still have time to run; and a
        // shorter part already brought to its end and stopped. If an ease swings back below that
        // part's end, `ended` turns false and the part is picked up again.
        if ((stopped && !ended) || (ended && !longest && states_[i] == PartState::Stopped)) {
            continue;
        }
        if (states_[i] == PartState::Idle) {
            states_[i] = PartState::Active;
            part->startWithTarget(target);
        } else if (states_[i] == PartState::Stopped) {
            // The target is given back without a new start, so the part keeps the origin it read
            // the first time.
            states_[i] = PartState::Active;
            part->setTarget(target);
        }
        if (ended && !longest) {
            part->advanceTo(length);
        } else {
            drive(part, seconds, eased);
        }
        if (runs_ != run) {
            return;
        }
        // The state is tested again because a call-back may have run stop() in the meantime, which
        // has already stopped this part. The longest parts are left Active until the spawn itself
        // is stopped.
        if (states_[i] == PartState::Active && ((ended && !longest) || target_ == nullptr)) {
            states_[i] = PartState::Stopped;
            part->stop();
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(actions_.size());
    for (FiniteTimeAction* part : actions_) {
        parts.push_back(part->clone());
    }
    return copyTag(Spawn::create(parts), *this);
}

Spawn* Spawn::reverse() const {
    // Played backwards, a shorter part runs at the end of the spawn, so it waits first.
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(actions_.size());
    for (FiniteTimeAction* part : actions_) {
        FiniteTimeAction* back = part->reverse();
        if (!back) {
            return nullptr;
        }
        // In a spawn of 1 s and 3 s, the reversed short part becomes a 2 s delay followed by its 1
        // s. Differences within the tolerance are rounding and get no delay.
        const float wait = duration_ - part->getDuration();
        if (wait > float(kEps)) {
            back = Sequence::create({DelayTime::create(wait), back});
        }
        parts.push_back(back);
    }
    return copyTag(Spawn::create(parts), *this);
}

// --- repeats ---------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    // The new action is retained before the old one is released, so passing in the action already
    // held cannot destroy it halfway.
    action->retain();
    if (inner_) {
        inner_->release();
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(float(double(action->getDuration()) * times));
}

Repeat::~Repeat() {
    if (inner_) {
        inner_->release();
    }
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    round_ = 0;
    innerStarted_ = false;
    zeroRoundsRun_ = false;
}

// Between rounds innerStarted_ is false, and after an earlier stop the inner target is null; in
// both cases there is nothing to stop.
void Repeat::stop() {
    if (innerStarted_ && inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::advanceTo(double seconds) {
    clock_ = seconds;
    seek(clampedClock(), false);
}

void Repeat::update(float t) {
    seek(double(t) * double(duration_), true);
}

// Completes each round that the time has passed, then drives the current one. Every round starts
// the inner action anew, so it reads its origin from where the last round left the target: a
// MoveBy of 10 repeated 3 times moves by 30.
void Repeat::seek(double seconds, bool eased) {
    Node* const target = target_;
    if (!target || times_ == 0) {
        return;
    }
    const unsigned run = runs_;
    auto enter = [&] {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target);
        } else if (!inner_->getTarget()) {
            inner_->setTarget(target); // coming back after the repeat was stopped
        }
    };
    // The flag goes down before stop(), so the repeat's own stop(), if reached from there, does
    // not stop the inner action a second time.
    auto endRound = [&] {
        innerStarted_ = false;
        if (inner_->getTarget()) {
            inner_->stop();
        }
    };
    const double length = inner_->getDuration();
    if (length <= kEps) {
        // Rounds of no length all happen at once, each exactly once.
        if (zeroRoundsRun_) {
            return;
        }
        // Set before the rounds run, since a call-back may lead back into seek();
        // startWithTarget() clears it for the next run. A call-back repeated 3 times thus fires
        // three times in the first step and not again on later ones.
        zeroRoundsRun_ = true;
        for (unsigned r = 0; r < times_; ++r) {
            round_ = r;
            enter();
            inner_->advanceTo(length);
            if (runs_ != run) {
                return;
            }
            endRound();
        }
        return;
    }
    // With length 0.5, 4 rounds and time 1.2, the quotient 2.4 gives round 2 with local time 0.2.
    // At time 2 the quotient 4 is limited to round 3, which then gets its full 0.5. The limit is
    // applied in double because converting a negative value, as a back ease produces, to unsigned
    // is undefined; times_ is at least 1 here, so times_ - 1 does not wrap.
    const double whole = std::floor((seconds + kEps) / length);
    const unsigned now = unsigned(std::clamp(whole, 0.0, double(times_ - 1)));
    while (round_ < now) {
        enter();
        inner_->advanceTo(length);
        if (runs_ != run) {
            return;
        }
        endRound();
        ++round_;
    }
    // An ease swinging back does not undo finished rounds: it stays in this one.
    const double local = seconds - double(round_) * length;
    if (target_ == nullptr && !reached(local, length)) {
        return;
    }
    enter();
    drive(inner_, local, eased);
    if (runs_ != run) {
        return;
    }
    if (target_ == nullptr) {
        endRound();
    }
}

Repeat* Repeat::clone() const {
    return copyTag(Repeat::create(inner_->clone(), times_), *this);
}

// Reversing the inner action is enough, as the rounds are all alike.
Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? copyTag(Repeat::create(back, times_), *this) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    action->retain();
    if (inner_) {
        inner_->release();
    }
    inner_ = action;
    // The duration is that of one round. advanceTo() reads the raw clock, which runs on past it.
    return initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() {
    if (inner_) {
        inner_->release();
    }
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    rounds_ = 0;
    innerStarted_ = false;
}

void RepeatForever::stop() {
    if (innerStarted_ && inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

// One frame may span several rounds. With length 0.4 and the clock going from 0.3 to 1.0, round 0
// is completed, round 1 is started and completed, and round 2 ends up at 0.2. Each completed round
// gets its exact full length, so its result does not depend on the frame rate.
void RepeatForever::advanceTo(double seconds) {
    clock_ = seconds;
    Node* const target = target_;
    if (!target) {
        return;
    }
    const unsigned run = runs_;
    const double length = inner_->getDuration();
    for (;;) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target);
        }
        // Round k starts at exactly k lengths: no sum of steps, so no drift.
        const double local = clock_ - double(rounds_) * length;
        // A round of no length must not take this branch: it goes on to be completed below, where
        // the loop is left after one such round. Without that exit the loop would never end.
        if (length > kEps && !reached(local, length)) {
            inner_->advanceTo(local);
            return;
        }
        inner_->advanceTo(length);
        if (runs_ != run) {
            return;
        }
        innerStarted_ = false;
        if (inner_->getTarget()) {
            inner_->stop();
        }
        ++rounds_;
        // A round of no length runs once a frame; a stopped repeat starts no new round.
        if (length <= kEps || target_ == nullptr) {
            return;
        }
    }
}

RepeatForever* RepeatForever::clone() const {
    return copyTag(RepeatForever::create(inner_->clone()), *this);
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? copyTag(RepeatForever::create(back), *this) : nullptr;
}

// --- cardinal spline -------------------------------------------------------------------

CardinalSplineTo* CardinalSplineTo::create(float d, const std::vector<Vec2>& points,
                                           float tension) {
    return makeAutoreleased<CardinalSplineTo>(d, points, tension);
}

bool CardinalSplineTo::init(float d, const std::vector<Vec2>& points, float tension) {
    if (points.empty()) {
        log("CardinalSplineTo: no points to move through");
        return false;
    }
    points_ = points;
    tension_ = tension;
    // Share of the time for one segment: 5 points make 4 segments of 0.25. A single point has no
    // segment, and the value 1 avoids dividing by zero.
    deltaT_ = points_.size() > 1 ? 1.0f / float(points_.size() - 1) : 1.0f;
    return initWithDuration(d);
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}

// The points are absolute positions and the target's own position is never read, so the first
// update puts it at the start of the curve wherever it stood. Moves running alongside are
// overwritten, not added.
void CardinalSplineTo::update(float t) {
    if (!target_) {
        return;
    }
    const std::size_t n = points_.size();
    if (n == 1) {
        target_->setPosition(points_[0]);
        return;
    }
    // An overshooting ease is cut off here, as the curve has no points beyond its ends.
    t = clamp01(t);
    // Segment i runs from point i to point i + 1 over an equal share of the time.
    std::size_t seg = std::min(std::size_t(t / deltaT_), n - 2);
    // With 5 points and t = 0.6 the segment is 2 and u is (0.6 - 0.5) / 0.25 = 0.4. At t = 1 the
    // segment is limited to the last one and u is set to exactly 1, so rounding in deltaT_ cannot
    // leave the target short of the final point.
    const float u = t >= 1.0f ? 1.0f : std::clamp((t - deltaT_ * float(seg)) / deltaT_, 0.0f, 1.0f);
    // The first and last segments lack a neighbour on one side, so the end point itself stands in
    // for it.
    const Vec2& p0 = points_[seg == 0 ? 0 : seg - 1];
    const Vec2& p1 = points_[seg];
    const Vec2& p2 = points_[seg + 1];
    const Vec2& p3 = points_[std::min(seg + 2, n - 1)];
    // Hermite curve from p1 to p2 with tangents s * (p2 - p0) and s * (p3 - p1).
    const float s = (1.0f - tension_) * 0.5f;
    // At u = 0 only h00 is 1 and the result is p1; at u = 1 only h01 is 1 and it is p2. The curve
    // therefore passes through each point, whatever the tension. A tension of 1 makes the tangents
    // zero and the segments straight.
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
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

// --- easing ----------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) {
        log("Ease: no action to ease");
        return false;
    }
    // Same order as in Repeat::init: retain first, so that re-initialising with the action already
    // held does not destroy it.
    inner->retain();
    if (inner_) {
        inner_->release();
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    if (inner_) {
        inner_->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

// Bends the time and hands it to the inner action's update(), so the inner clock stays at 0 and
// only the ease's own clock says when both are done. At t = 1 the curve is bypassed, so the inner
// action ends exactly on its final value however the curve rounds.
void ActionEase::update(float t) {
    if (target_) {
        if (!inner_->getTarget()) {
            inner_->setTarget(target_); // coming back after a container stopped us
        }
        inner_->update(t >= 1.0f ? 1.0f : ease(t));
    }
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return createEase<EaseIn>(inner, [rate](EaseIn& e) { e.rate_ = rate; });
}
// With rate 2, t = 0.5 gives 0.25. The clamp matters because raising a negative number to a
// fractional power gives NaN.
float EaseIn::ease(float t) const {
    return std::pow(clamp01(t), rate_);
}
EaseIn* EaseIn::clone() const {
    return copyTag(EaseIn::create(inner_->clone(), rate_), *this);
}
// Played backwards, a slow start becomes a slow end, so the reverse is the opposite wrapper around
// the reversed inner action.
ActionEase* EaseIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? copyTag(EaseOut::create(back, rate_), *this) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return createEase<EaseOut>(inner, [rate](EaseOut& e) { e.rate_ = rate; });
}
// EaseIn turned round on both axes: with rate 2, t = 0.5 gives 0.75.
float EaseOut::ease(float t) const {
    return 1.0f - std::pow(1.0f - clamp01(t), rate_);
}
EaseOut* EaseOut::clone() const {
    return copyTag(EaseOut::create(inner_->clone(), rate_), *this);
}
ActionEase* EaseOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? copyTag(EaseIn::create(back, rate_), *this) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    return createEase<EaseInOut>(inner, [rate](EaseInOut& e) { e.rate_ = rate; });
}
float EaseInOut::ease(float t) const {
    t = clamp01(t);
    if (t < 0.5f) {
        return 0.5f * std::pow(2.0f * t, rate_);
    }
    return 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), rate_);
}
EaseInOut* EaseInOut::clone() const {
    return copyTag(EaseInOut::create(inner_->clone(), rate_), *this);
}
ActionEase* EaseInOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? copyTag(EaseInOut::create(back, rate_), *this) : nullptr;
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* inner, float period) {
    // The period is a divisor in ease(), so zero, negative and NaN values are replaced by 0.3.
    return createEase<EaseElasticInOut>(
        inner, [period](EaseElasticInOut& e) { e.period_ = period > 0.0f ? period : 0.3f; });
}
float EaseElasticInOut::ease(float t) const {
    // The envelope is small but not zero at the ends, so these are answered exactly; otherwise the
    // motion would begin and finish slightly off.
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // A sine wave of the given period under an exponential envelope, mirrored at the middle.
    const float u = 2.0f * t - 1.0f;
    // A quarter period of shift makes the wave -1 at u = 0. The first half then arrives at 0.5 and
    // the second leaves from -0.5 + 1 = 0.5, so the two join without a jump for any period.
    const float shift = period_ / 4.0f;
    const float wave = std::sin((u - shift) * 2.0f * std::numbers::pi_v<float> / period_);
    if (u < 0.0f) {
        return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
    }
    return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}
EaseElasticInOut* EaseElasticInOut::clone() const {
    return copyTag(EaseElasticInOut::create(inner_->clone(), period_), *this);
}
ActionEase* EaseElasticInOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? copyTag(EaseElasticInOut::create(back, period_), *this) : nullptr;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) {
    return createEase<EaseBackInOut>(inner, [](EaseBackInOut&) {});
}
float EaseBackInOut::ease(float t) const {
    // Pulls back a little before setting off and overshoots a little before settling.
    constexpr float overshoot = 1.70158f * 1.525f;
    // The result leaves the range 0 to 1 on purpose: t = 0.25 gives about -0.1 and t = 0.75 about
    // 1.1. Code between here and the target must pass such values on unclamped, as drive() does.
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return u * u * ((overshoot + 1.0f) * u - overshoot) * 0.5f;
    }
    const float v = u - 2.0f;
    return v * v * ((overshoot + 1.0f) * v + overshoot) * 0.5f + 1.0f;
}
EaseBackInOut* EaseBackInOut::clone() const {
    return copyTag(EaseBackInOut::create(inner_->clone()), *this);
}
ActionEase* EaseBackInOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? copyTag(EaseBackInOut::create(back), *this) : nullptr;
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* inner) {
    return createEase<EaseBounceInOut>(inner, [](EaseBounceInOut&) {});
}
// The first half is the bounce turned round, the second the bounce itself, each at half size. At t
// = 0.25, bounceOut(0.5) is 0.765625 and the result is 0.1171875; t = 0.75 gives the mirrored
// 0.8828125.
float EaseBounceInOut::ease(float t) const {
    t = clamp01(t);
    if (t < 0.5f) {
        return (1.0f - bounceOut(1.0f - 2.0f * t)) * 0.5f;
    }
    return bounceOut(2.0f * t - 1.0f) * 0.5f + 0.5f;
}
EaseBounceInOut* EaseBounceInOut::clone() const {
    return copyTag(EaseBounceInOut::create(inner_->clone()), *this);
}
ActionEase* EaseBounceInOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? copyTag(EaseBounceInOut::create(back), *this) : nullptr;
}

// --- action manager --------------------------------------------------------------------
//
// Every target with actions has a record; records are kept in the order their targets
// first ran an action, and each record keeps its actions in the order they were run, so
// a frame steps everything in a fixed order. A record holds a reference to its target
// while it has actions, so a node that an action removes from the tree lives until the
// frame's update is over. During an update entries are only blanked and records only
// appended; the tables are tidied when the update ends.

struct ActionManager::Impl {
    struct Entry {
        Action* action = nullptr; // retained; null once removed
        bool fresh = false;       // first step gets dt 0 (run during a frame or by input)
    };
    // Records are held through unique_ptr because the index, addedInUpdate and running loops keep
    // pointers to them, which must survive growth of `records`.
    struct Record {
        Node* target = nullptr;
        std::vector<Entry> entries;
        bool paused = false;
        bool retained = false; // holds a reference to the target
        bool dirty = false;    // has blanked entries
        bool dead = false;     // out of the index, waiting to leave `records`
    };

    std::vector<std::unique_ptr<Record>> records;
    std::unordered_map<const Node*, Record*> index;
    // Catches actions added during an update to a record that the main loop has already gone past;
    // a second loop gives them their first step.
    std::vector<std::pair<Record*, Action*>> addedInUpdate;
    // Targets to release once the tables are consistent, since the last release of a node may run
    // destructors that call back into the manager.
    std::vector<Node*> releaseLater;
    // Number of entries that are not blanked. Each place that adds or blanks an entry must adjust
    // it, as nothing recounts it.
    std::size_t running = 0;
    std::size_t deadRecords = 0;
    bool inUpdate = false;
    bool anyDirty = false;
    // Starts at the largest value, which stands for "no update yet" and does not match an ordinary
    // frame count.
    std::uint64_t updatedFrame = ~std::uint64_t(0);

    Record* find(const Node* target) const {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second;
    }

    // `paused` applies only to a record created here. A target that already has one keeps its
    // present state, so addAction() cannot pause or resume actions that are running.
    Record& obtain(Node* target, bool paused) {
        if (Record* rec = find(target)) {
            return *rec;
        }
        records.push_back(std::make_unique<Record>());
        Record* rec = records.back().get();
        rec->target = target;
        rec->paused = paused;
        index.emplace(target, rec);
        return *rec;
    }

    // Blanks entry j; the action is stopped and released by the caller (see settle).
    void blank(Record& rec, std::size_t j, std::vector<Action*>& removed) {
        removed.push_back(rec.entries[j].action);
        rec.entries[j].action = nullptr;
        rec.dirty = true;
        anyDirty = true;
        --running;
    }

    // Drops blanked entries; a record left empty lets go of its target and, unless it
    // remembers a pause, leaves the index. Only outside an update.
    void tidy(Record& rec) {
        // A dead record's target may have a newer record in the index by now; erasing by target
        // again would remove that one.
        if (rec.dead) {
            return;
        }
        if (rec.dirty) {
            rec.dirty = false;
            std::erase_if(rec.entries, [](const Entry& e) { return e.action == nullptr; });
        }
        if (!rec.entries.empty()) {
            return;
        }
        if (rec.retained) {
            rec.retained = false;
            releaseLater.push_back(rec.target);
        }
        if (!rec.paused) {
            index.erase(rec.target);
            rec.dead = true;
            ++deadRecords;
        }
    }

    void dropDeadRecords() {
        if (deadRecords > 0) {
            std::erase_if(records, [](const std::unique_ptr<Record>& r) { return r->dead; });
            deadRecords = 0;
        }
    }

    // Finishes a removal: tables first, then the stops and releases, which may run
    // destructors that call back into the manager.
    void settle(Record* rec, std::vector<Action*>& removed) {
        if (!inUpdate && rec) {
            tidy(*rec);
            // Erasing walks the whole table, so outside the frame update it waits until dead
            // records are both more than 64 and over half: with 200 records, from the 101st dead
            // one on. `rec` may be destroyed here and must not be used after this point.
            if (deadRecords > 64 && deadRecords * 2 > records.size()) {
                dropDeadRecords();
            }
        }
        for (Action* action : removed) {
            // Done at once even during an update, when only the tidying waits. The entries are
            // already blank, so anything that calls back from here no longer finds these actions.
            action->stop();
            action->release();
        }
        if (!inUpdate) {
            releaseTargets();
        }
    }

    void releaseTargets() {
        // Swapped out and repeated, because releasing a node can add further targets to the list
        // while it is being walked.
        while (!releaseLater.empty()) {
            std::vector<Node*> nodes;
            nodes.swap(releaseLater);
            for (Node* node : nodes) {
                node->release();
            }
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    // Take everything out first: destructors run by the releases below may call a
    // manager again (the director's fresh one), never this half-gone table.
    auto records = std::move(impl_->records);
    impl_->records.clear();
    impl_->index.clear();
    impl_->addedInUpdate.clear();
    impl_->running = 0;
    std::vector<Node*> targets = std::move(impl_->releaseLater);
    impl_->releaseLater.clear();
    // Actions are released here without a stop(), and targets only after all actions are gone.
    for (auto& rec : records) {
        for (auto& entry : rec->entries) {
            if (entry.action) {
                entry.action->release();
                entry.action = nullptr;
            }
        }
        if (rec->retained) {
            targets.push_back(rec->target);
        }
    }
    records.clear();
    for (Node* target : targets) {
        target->release();
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: an action needs both an action and a target; ignored");
        return;
    }
    Impl& m = *impl_;
    // An action without a target is not running and needs no search. Otherwise the table is
    // checked, since a second entry would step the same clock twice a frame.
    if (action->getTarget()) {
        if (const Impl::Record* other = m.find(action->getOriginalTarget())) {
            for (const auto& entry : other->entries) {
                if (entry.action == action) {
                    log("ActionManager: the action is already running; ignored");
                    return;
                }
            }
        }
    }
    // Clocked from this frame (first step dt 0) when run during the frame before or
    // while actions are stepped, or by an input handler between frames.
    bool fresh = false;
    if (Director* d = Director::peekInstance(); d && d->getActionManager() == this) {
        // These rules apply only to the director's own manager. Before this frame's update has
        // run, the coming dt covers time from before the action existed, so it is skipped; after
        // it, the next dt is counted in full.
        if (m.inUpdate) {
            fresh = true;
        } else if (d->isInFrame()) {
            fresh = m.updatedFrame != d->getTotalFrames();
        } else if (const EventDispatcher* events = d->getEventDispatcher()) {
            fresh = events->isDispatching();
        }
    }
    Impl::Record& rec = m.obtain(target, paused);
    if (!rec.retained) {
        rec.retained = true;
        target->retain();
    }
    action->retain();
    rec.entries.push_back({action, fresh});
    ++m.running;
    if (m.inUpdate) {
        m.addedInUpdate.emplace_back(&rec, action);
    }
    // Comes last, with the entry, references and count in place, so code reached from the start
    // finds the manager's tables complete.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Impl& m = *impl_;
    // Looked up by the original target, because an action that a container or call-back has
    // stopped has no current target any more.
    Impl::Record* rec = m.find(action->getOriginalTarget());
    if (!rec) {
        return;
    }
    std::vector<Action*> removed;
    for (std::size_t j = 0; j < rec->entries.size(); ++j) {
        if (rec->entries[j].action == action) {
            m.blank(*rec, j, removed);
            break;
        }
    }
    m.settle(rec, removed);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl& m = *impl_;
    Impl::Record* rec = m.find(target);
    if (!rec) {
        return;
    }
    std::vector<Action*> removed;
    for (std::size_t j = 0; j < rec->entries.size(); ++j) {
        if (rec->entries[j].action) {
            m.blank(*rec, j, removed);
        }
    }
    // The pause is forgotten too. The record is marked dirty even if it had no actions, so that
    // one kept just for its pause is also cleared away, at once or at the end of a running update.
    rec->paused = false;
    rec->dirty = true;
    m.anyDirty = true;
    m.settle(rec, removed);
}

// Removes the action with this tag that was run first and leaves others with the same tag running;
// removeAllActionsByTag() takes them all.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl& m = *impl_;
    Impl::Record* rec = m.find(target);
    if (!rec) {
        return;
    }
    std::vector<Action*> removed;
    for (std::size_t j = 0; j < rec->entries.size(); ++j) {
        if (rec->entries[j].action && rec->entries[j].action->getTag() == tag) {
            m.blank(*rec, j, removed);
            break;
        }
    }
    m.settle(rec, removed);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Impl& m = *impl_;
    Impl::Record* rec = m.find(target);
    if (!rec) {
        return;
    }
    std::vector<Action*> removed;
    for (std::size_t j = 0; j < rec->entries.size(); ++j) {
        if (rec->entries[j].action && rec->entries[j].action->getTag() == tag) {
            m.blank(*rec, j, removed);
        }
    }
    m.settle(rec, removed);
}

// Returns the earliest match in the order run. No reference is added for the caller, so the
// pointer is good only while the action stays in the table or is retained elsewhere.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Impl::Record* rec = impl_->find(target)) {
        for (const auto& entry : rec->entries) {
            if (entry.action && entry.action->getTag() == tag) {
                return entry.action;
            }
        }
    }
    return nullptr;
}

// Blanked entries do not count. A sequence or other container counts as one, since its parts have
// no entries of their own.
std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    if (const Impl::Record* rec = impl_->find(target)) {
        for (const auto& entry : rec->entries) {
            count += entry.action ? 1 : 0;
        }
    }
    return count;
}

std::size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target,
                                                                  int tag) const {
    std::size_t count = 0;
    if (const Impl::Record* rec = impl_->find(target)) {
        for (const auto& entry : rec->entries) {
            count += entry.action && entry.action->getTag() == tag ? 1 : 0;
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) {
        // Remembered even without actions, so actions run later start paused too.
        impl_->obtain(target, true).paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    Impl& m = *impl_;
    Impl::Record* rec = m.find(target);
    if (!rec) {
        return;
    }
    rec->paused = false;
    // A record kept only for its pause has no purpose after this and is tidied away; during an
    // update that is put off, as the loops there rely on indices staying put.
    if (m.inUpdate) {
        rec->dirty = true;
        m.anyDirty = true;
    } else {
        m.tidy(*rec);
        m.releaseTargets();
    }
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    if (m.inUpdate) {
        return; // a call-back driving the frame loop from inside an update
    }
    // Must come before inUpdate is set: from then on records may only be appended, since the loops
    // below go by index.
    m.dropDeadRecords();
    m.inUpdate = true;
    if (Director* d = Director::peekInstance(); d && d->getActionManager() == this) {
        m.updatedFrame = d->getTotalFrames();
    }
    // Steps entry j of rec, then drops it if it is done and still in its place.
    auto stepEntry = [&m](Impl::Record& rec, std::size_t j, float frameDt) {
        // This reference is good only until step(), which may append to the same vector and move
        // its storage. After that the entry is reached by index again.
        Impl::Entry& entry = rec.entries[j];
        Action* action = entry.action;
        const float d = entry.fresh ? 0.0f : frameDt;
        entry.fresh = false;
        action->retain(); // call-backs may remove it from the table
        action->step(d);
        // The comparison guards against a call-back having removed the action, which then was
        // stopped and released already. The entry is blanked before stop(), so a removal called
        // from there does not find it and release it twice.
        if (j < rec.entries.size() && rec.entries[j].action == action && action->isDone()) {
            rec.entries[j].action = nullptr;
            rec.dirty = true;
            m.anyDirty = true;
            --m.running;
            action->stop();
            action->release();
        }
        action->release();
    };
    // Records and entries may be appended while we go: index loops see them, and what
    // they add is stepped later in this same update with dt 0.
    for (std::size_t i = 0; i < m.records.size(); ++i) {
        Impl::Record& rec = *m.records[i];
        // The pause is read before each entry, so a call-back that pauses the target holds back
        // the rest of its actions in this same frame.
        for (std::size_t j = 0; j < rec.entries.size() && !rec.paused; ++j) {
            if (rec.entries[j].action) {
                stepEntry(rec, j, dt);
            }
        }
    }
    // Actions added to records the loop had already passed.
    for (std::size_t k = 0; k < m.addedInUpdate.size(); ++k) {
        // Copied out of the list, since a step may append to it and move its storage. The action
        // may be gone by now, so its pointer is only compared until a matching entry is found.
        auto [rec, action] = m.addedInUpdate[k];
        // A paused action keeps its fresh mark, so its first step after the resume still has dt 0.
        if (rec->paused) {
            continue;
        }
        for (std::size_t j = 0; j < rec->entries.size(); ++j) {
            if (rec->entries[j].action == action) {
                // A cleared mark means the main loop came to this action after it was added and
                // has stepped it; stepping it here again would be a second step in one frame.
                if (rec->entries[j].fresh) {
                    stepEntry(*rec, j, 0.0f);
                }
                break;
            }
        }
    }
    m.addedInUpdate.clear();
    // Cleared before the tidying and the releases, so that removals called from node destructors
    // take the ordinary path and finish their own cleaning up.
    m.inUpdate = false;
    if (m.anyDirty) {
        m.anyDirty = false;
        for (std::size_t i = 0; i < m.records.size(); ++i) {
            Impl::Record& rec = *m.records[i];
            if (rec.dirty || rec.entries.empty()) {
                m.tidy(rec);
            }
        }
    }
    m.releaseTargets();
}

// Includes the actions of paused targets.
std::size_t ActionManager::totalRunningActions() const {
    return impl_->running;
}

} // namespace engine
