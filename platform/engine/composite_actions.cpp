// The composite actions: sequence, spawn and the repeats. They drive their parts by
// absolute time on their own clock, so leftover time carries from one part into the
// next and long chains never drift.
#include "platform/engine/actions.h"

#include "platform/base/log.h"
#include "platform/engine/action_support.h"
#include "platform/engine/node.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace action_support;

namespace {

// Brings a container's part to `local` seconds after its start. Under an ease the part
// running at the ends gets its normalised time unclamped, so back and elastic curves
// overshoot through it; instants and finished parts always go by the clock.
void drive(FiniteTimeAction* part, double local, bool eased) {
    const double length = part->getDuration();
    if (!eased || length <= kEps) {
        part->advanceTo(local);
        return;
    }
    part->update(std::fabs(local - length) < 1e-6 ? 1.0f : float(local / length));
}

} // namespace

// --- what the composites share ------------------------------------------------------

CompositeAction::~CompositeAction() {
    for (FiniteTimeAction* part : parts_) {
        part->release();
    }
}

void CompositeAction::setParts(const std::vector<FiniteTimeAction*>& parts) {
    for (FiniteTimeAction* part : parts) {
        part->retain();
    }
    for (FiniteTimeAction* part : parts_) {
        part->release();
    }
    parts_ = parts;
    states_.assign(parts_.size(), PartState::Idle);
}

void CompositeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    states_.assign(parts_.size(), PartState::Idle);
}

void CompositeAction::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        finish(i);
    }
    ActionInterval::stop();
}

void CompositeAction::advanceTo(double seconds) {
    clock_ = seconds;
    seek(clampedClock(), false);
}

void CompositeAction::update(float t) {
    seek(double(t) * double(duration_), true);
}

void CompositeAction::enter(std::size_t i, Node* target) {
    if (states_[i] == PartState::Idle) {
        states_[i] = PartState::Active;
        parts_[i]->startWithTarget(target);
    } else if (states_[i] == PartState::Stopped) {
        states_[i] = PartState::Active; // coming back after the composite was stopped
        parts_[i]->setTarget(target);
    }
}

void CompositeAction::finish(std::size_t i) {
    if (states_[i] == PartState::Active) {
        states_[i] = PartState::Stopped;
        parts_[i]->stop();
    }
}

// --- sequence --------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        log("Sequence: one of the parts is missing; no sequence made");
        return false;
    }
    setParts(actions);
    starts_.clear();
    starts_.reserve(parts_.size());
    double total = 0.0;
    for (FiniteTimeAction* part : parts_) {
        starts_.push_back(total);
        total += double(part->getDuration());
    }
    return initWithDuration(float(total));
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    current_ = 0;
}

void Sequence::seek(double seconds, bool eased) {
    const std::size_t n = parts_.size();
    Node* const target = target_;
    if (n == 0 || !target) {
        return;
    }
    // A call-back may stop this sequence (target_ becomes null) or restart it (runs_
    // changes). Once stopped, the parts whose moment has come still finish, exactly
    // once, with the saved target (the action manager keeps it alive until the end of
    // the frame's update); no part that would go on running is started.
    const unsigned run = runs_;
    auto end = [&](std::size_t i) { return starts_[i] + double(parts_[i]->getDuration()); };

    // The part that owns this moment: every part before it has reached its end.
    std::size_t now = current_;
    while (now + 1 < n && reached(seconds, end(now))) {
        ++now;
    }
    while (now > 0 && !reached(seconds, end(now - 1))) {
        --now;
    }
    // An ease swinging back rewinds the later parts to their beginning.
    for (std::size_t i = current_; i > now; --i) {
        if (states_[i] != PartState::Idle && target_) {
            enter(i, target);
            parts_[i]->advanceTo(seconds - starts_[i]);
            if (runs_ != run) {
                return;
            }
        }
    }
    for (std::size_t i = current_; i < now; ++i) {
        enter(i, target);
        parts_[i]->advanceTo(double(parts_[i]->getDuration()));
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
    enter(now, target);
    drive(parts_[now], seconds - starts_[now], eased);
    if (runs_ != run) {
        return;
    }
    if (target_ == nullptr) {
        finish(now); // nobody else will stop it now
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(parts_.size());
    for (FiniteTimeAction* part : parts_) {
        parts.push_back(part->clone());
    }
    return copyTag(Sequence::create(parts), *this);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(parts_.size());
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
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
    setParts(actions);
    float longest = 0.0f;
    for (FiniteTimeAction* part : parts_) {
        longest = std::max(longest, part->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::seek(double seconds, bool eased) {
    Node* const target = target_;
    if (!target) {
        return;
    }
    const unsigned run = runs_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        FiniteTimeAction* part = parts_[i];
        const double length = part->getDuration();
        const bool ended = reached(seconds, length);
        // The longest parts carry an ease's overshoot; shorter ones rest at their end.
        const bool longest = reached(length, duration_);
        const bool stopped = target_ == nullptr;
        if ((stopped && !ended) || (ended && !longest && states_[i] == PartState::Stopped)) {
            continue;
        }
        enter(i, target);
        if (ended && !longest) {
            part->advanceTo(length);
        } else {
            drive(part, seconds, eased);
        }
        if (runs_ != run) {
            return;
        }
        if ((ended && !longest) || target_ == nullptr) {
            finish(i);
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(parts_.size());
    for (FiniteTimeAction* part : parts_) {
        parts.push_back(part->clone());
    }
    return copyTag(Spawn::create(parts), *this);
}

Spawn* Spawn::reverse() const {
    // Played backwards, a shorter part runs at the end of the spawn, so it waits first.
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(parts_.size());
    for (FiniteTimeAction* part : parts_) {
        FiniteTimeAction* back = part->reverse();
        if (!back) {
            return nullptr;
        }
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
    setParts({action});
    times_ = times;
    return initWithDuration(float(double(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    round_ = 0;
    zeroRoundsRun_ = false;
}

void Repeat::seek(double seconds, bool eased) {
    Node* const target = target_;
    if (!target || times_ == 0) {
        return;
    }
    const unsigned run = runs_;
    // A round ends with the inner action stopped and waiting to start afresh.
    auto endRound = [&] {
        finish(0);
        states_[0] = PartState::Idle;
    };
    const double length = inner()->getDuration();
    if (length <= kEps) {
        // Rounds of no length all happen at once, each exactly once.
        if (zeroRoundsRun_) {
            return;
        }
        zeroRoundsRun_ = true;
        for (unsigned r = 0; r < times_; ++r) {
            round_ = r;
            enter(0, target);
            inner()->advanceTo(length);
            if (runs_ != run) {
                return;
            }
            endRound();
        }
        return;
    }
    const double whole = std::floor((seconds + kEps) / length);
    const unsigned now = unsigned(std::clamp(whole, 0.0, double(times_ - 1)));
    while (round_ < now) {
        enter(0, target);
        inner()->advanceTo(length);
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
    enter(0, target);
    drive(inner(), local, eased);
    if (runs_ != run) {
        return;
    }
    if (target_ == nullptr) {
        endRound();
    }
}

Repeat* Repeat::clone() const {
    return copyTag(Repeat::create(inner()->clone(), times_), *this);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner()->reverse();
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

} // namespace engine
