// The director: the one running scene, scene changes and fades, the frame, and the
// mapping of the frame to the design resolution.
#include "platform/engine/director.h"

#include "platform/base/frame_end.h"
#include "platform/base/log.h"
#include "platform/engine/actions.h"
#include "platform/engine/events.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/texture_prefetch.h"
#include "platform/render/quad_builder.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

std::unique_ptr<Director>& instanceSlot() {
    static std::unique_ptr<Director> instance;
    return instance;
}

// Set while the director object itself is destroyed: node destructors must not reach
// its half-gone managers.
bool g_destroying = false;

// Slack for floating-point frame times when deciding whether a fade has ended.
constexpr double kTimeEpsilon = 1e-4;

} // namespace

// --- TransitionFade ----------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->init(duration, scene, color)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!scene) {
        log("TransitionFade: no scene to fade to");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    in_ = scene;
    in_->retain();
    duration_ = std::max(0.0f, duration);
    color_ = color;
    return true;
}

TransitionFade::~TransitionFade() {
    if (out_) {
        out_->release();
    }
    if (in_) {
        in_->release();
    }
}

void TransitionFade::setOutScene(Scene* out) {
    if (out == out_ || out == this || out == in_) {
        return;
    }
    if (out) {
        out->retain();
    }
    if (out_) {
        out_->release();
    }
    out_ = out;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
    if (out_) {
        out_->onExitTransitionDidStart();
    }
    // The new scene runs (timers, actions) from the start of the fade; it is told the
    // fade is over only at the end.
    if (!in_->isRunning()) {
        in_->onEnter();
    }
    // Its pictures are decoded now, side by side, not one by one in its first frame.
    decodeTexturesDrawnBy(in_);
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (!finished_) {
        // Torn down before the end: both scenes leave with it.
        if (out_ && out_->isRunning()) {
            out_->onExit();
        }
        if (in_->isRunning()) {
            in_->onExit();
        }
    }
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    if (!finished_) {
        if (out_) {
            out_->cleanup();
        }
        in_->cleanup();
    }
}

void TransitionFade::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    if (double(elapsed_) + kTimeEpsilon >= double(duration_)) {
        finish();
    }
}

void TransitionFade::finish() {
    finished_ = true;
    RefPtr<TransitionFade> keep(this);
    Director* director = Director::getInstance();
    if (out_) {
        // Its exit transition started when the fade began.
        Scene* out = out_;
        out_ = nullptr;
        if (out->isRunning()) {
            out->onExit();
        }
        out->cleanup();
        out->release();
    }
    director->transitionFinished(this);
}

void TransitionFade::visit(Renderer& renderer, const DrawContext& parent) {
    const float t = duration_ > 0.0f ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    // First half: the old scene under a thickening veil; second half: the new one
    // under a thinning veil.
    Scene* shown = t < 0.5f ? out_ : in_;
    if (shown) {
        shown->visit(renderer, parent);
    }
    const float veil = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    const auto alpha = uint8_t(std::clamp(veil, 0.0f, 1.0f) * 255.0f + 0.5f);
    if (alpha == 0) {
        return;
    }
    Director* director = Director::getInstance();
    const Rect area(director->getVisibleOrigin(), director->getVisibleSize());
    const Quad q = makeQuad(parent.world, area, nullptr, Rect(), premultipliedColor(color_, alpha));
    renderer.drawQuad(q, nullptr, BlendFunc::normal());
}

// --- Director ------------------------------------------------------------------------------

Director* Director::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new Director());
    }
    return slot.get();
}

Director* Director::peekInstance() {
    return g_destroying ? nullptr : instanceSlot().get();
}

void Director::reset() {
    auto& slot = instanceSlot();
    if (!slot) {
        return;
    }
    Director* d = slot.get();
    // The scenes leave while the director and its managers still work, so that every
    // node's exit and cleanup behave as in a normal scene change.
    d->dispatcher_->cancelAllTouches();
    RefPtr<Scene> running = std::move(d->running_);
    RefPtr<Scene> next = std::move(d->next_);
    if (running) {
        d->exitScene(running.get());
    }
    running.reset();
    next.reset();
    // Fresh managers go in before the old ones are destroyed: destructors that run while
    // the old ones release what they hold find an empty, working director.
    auto oldActions = std::exchange(d->actionManager_, std::make_unique<ActionManager>());
    auto oldScheduler = std::exchange(d->scheduler_, std::make_unique<Scheduler>());
    auto oldDispatcher = std::exchange(d->dispatcher_, std::make_unique<EventDispatcher>());
    oldDispatcher->removeAllEventListeners();
    oldActions.reset();
    oldScheduler.reset();
    oldDispatcher.reset();
    d->view_.reset();
    d->renderer_ = nullptr;
    d->frameObserver_ = nullptr;
    slot.reset();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() {
    // reset() has normally emptied everything already; at process exit whatever is left
    // is simply released, with no exit call-backs.
    g_destroying = true;
    next_.reset();
    running_.reset();
    actionManager_.reset();
    scheduler_.reset();
    dispatcher_.reset();
    view_.reset();
    g_destroying = false;
}

void Director::setOpenGLView(View* view) {
    view_ = view;
    updateDesignResolution();
}

void Director::exitScene(Scene* scene) {
    if (!scene) {
        return;
    }
    RefPtr<Scene> keep(scene);
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene without a scene ignored");
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene without a scene ignored");
        return;
    }
    next_ = scene;
}

