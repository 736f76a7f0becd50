// The eases: wrappers that bend the normalised time of the action they wrap.
#include "platform/engine/actions.h"

#include "platform/base/log.h"
#include "platform/engine/action_support.h"

#include <cmath>
#include <numbers>

namespace engine {

using namespace action_support;

namespace {

// Creates an eased wrapper: init with the inner action, then the wrapper's own settings.
template <typename E, typename Setup> E* createEase(ActionInterval* inner, Setup setup) {
    // The new object starts with one reference held here, so a failed init has to delete it
    // directly. On success autorelease hands that reference to the pool, and a caller who wants
    // the ease to outlive the pool's next drain must retain it. Setup runs only after init has
    // accepted the inner action.
    E* ease = new E();
    if (!ease->initWithAction(inner)) {
        delete ease;
        return nullptr;
    }
    setup(*ease);
    ease->autorelease();
    return ease;
}

// Four parabolas, each reaching exactly 1 where the next begins, since k is 2.75 squared. The
// first ends at t = 1/2.75 with k * t * t = 1; the second dips to 0.75 at 1.5/2.75 and is back at
// 1 by 2/2.75. The later dips are shallower, to 0.9375 and 0.984375, and the last arc ends at 1
// for t = 1.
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

// --- easing ----------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) {
        log("Ease: no action to ease");
        return false;
    }
    // Retaining the new action before releasing the old one matters when both are the same object,
    // which the release could otherwise destroy.
    inner->retain();
    if (inner_) {
        inner_->release();
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    // Still null when init was refused.
    if (inner_) {
        inner_->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // A container may have stopped the inner action already, so it is stopped only while it has a
    // target.
    if (inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (target_) {
        if (!inner_->getTarget()) {
            // Only the target is put back. Calling startWithTarget here would start the inner
            // action afresh in the middle of its run.
            inner_->setTarget(target_); // coming back after a container stopped us
        }
        // The end bypasses the curve, so rounding in ease() can't leave the inner action short of
        // its final state.
        inner_->update(t >= 1.0f ? 1.0f : ease(t));
    }
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return createEase<EaseIn>(inner, [rate](EaseIn& e) { e.rate_ = rate; });
}
float EaseIn::ease(float t) const {
    return std::pow(clamp01(t), rate_);
}
EaseIn* EaseIn::clone() const {
    return copyTag(EaseIn::create(inner_->clone(), rate_), *this);
}
// Running a curve backwards gives 1 - ease(1 - t), which for an ease-in is the ease-out of the
// same rate. With rate 2 and t = 0.25, that is 1 - 0.75 * 0.75 = 0.4375, the value EaseOut
// returns. An inner action without a reverse yields null.
ActionEase* EaseIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? copyTag(EaseOut::create(back, rate_), *this) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return createEase<EaseOut>(inner, [rate](EaseOut& e) { e.rate_ = rate; });
}
float EaseOut::ease(float t) const {
    // The clamp also keeps the base of the power from going negative, where a fractional rate
    // would give NaN.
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
    // Each half is a power curve squeezed into half the range. With rate 2, t = 0.25 gives 0.125
    // and t = 0.75 gives 0.875; both halves meet at 0.5.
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
    // The period is a divisor in ease(), so zero or a negative value is replaced by 0.3.
    return createEase<EaseElasticInOut>(
        inner, [period](EaseElasticInOut& e) { e.period_ = period > 0.0f ? period : 0.3f; });
}
float EaseElasticInOut::ease(float t) const {
    // The envelope is small but not zero at the ends, so 0 and 1 are returned outright.
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // A sine wave of the given period under an exponential envelope, mirrored at the middle.
    const float u = 2.0f * t - 1.0f;
    // A quarter-period shift puts the wave at -1 when u = 0, so both branches give 0.5 there and
    // the curve has no jump.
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
    // The result leaves the 0 to 1 range, so the inner action must cope with that: t = 0.25 gives
    // about -0.1 and t = 0.75 about 1.1.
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
float EaseBounceInOut::ease(float t) const {
    t = clamp01(t);
    if (t < 0.5f) {
        // The first half is the bounce turned round in time and value. For t = 0.25,
        // bounceOut(0.5) is 0.765625, so the result is about 0.117.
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

} // namespace engine
