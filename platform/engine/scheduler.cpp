// Keyed per-node timers and per-frame updates on a deterministic clock.
//
// Each timer keeps its own clock: the seconds it has been scheduled and not paused.
// Its firing moments are fixed on that clock (first after the delay, or after one
// interval without a delay, then every interval), so a frame that spans several
// moments fires the timer once for each, and long runs never drift.
#include "platform/engine/scheduler.h"

#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"
#include "platform/engine/node.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Slack for floating-point frame times when deciding whether a moment was reached
// (the same slack the actions use, so a timer and an action due on the same frame agree).
constexpr double kTimeEpsilon = 1e-4;

struct TargetState;

struct Timer {
    Node* target = nullptr;
    // The target's entry in the table, there as long as this timer is not cancelled
    // (the table's entries stay put): the frame's pass reads the pause without a lookup.
    const TargetState* state = nullptr;
    std::string key;
    Scheduler::Callback callback;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0;     // extra calls after the first, or kRepeatForever
    double clock = 0.0;      // seconds this timer has run
    double lastMoment = 0.0; // clock value of the last call (0 before the first)
    std::uint64_t calls = 0;
    bool fresh = false; // the next pass starts the clock without adding its dt
    bool cancelled = false;

    double moment(std::uint64_t n) const {
        const double first = delay > 0.0 ? delay : interval;
        return first + double(n) * interval;
    }
    bool exhausted() const {
        return repeat != Scheduler::kRepeatForever && calls > std::uint64_t(repeat);
    }
};

struct UpdateEntry {
    Node* target = nullptr;
    const TargetState* state = nullptr; // as Timer::state
    bool cancelled = false;
};

struct TargetState {
    bool paused = false;
    std::vector<std::shared_ptr<Timer>> timers; // in scheduling order
    std::shared_ptr<UpdateEntry> update;
};

} // namespace

struct Scheduler::Impl {
    std::vector<std::shared_ptr<UpdateEntry>> updates; // in scheduling order
    std::vector<std::shared_ptr<Timer>> timers;        // in scheduling order
    std::unordered_map<const Node*, TargetState> targets;
    bool updating = false;
    bool dirty = false; // cancelled entries wait to be swept
    std::uint64_t lastPassFrame = ~std::uint64_t(0);

    bool isPaused(const Node* target) const {
        auto it = targets.find(target);
        return it != targets.end() && it->second.paused;
    }

    TargetState& stateFor(Node* target, bool paused) {
        auto [it, inserted] = targets.try_emplace(target);
        if (inserted) {
            it->second.paused = paused;
        }
        return it->second;
    }

    void dropStateIfEmpty(const Node* target) {
        auto it = targets.find(target);
        if (it != targets.end() && it->second.timers.empty() && !it->second.update &&
            !it->second.paused) {
            targets.erase(it);
        }
    }

    void sweep() {
        if (updating || !dirty) {
            return;
        }
        std::erase_if(timers, [](const std::shared_ptr<Timer>& t) { return t->cancelled; });
        std::erase_if(updates, [](const std::shared_ptr<UpdateEntry>& u) { return u->cancelled; });
        dirty = false;
    }

    void cancel(const std::shared_ptr<Timer>& t) {
        t->cancelled = true;
        dirty = true;
    }

