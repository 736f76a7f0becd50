// Timed actions run on nodes: moves, jumps, scales, rotations, fades, delays,
// call-backs, removal, sequences, spawns, repeats, cardinal splines and eased
// wrappers. Every action has a tag, can be cloned, and most can be reversed.
// Timing: an action's clock starts when it is run; each frame adds the frame's dt;
// an action of duration D run at time T finishes on the first frame whose time is
// at least T + D (within kTimeEpsilon, so 0.15 s is exactly 9 frames at 60 fps), and a
// zero-length action finishes on the frame it starts.
// - Run between frames (set-up code, tests): T is the last frame's time, so the next
//   frame's dt counts in full.
// - Run during a frame (a timer, an update, another action's call-back) or by a touch
//   or key handler: T is that frame's time (for input, the coming frame's); the first
//   step comes in that frame's action update with dt 0. An action started from another
//   action's call-back is stepped later in the same update with dt 0, never twice.
// - Sequences, spawns and repeats keep one clock for all their parts: a part starts
//   at the exact time its predecessors end (leftover time carries over), so long
//   chains never drift, and several zero-length parts may run in one frame, each once.
#pragma once

#include "platform/base/ref.h"
#include "platform/base/types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Slack for floating-point frame times when deciding whether a moment was reached.
    static constexpr double kTimeEpsilon = 1e-4;

    // A fresh, not yet started copy (autoreleased).
    virtual Action* clone() const = 0;
    // The reverse action (autoreleased), or nullptr when the action cannot be reversed.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances the action by dt seconds (called once a frame by the action manager).
    virtual void step(float dt) = 0;
    // Applies the action at normalised time t in [0, 1].
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return target_; }
    void setTarget(Node* t) { target_ = t; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }
    // Brings a started action to `seconds` after its start. Sequences, spawns and
    // repeats drive their parts with it so that every part reads the one clock of its
    // container instead of summing frame steps of its own.
    virtual void advanceTo(double seconds) = 0;

protected:
    float duration_ = 0.0f;
};

// Base of every action that lasts a time.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void advanceTo(double seconds) override;
    bool isDone() const override;
    float getElapsed() const { return float(clock_); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    // Normalised time for the current clock, 1 once the duration has been reached.
    float progress() const;
    // The clock clamped to [0, duration], snapped to the end within kTimeEpsilon.
    double clampedClock() const;
    double clock_ = 0.0; // seconds since start, kept in double so long runs don't drift
    // Counts starts, so a container notices when a part's call-back restarted it.
    unsigned runs_ = 0;
};

// Base of actions that happen at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void advanceTo(double seconds) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool done_ = false;
};

// --- instant actions ---------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override; // the same call-back

private:
    std::function<void()> fn_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    bool cleanup_ = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override; // a hide
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override; // a show
};

// --- interval actions --------------------------------------------------------------

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    bool init(float d) { return initWithDuration(d); }
    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, const Vec2& delta);
    bool init(float d, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float d, const Vec2& position);
    bool init(float d, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float d, const Vec2& delta, float height, int jumps);
    bool init(float d, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_, start_, previous_;
    float height_ = 0.0f;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float d, const Vec2& position, float height, int jumps);
    bool init(float d, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s);
    static ScaleTo* create(float d, float sx, float sy);
    bool init(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float d, float s);
    static ScaleBy* create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float degrees);
    bool init(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }

private:
    float target_deg_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float d, float degrees);
    bool init(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float d, uint8_t opacity);
    bool init(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }

protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);
    FadeIn* clone() const override;
    FadeTo* reverse() const override; // a fade out
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);
    FadeOut* clone() const override;
    FadeTo* reverse() const override; // a fade in
};

// What Sequence, Spawn and Repeat share: they hold their parts (retained), keep for
// each part whether it has been started and whether it runs, and drive the parts by
// absolute time on their own clock, so leftover time carries from one part into the
// next and long chains never drift.
class CompositeAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override; // stops the parts that run
    void advanceTo(double seconds) override;
    void update(float t) override;
    ~CompositeAction() override;

