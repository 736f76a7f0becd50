// The deterministic host loop for tests, the scenario runner, bots and benchmarks:
// it advances the director by whole frames of a fixed interval and injects touches
// and keys through the same dispatcher the desktop game uses. Background decodes end
// between its frames, as they would in a real frame's idle time.
#pragma once

#include "platform/base/types.h"
#include "platform/engine/events.h"

#include <functional>

namespace engine {

class HeadlessLoop {
public:
    explicit HeadlessLoop(double frameInterval = 1.0 / 60.0);

    double frameInterval() const { return interval_; }
    // Runs n frames, each followed by the end of any background decode under way.
    void step(int frames = 1);
    // Runs the whole frames that fit in `seconds` (rounded to the nearest frame).
    void advance(double seconds);
    // Runs frames until cond() holds (checked before each frame) or maxSeconds pass.
    // Returns whether cond() held.
    bool runUntil(const std::function<bool()>& cond, double maxSeconds);

    // One finger at a time, in design coordinates.
    void touchDown(const Vec2& p);
    void touchMove(const Vec2& p);
    void touchUp(const Vec2& p);
    void touchCancel();
    bool isTouching() const { return touching_; }
    Vec2 touchStart() const { return start_; }
    void keyPress(KeyCode k);
    void keyRelease(KeyCode k);

private:
    double interval_;
    Touch touch_;
    bool touching_ = false;
    Vec2 start_;
    Vec2 last_;
    int nextId_ = 0;
};

} // namespace engine