    // A timer scheduled during a frame before this frame's pass, or by an input handler,
    // starts its clock in the coming pass; otherwise that pass's dt counts in full.
    bool startsFresh() const {
        const Director* d = Director::peekInstance();
        if (!d) {
            return false;
        }
        if (d->getEventDispatcher()->isDispatching()) {
            return true;
        }
        return d->isInFrame() && d->getTotalFrames() != lastPassFrame;
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback) {
        log("Scheduler: schedule of '" + key + "' without a target or call-back ignored");
        return;
    }
    unschedule(key, target);
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0, double(interval));
    timer->delay = std::max(0.0, double(delay));
    timer->repeat = repeat;
    timer->fresh = impl_->startsFresh();
    TargetState& state = impl_->stateFor(target, paused);
    timer->state = &state;
    impl_->timers.push_back(timer);
    state.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) {
        return;
    }
    auto& list = it->second.timers;
    for (auto t = list.begin(); t != list.end(); ++t) {
        if ((*t)->key == key) {
            impl_->cancel(*t);
            list.erase(t);
            break;
        }
    }
    impl_->dropStateIfEmpty(target);
    impl_->sweep();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) {
        return;
    }
    for (auto& t : it->second.timers) {
        impl_->cancel(t);
    }
    if (it->second.update) {
        it->second.update->cancelled = true;
        impl_->dirty = true;
    }
    impl_->targets.erase(it);
    impl_->sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) {
        return false;
    }
    for (const auto& t : it->second.timers) {
        if (t->key == key) {
            return true;
        }
    }
    return false;
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) {
        return;
    }
    TargetState& state = impl_->stateFor(target, paused);
    if (state.update) {
        return; // already called every frame
    }
    state.update = std::make_shared<UpdateEntry>();
    state.update->target = target;
    state.update->state = &state;
    impl_->updates.push_back(state.update);
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end() || !it->second.update) {
        return;
    }
    it->second.update->cancelled = true;
    it->second.update.reset();
    impl_->dirty = true;
    impl_->dropStateIfEmpty(target);
    impl_->sweep();
}

void Scheduler::pauseTarget(Node* target) {
    if (target) {
        impl_->stateFor(target, true).paused = true;
    }
}

void Scheduler::resumeTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end()) {
        it->second.paused = false;
        impl_->dropStateIfEmpty(target);
    }
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return impl_->isPaused(target);
}

void Scheduler::update(float dt) {
    Impl& s = *impl_;
    const double step = std::max(0.0, double(dt) * double(timeScale_));
    if (const Director* d = Director::peekInstance()) {
        s.lastPassFrame = d->getTotalFrames();
    }
    s.sweep();
    s.updating = true;
    // Entries added during this pass (by an update or a timer) are not visited in it.
    const std::size_t updateCount = s.updates.size();
    const std::size_t timerCount = s.timers.size();

    for (std::size_t i = 0; i < updateCount; ++i) {
        std::shared_ptr<UpdateEntry> entry = s.updates[i];
        if (entry->cancelled || entry->state->paused) {
            continue;
        }
        RefPtr<Node> keep(entry->target); // the update may remove its own node
        entry->target->update(float(step));
    }

    for (std::size_t i = 0; i < timerCount; ++i) {
        // Held here, the timer (and the call-back running) outlives an unschedule or a
        // re-schedule of its key from inside the call-back.
        std::shared_ptr<Timer> timer = s.timers[i];
        if (timer->cancelled || timer->state->paused) {
            continue;
        }
        if (timer->fresh) {
            timer->fresh = false;
        } else {
            timer->clock += step;
        }
        RefPtr<Node> keep(timer->target);
        // A zero interval means every frame once the delay has passed (no catch-up);
        // otherwise once for every moment this frame has reached.
        const bool everyFrame = timer->interval <= 0.0;
        while (!timer->cancelled && !timer->state->paused) {
            double due = timer->moment(timer->calls);
            if (everyFrame && timer->calls > 0) {
                due = timer->clock;
            }
            if (timer->clock + kTimeEpsilon < due) {
                break;
            }
            const double since = due - timer->lastMoment;
            timer->lastMoment = due;
            ++timer->calls;
            const bool last = timer->exhausted();
            if (last) {
                s.cancel(timer);
                auto it = s.targets.find(timer->target);
                if (it != s.targets.end()) {
                    std::erase(it->second.timers, timer);
                    s.dropStateIfEmpty(timer->target);
                }
            }
            timer->callback(float(since));
            if (last || everyFrame) {
                break;
            }
        }
    }

    s.updating = false;
    s.sweep();
}

} // namespace engine
