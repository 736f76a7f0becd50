// Input dispatch: one-at-a-time touch listeners (began claims, moved/ended/cancelled
// follow the claim, optional swallowing), keyboard listeners with a distinct back key,
// scene-graph priority (the node drawn on top is asked first) and fixed priority, and
// a global switch that turns all dispatch off and on at once.
#pragma once

#include "platform/base/ref.h"
#include "platform/base/types.h"

#include <functional>
#include <memory>

namespace engine {

class Node;

class Touch {
public:
    int getId() const { return id_; }
    // Positions in design (world) coordinates, y up.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Used by the input backends.
    void setTouchInfo(int id, const Vec2& location);
    void startAt(int id, const Vec2& location);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class Code { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Code c) : Event(Type::Touch), code_(c) {}
    Code getEventCode() const { return code_; }

private:
    Code code_;
};

enum class KeyCode {
    None,
    Back, // Escape, Backspace and the phone's back key all arrive as this
    Enter,
    Space,
    F3,
    F12,
    Left,
    Right,
    Up,
    Down,
    Other,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode k, bool pressed) : Event(Type::Keyboard), key_(k), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    Type getType() const { return type_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }
    void setAssociatedNode(Node* n) { node_ = n; }
    int getFixedPriority() const { return fixedPriority_; }
    void setFixedPriority(int p) { fixedPriority_ = p; }
    bool isRegistered() const { return registered_; }
    void setRegistered(bool r) { registered_ = r; }

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr; // scene-graph priority when set; not retained
    int fixedPriority_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    // Return true from began to claim the touch: only claiming listeners get the rest.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch keeps it from every listener asked later.
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Asked in drawing order from the top: the node drawn last is asked first.
    // The listener is retained until removed or its node is cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Lower priority values are asked first; fixed listeners with priority < 0 come
    // before the scene graph, the others after it. Priority 0 is not allowed.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // Switches all dispatch off or on at once (touches and keys alike).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Delivered by the input backends (and the headless loop). Nothing is delivered
    // while dispatch is switched off or a scene fade runs; scene-graph listeners are
    // asked only while their node is running, not paused, and in the running scene.
    void dispatchTouch(EventTouch::Code code, Touch* touch);
    void dispatchKey(KeyCode key, bool pressed);
    // Sees every touch and key handed to the dispatcher, delivered or not, before it is
    // delivered (the play recorder writes them down). Empty functions see nothing.
    using TouchObserver = std::function<void(EventTouch::Code code, const Vec2& location)>;
    using KeyObserver = std::function<void(KeyCode key, bool pressed)>;
    void setInputObservers(TouchObserver touches, KeyObserver keys);
    // Ends every claimed touch: claimers get onTouchCancelled (a scene change does this).
    void cancelAllTouches();

    std::size_t listenerCount() const;
    // True while a touch or key is being delivered: actions and timers that handlers
    // start are clocked from the coming frame.
    bool isDispatching() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
    TouchObserver touchObserver_;
    KeyObserver keyObserver_;
};

} // namespace engine
