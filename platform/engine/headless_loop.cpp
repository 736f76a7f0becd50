// Whole frames of a fixed interval through the director, and one finger and the keys
// through its dispatcher; the director is looked up each time, so a loop outlives
// Director::reset(). Background work ends between frames.
#include "platform/engine/headless_loop.h"

#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/render/texture_decoding.h"

#include <cmath>

namespace engine {

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

long framesIn(double seconds, double interval) {
    if (!(seconds > 0.0) || !(interval > 0.0)) {
        return 0;
    }
    return std::lround(seconds / interval);
}

} // namespace

HeadlessLoop::HeadlessLoop(double frameInterval) : interval_(frameInterval) {
    if (!(interval_ > 0.0)) {
        log("HeadlessLoop: frame interval must be positive; using 1/60 s");
        interval_ = 1.0 / 60.0;
    }
}

void HeadlessLoop::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop(float(interval_));
        // Frames here follow each other at once, not 1/60 s apart: work the game leaves
        // to a background worker (a decode a touch started), which at the real pace ends
        // in the idle time of the next few frames, would overlap hundreds of them. It
        // finishes between frames instead, counted in none, and the run stays the same
        // from one time to the next.
        finishBackgroundDecodes();
    }
}

void HeadlessLoop::advance(double seconds) {
    const long frames = framesIn(seconds, interval_);
    for (long i = 0; i < frames; ++i) {
        step();
    }
}

bool HeadlessLoop::runUntil(const std::function<bool()>& cond, double maxSeconds) {
    const long frames = framesIn(maxSeconds, interval_);
    for (long i = 0; i < frames; ++i) {
        if (cond()) {
            return true;
        }
        step();
    }
    return cond();
}

void HeadlessLoop::touchDown(const Vec2& p) {
    if (touching_) {
        // One finger: a new touch-down ends the one still held where it last was.
        touchUp(last_);
    }
    touch_.startAt(++nextId_, p);
    touching_ = true;
    start_ = last_ = p;
    dispatcher()->dispatchTouch(EventTouch::Code::Began, &touch_);
}

void HeadlessLoop::touchMove(const Vec2& p) {
    if (!touching_) {
        return;
    }
    touch_.setTouchInfo(touch_.getId(), p);
    last_ = p;
    dispatcher()->dispatchTouch(EventTouch::Code::Moved, &touch_);
}

void HeadlessLoop::touchUp(const Vec2& p) {
    if (!touching_) {
        return;
    }
    touch_.setTouchInfo(touch_.getId(), p);
    last_ = p;
    touching_ = false;
    dispatcher()->dispatchTouch(EventTouch::Code::Ended, &touch_);
}

void HeadlessLoop::touchCancel() {
    if (!touching_) {
        return;
    }
    touching_ = false;
    dispatcher()->dispatchTouch(EventTouch::Code::Cancelled, &touch_);
}

void HeadlessLoop::keyPress(KeyCode k) {
    dispatcher()->dispatchKey(k, true);
}

void HeadlessLoop::keyRelease(KeyCode k) {
    dispatcher()->dispatchKey(k, false);
}

} // namespace engine
