// The director runs one scene at a time and drives the frame: timers and actions,
// then drawing, then the autorelease pool. It owns the scheduler, the action manager
// and the event dispatcher, replaces scenes (optionally through a fade), pauses the
// main loop, stops and starts the frame loop, and maps the frame to the design
// resolution with the no-border policy (cover the screen, keep the aspect, crop).
#pragma once

#include "platform/base/types.h"
#include "platform/engine/node.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

enum class ResolutionPolicy {
    NoBorder, // cover the whole frame, keep the aspect ratio, crop what does not fit
    ShowAll,  // fit inside the frame, keep the aspect ratio, letterbox
    ExactFit, // stretch
};

// The drawing surface the director draws into: its size in pixels and its name.
// Backends (headless, SDL) derive from it.
class View : public Ref {
public:
    virtual Size getFrameSize() const { return frameSize_; }
    virtual void setFrameSize(const Size& s) { frameSize_ = s; }
    const std::string& getViewName() const { return name_; }
    void setViewName(const std::string& n) { name_ = n; }
    // Presents the drawn frame (swap buffers); the headless view does nothing.
    virtual void present() {}
    virtual void setFrameStatisticsDisplay(bool) {}

protected:
    Size frameSize_{768, 1136};
    std::string name_;
};

// A scene change through a fade of the given colour: the old scene fades to the
// colour during the first half, the new one from it during the second. Both scenes run
// meanwhile (the new one has had onEnter). No touch or key is delivered from the moment
// the fade is asked for until it ends; it ends on the first frame whose time is at least
// the asking frame's time plus the duration, and the new scene then gets
// onEnterTransitionDidFinish (inside that frame's timer pass).
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene,
                                  const Color3B& color = Color3B::black());
    using Scene::init;
    bool init(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;
    TransitionFade* asFade() override { return this; }
    Scene* getInScene() const { return in_; }
    float getDuration() const { return duration_; }
    // Used by the director.
    void setOutScene(Scene* out);
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const DrawContext& parent) override;
    bool isFinished() const { return finished_; }

private:
    friend class Director; // ends a fade early when another scene change comes
    void finish();
    Scene* in_ = nullptr;  // retained
    Scene* out_ = nullptr; // retained
    float duration_ = 0.0f;
    Color3B color_;
    float elapsed_ = 0.0f;
    bool finished_ = false;
};

class Director {
public:
    static Director* getInstance();
    // The director if it exists and is not being torn down; never creates one. Used by
    // node and listener destructors, which may run while the director goes away.
    static Director* peekInstance();
    // Tears everything down (scenes, timers, actions, listeners); for tests and exit.
    static void reset();

    void setOpenGLView(View* view);
    View* getOpenGLView() const { return view_.get(); }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Off in a run that never draws a frame (the runner without --draw, the bot, the
    // soak): decorative motion is then only counted, and pictures are not decoded
    // ahead of use, since nothing will ever look at them. On by default.
    void setFramesDrawn(bool on) { framesDrawn_ = on; }
    bool areFramesDrawn() const { return framesDrawn_; }
    // The same, asked from where no director may exist (yet, or any more): as drawn then.
    static bool framesAreDrawn() {
        const Director* director = peekInstance();
        return director == nullptr || director->areFramesDrawn();
    }

    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame (a TransitionFade
    // passed here runs the fade). The last request before a frame wins; a request
    // during a fade ends that fade at once and leaves its new scene.
    void replaceScene(Scene* scene);
    // The running scene; the fade itself while one runs.
    Scene* getRunningScene() const { return running_.get(); }
    // A fade is running or has been asked for.
    bool isInTransition() const;

    // Pausing the main loop stops timers and actions but keeps drawing.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stopping the frame loop (background) stops everything, drawing included.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    // Recomputes the visible rectangle; call when the frame size changes.
    void updateDesignResolution();
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    // The design size (what the game lays out against).
    Size getWinSize() const { return design_; }
    // Design points to frame pixels scale, and the frame-pixel viewport of the design area.
    float getContentScaleX() const { return scaleX_; }
    float getContentScaleY() const { return scaleY_; }
    Rect getViewportInPixels() const { return viewport_; }
    // Frame pixels (y down, origin top-left) to design coordinates (y up).
    Vec2 convertFramePixelToDesign(const Vec2& pixel) const;

    // One frame: pending scene change, timers and actions (unless paused), drawing,
    // the autorelease pool, then the frame-end tasks (platform/base/frame_end.h) and the
    // frame observer. Does nothing while the frame loop is stopped.
    void mainLoop(float dt);
    double getTotalTime() const { return totalTime_; }
    std::uint64_t getTotalFrames() const { return frames_; }
    // True while mainLoop runs: actions and timers started now are clocked from this
    // frame's time.
    bool isInFrame() const { return inFrame_; }
    // Wall-clock cost of the last frame: timers and actions, then drawing (microseconds).
    // Zero for frames that are neither drawn nor watched by a frame observer.
    double getLastUpdateMicros() const { return lastUpdateMicros_; }
    double getLastDrawMicros() const { return lastDrawMicros_; }
    // Called at the end of every frame, after drawing (the frame recorder listens here).
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }

    ~Director();

private:
    friend class TransitionFade;
    Director();
    void setNextScene();
    void drawScene();
    // Called by a fade when it ends: its incoming scene becomes the running scene.
    void transitionFinished(TransitionFade* transition);
    void exitScene(Scene* scene);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    RefPtr<View> view_;
    Renderer* renderer_ = nullptr;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool paused_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    bool framesDrawn_ = true;
    double interval_ = 1.0 / 60.0;
    double totalTime_ = 0.0;
    std::uint64_t frames_ = 0;
    Size design_{768, 1136};
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    Size visibleSize_{768, 1136};
    Vec2 visibleOrigin_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    Rect viewport_{0, 0, 768, 1136};
    bool inFrame_ = false;
    double lastUpdateMicros_ = 0.0, lastDrawMicros_ = 0.0;
    std::function<void()> frameObserver_;
};

} // namespace engine
