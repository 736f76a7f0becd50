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
    for (FiniteTimeAction* part : actions_) {
        part->release();
    }
    actions_ = actions;
    starts_.clear();
    double total = 0.0;
    for (FiniteTimeAction* part : actions_) {
        part->retain();
        starts_.push_back(total);
        total += double(part->getDuration());
    }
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

void Sequence::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == PartState::Active) {
            states_[i] = PartState::Stopped;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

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
    while (now + 1 < n && reached(seconds, end(now))) {
        ++now;
    }
    while (now > 0 && !reached(seconds, end(now - 1))) {
        --now;
    }
    // An ease swinging back rewinds the later parts to their beginning.
    for (std::size_t i = current_; i > now; --i) {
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
        actions_[i]->advanceTo(double(actions_[i]->getDuration()));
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
    drive(actions_[now], seconds - starts_[now], eased);
    if (runs_ != run) {
        return;
    }
    if (target_ == nullptr) {
        finish(now); // nobody else will stop it now
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    parts.reserve(actions_.size());
    for (FiniteTimeAction* part : actions_) {
        parts.push_back(part->clone());
    }
    return copyTag(Sequence::create(parts), *this);
}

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
        if ((stopped && !ended) || (ended && !longest && states_[i] == PartState::Stopped)) {
            continue;
        }
        if (states_[i] == PartState::Idle) {
            states_[i] = PartState::Active;
            part->startWithTarget(target);
        } else if (states_[i] == PartState::Stopped) {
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
