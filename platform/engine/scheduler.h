// Timers keyed per node: interval call-backs with repeat count and first delay, and
// per-frame updates. An interval timer fires once for every whole interval that has
// elapsed, so a 0.02 s timer fires 50 times in one simulated second at any frame rate.
// Firing order within a frame is deterministic: update call-backs first, then timers,
// each in the order they were scheduled. A timer's first call comes after its delay,
// or after one interval when there is no delay; an interval of 0 means once a frame.
// Its clock starts at the frame it is scheduled in: from set-up code between frames the
// next frame's dt counts in full; from a timer or update the first dt is the next
// frame's; from an input handler, or during a frame before the timers ran, the coming
// pass only starts the clock. A paused target's timers neither run nor save up calls.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();

    // Replaces any timer of the same target and key.
    void schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    // Calls target->update(dt) every frame while not paused.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Advances every timer by dt (scaled by the time scale).
    void update(float dt);
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1.0f;
};

} // namespace engine
