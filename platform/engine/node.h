// The scene graph: Node (transform, children in z-order, tags and names, actions,
// schedules, drawing), and the three plain node kinds every screen is made of:
// Scene (a root), Layer (a full-screen container) and LayerColor (a filled rectangle).
// Children are visited in local z-order, then in the order they arrived.
#pragma once

#include "platform/base/ref.h"
#include "platform/base/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;

// What a node hands to its children while drawing.
struct DrawContext {
    AffineTransform world; // node-to-world transform of the node being drawn
    uint8_t opacity = 255; // opacity cascaded from the parents (when enabled)
};

class Node : public Ref {
public:
    Node();
    ~Node() override;
    static Node* create();
    // Goes up whenever any node gains or loses a child or a child changes its z order,
    // so whoever ranks nodes by drawing order can tell when to rank them again.
    static std::uint64_t treeVersion();
    virtual bool init();

    // --- tree -------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Removing a child with cleanup stops its actions and schedules and detaches its
    // event listeners (recursively), then releases it.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    // Children in arrival order (drawing order is z-order, then arrival).
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children sorted in drawing order (local z-order, then arrival order).
    std::vector<Node*> childrenInDrawOrder() const;
    // The same without a copy: good until a child arrives, leaves or changes z.
    const std::vector<Node*>& drawOrder() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- geometry ---------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Normalised position inside the parent's content size.
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    // Anchor point in points (anchor * content size).
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes ignore the anchor for positioning (their origin sits at the position).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The x scale (equal to y when uniform).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    void setCascadeOpacityEnabled(bool e) { cascadeOpacity_ = e; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    virtual void setBlendFunc(const BlendFunc& f) { blend_ = f; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Everything under this node may be drawn grouped by texture (in the order each
    // texture first appears) instead of strictly in tree order: one draw call per
    // picture sheet for a layer of many small effects. Only for layers where a later
    // child of one texture covering an earlier one of another does not show.
    void setBatchedByTexture(bool on) { batchedByTexture_ = on; }
    bool isBatchedByTexture() const { return batchedByTexture_; }

    // Rectangle of the content in the parent's coordinates.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- actions ----------------------------------------------------------------
    // Runs the action on this node and returns it (the action manager retains it).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // --- scheduling -------------------------------------------------------------
    using ScheduleCallback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Calls `callback` every `interval` seconds (0 = every frame), `repeat` extra times
    // after the first call (kRepeatForever = until unscheduled), first after `delay`.
    void schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(ScheduleCallback callback, float interval, const std::string& key);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update(dt) call while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pauses and resumes this node's schedules and actions.
    void pause();
    void resume();

    // --- life in a running scene ---------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and schedules and detaches listeners, recursively.
    virtual void cleanup();

    // --- drawing ------------------------------------------------------------------
    // Draws this node and its children (z < 0 children first, then the node, then the rest).
    virtual void visit(Renderer& renderer, const DrawContext& parent);
    // Draws the node's own content; the default node draws nothing.
    virtual void draw(Renderer& renderer, const DrawContext& ctx);

    // Hit-test in world coordinates against the bounding box of the content.
    bool hitTestWorld(const Vec2& worldPoint) const;

    // Arrival counter used to order children with equal z-order.
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    void setParent(Node* p) { parent_ = p; }
    DrawContext childContext(const DrawContext& parent) const;
    void markTransformDirty();

    Node* parent_ = nullptr;
    std::vector<Node*> children_; // retained
    int localZOrder_ = 0;
    int tag_ = -1;
    std::string name_;
    std::uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool batchedByTexture_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    BlendFunc blend_ = BlendFunc::normal();

    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;

private:
    // drawOrder() is rebuilt when a child arrives, leaves or changes z.
    void invalidateDrawOrder();
    void detachChild(Node* child, bool cleanup);

    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderDirty_ = true;
    bool transitionFinished_ = false;
    // A normalised position asked for before the node had a parent.
    bool normalizedPending_ = false;
    Vec2 normalizedPosition_;
};

class TransitionFade;

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // The fade this scene is, or nullptr: asked every frame, cheaper than a cast.
    virtual TransitionFade* asFade() { return nullptr; }
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const DrawContext& ctx) override;
};

} // namespace engine