protected:
    // Where a part stands.
    enum class PartState : std::uint8_t { Idle, Active, Stopped };

    // Takes the parts (none may be null), retaining them and releasing earlier ones.
    void setParts(const std::vector<FiniteTimeAction*>& parts);
    // Part i joins the target: started the first time, given the target back after a stop.
    void enter(std::size_t i, Node* target);
    // Part i stops if it runs.
    void finish(std::size_t i);
    // Brings the parts to `seconds` on the composite's clock (outside [0, duration] only
    // when an ease overshoots; `eased` when an ease drives it).
    virtual void seek(double seconds, bool eased) = 0;

    std::vector<FiniteTimeAction*> parts_; // retained
    std::vector<PartState> states_;
};

// Runs its actions one after another. Its duration is the sum of theirs. Parts that
// an ease drives back and forth are rewound, not restarted; call-backs run once.
class Sequence : public CompositeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    Sequence* clone() const override;
    Sequence* reverse() const override; // nullptr if any part cannot be reversed

private:
    void seek(double seconds, bool eased) override;
    std::vector<double> starts_; // start time of each part
    std::size_t current_ = 0;    // the parts before it have reached their end
};

// Runs its actions together. Its duration is the longest of theirs.
class Spawn : public CompositeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    void seek(double seconds, bool eased) override;
};

// Runs its action `times` times back to back on one clock.
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

private:
    // The one part: the repeated action.
    FiniteTimeAction* inner() const { return parts_.front(); }
    void seek(double seconds, bool eased) override;
    unsigned times_ = 1;
    unsigned round_ = 0;         // the round being played (the last one stays current once done)
    bool zeroRoundsRun_ = false; // a zero-length inner action runs all its rounds at once
};

// Runs its action again and again; never done. Round k starts exactly k inner durations
// after the start.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double seconds) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return inner_; }
    std::uint64_t getCompletedRounds() const { return rounds_; }
    ~RepeatForever() override;

private:
    ActionInterval* inner_ = nullptr; // retained
    std::uint64_t rounds_ = 0;        // completed runs of the inner action
    bool innerStarted_ = false;
};

// Moves the target along a cardinal spline through the given points (the first point
// is where the move starts). Tension 0 gives a Catmull-Rom curve.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float d, const std::vector<Vec2>& points, float tension);
    bool init(float d, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;

private:
    std::vector<Vec2> points_;
    float tension_ = 0.0f;
    float deltaT_ = 0.0f;
};

// --- easing ----------------------------------------------------------------------------

// Wraps an interval action and bends its time curve.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The eased time for a linear time t in [0, 1].
    virtual float ease(float t) const = 0;
    ~ActionEase() override;

protected:
    ActionInterval* inner_ = nullptr; // retained
};

// Easing curves (t^rate shapes and the usual Penner curves): EaseIn t^rate, EaseOut
// 1 - (1 - t)^rate, EaseInOut the two halves joined at (0.5, 0.5).
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    ActionEase* reverse() const override;

private:
    float rate_ = 2.0f;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
    ActionEase* reverse() const override;

private:
    float rate_ = 2.0f;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);
    float ease(float t) const override;
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;

private:
    float rate_ = 2.0f;
};

class EaseElasticInOut : public ActionEase {
public:
    static EaseElasticInOut* create(ActionInterval* inner, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;

private:
    float period_ = 0.3f;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
};

// Owns every running action, per target node, and steps them once a frame.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    // Whether a child of `parent` runs an action and none carrying one of `ignoredTags`
    // (decorations that never hold anything up). Walks the targets with actions, not
    // the children, so a still board with many pieces costs next to nothing.
    bool anyChildBusy(const Node* parent, std::initializer_list<int> ignoredTags) const;
    // Whether a child of `parent`, other than `ignoredChildren`, runs an action that
    // carries none of `ignoredTags` (its other actions still count). Walks the targets
    // with actions, as anyChildBusy does.
    bool anyChildRunsUntagged(const Node* parent, std::initializer_list<int> ignoredTags,
                              std::initializer_list<const Node*> ignoredChildren) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Steps every running action; actions finished in this step are stopped and dropped.
    void update(float dt);
    std::size_t totalRunningActions() const;
    ActionManager();
    ~ActionManager();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