bool Director::isInTransition() const {
    if (auto* fade = running_ ? running_->asFade() : nullptr; fade && !fade->isFinished()) {
        return true;
    }
    return next_ && next_->asFade() != nullptr;
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(next_);
    if (!next || next == running_) {
        return;
    }
    // A fade still running ends at once: its new scene is the one being left now.
    if (auto* fade = running_ ? running_->asFade() : nullptr; fade && !fade->isFinished()) {
        fade->finish();
    }
    // A touch in flight belongs to the scene that goes away.
    dispatcher_->cancelAllTouches();
    if (auto* fade = next ? next->asFade() : nullptr) {
        if (fade->getInScene() == running_.get()) {
            log("Director: a fade to the scene already running ignored");
            return;
        }
        fade->setOutScene(running_.get());
        running_ = next;
        fade->onEnter();
        return;
    }
    RefPtr<Scene> old = std::move(running_);
    if (old) {
        exitScene(old.get());
    }
    running_ = next;
    next->onEnter();
    if (running_ == next && next->isRunning()) {
        dispatcher_->setEnabled(true); // every scene starts with input on
        next->onEnterTransitionDidFinish();
    }
}

void Director::transitionFinished(TransitionFade* transition) {
    if (running_.get() != transition) {
        return;
    }
    RefPtr<TransitionFade> keep(transition);
    RefPtr<Scene> in(transition->getInScene());
    running_ = in;
    transition->onExit();
    transition->cleanup();
    if (running_ == in && in->isRunning()) {
        dispatcher_->setEnabled(true); // every scene starts with input on
        in->onEnterTransitionDidFinish();
    }
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("Director: design resolution must be positive; kept the previous one");
        return;
    }
    design_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void Director::updateDesignResolution() {
    Size frame = view_ ? view_->getFrameSize() : design_;
    if (frame.width <= 0 || frame.height <= 0) {
        frame = design_;
    }
    float sx = frame.width / design_.width;
    float sy = frame.height / design_.height;
    switch (policy_) {
    case ResolutionPolicy::NoBorder:
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::ShowAll:
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::ExactFit:
        break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    // The design area, scaled, centred on the frame (it overhangs with no-border).
    const Size area(design_.width * sx, design_.height * sy);
    viewport_ = Rect((frame.width - area.width) * 0.5f, (frame.height - area.height) * 0.5f,
                     area.width, area.height);
    // The part of the design area that lands on the frame.
    visibleSize_ = Size(std::min(design_.width, frame.width / sx),
                        std::min(design_.height, frame.height / sy));
    visibleOrigin_ = Vec2((design_.width - visibleSize_.width) * 0.5f,
                          (design_.height - visibleSize_.height) * 0.5f);
}

Vec2 Director::convertFramePixelToDesign(const Vec2& pixel) const {
    const Size frame = view_ ? view_->getFrameSize() : design_;
    const float yUp = frame.height - pixel.y;
    return Vec2((pixel.x - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_);
}

void Director::drawScene() {
    if (renderer_ && running_) {
        const Size frame = view_ ? view_->getFrameSize() : design_;
        renderer_->beginFrame(frame, viewport_, Rect(Vec2(), design_));
        running_->visit(*renderer_, DrawContext{});
        renderer_->endFrame();
    }
    if (view_) {
        view_->present();
    }
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto micros = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count();
    };
    // Frames nobody draws or records (the bot, the runner without --stats) are not
    // timed: reading the clock three times a frame was a visible part of their cost.
    const bool timed = framesDrawn_ || frameObserver_;
    const Clock::time_point start = timed ? Clock::now() : Clock::time_point();
    inFrame_ = true;
    ++frames_;
    totalTime_ += double(dt);
    if (next_) {
        setNextScene();
    }
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    const Clock::time_point updated = timed ? Clock::now() : Clock::time_point();
    drawScene();
    lastUpdateMicros_ = micros(start, updated);
    lastDrawMicros_ = timed ? micros(updated, Clock::now()) : 0.0;
    inFrame_ = false;
    AutoreleasePool::drain();
    // The services above the engine finish their frame here (the progress store logs a
    // failed background save, on the main thread, within a frame of its failing).
    runFrameEndTasks();
    if (frameObserver_) {
        frameObserver_();
    }
}

} // namespace engine
