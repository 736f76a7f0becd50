// The scene graph: tree, geometry, life in a running scene, drawing, and the forwarding
// of actions, schedules and listeners to the director's managers.
#include "platform/engine/node.h"

#include "platform/base/log.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"
#include "platform/engine/scheduler.h"
#include "platform/render/quad_builder.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Arrival stamps are global so that equal-z siblings keep the order they were added in,
// whichever parent they came from.
std::uint64_t g_arrival = 0;
// One counter for all trees, raised by invalidateDrawOrder() when children are added, removed or
// reordered. Moving, fading or hiding a node leaves it alone.
std::uint64_t g_treeVersion = 0;

// The children as they are now, each retained, so that call-backs may add or remove
// children (or the node itself) while we walk them.
class ChildSnapshot {
public:
    // The vector is copied before anything is retained, so later changes to the node's own list do
    // not disturb the walk.
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* n : nodes_) {
            n->retain();
        }
    }
    ~ChildSnapshot() {
        for (Node* n : nodes_) {
            n->release();
        }
    }
    // A copy would release the nodes a second time without having retained them.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

private:
    std::vector<Node*> nodes_;
};

} // namespace

Node::Node() = default;

Node::~Node() {
    // Managers must not keep pointers to a node that is gone. During teardown of the
    // director there is nothing to tell.
    if (Director* d = Director::peekInstance()) {
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // Each child loses the reference addChild() took. One that is also retained elsewhere lives on
    // without a parent; no onExit() or cleanup() is called here.
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    return makeAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

// --- tree ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) {
        addChild(child, child->localZOrder_);
    } else {
        log("Node: addChild with a null child ignored");
    }
}

// The other overloads end here. A refused child is only logged, and nothing in the tree changes: a
// node must leave its old parent before it can join a new one.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node: addChild with a null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node: addChild of a node that already has a parent ignored");
        return;
    }
    // Walks from this node up to the root. With A above B above C, adding A to C meets A on the
    // third step and stops; a cycle would make the parent walks endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("Node: addChild would make a node its own ancestor; ignored");
            return;
        }
    }
    // The tree owns one reference per child; detachChild(), removeAllChildrenWithCleanup() or the
    // destructor gives it back.
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++g_arrival;
    child->markTransformDirty();
    invalidateDrawOrder();
    // A normalized position set before the node had a parent is resolved now, once: (0.5, 0.25) in
    // a 200 x 100 parent becomes (100, 25). Resizing the parent later does not move the child.
    if (child->normalizedPending_) {
        child->normalizedPending_ = false;
        child->setPosition(Vec2(child->normalizedPosition_.x * contentSize_.width,
                                child->normalizedPosition_.y * contentSize_.height));
    }
    if (running_) {
        // onEnter() may remove the child and drop the tree's reference, so it is held until the
        // checks below are done.
        RefPtr<Node> keep(child);
        child->onEnter();
        // While the transition still runs the child is not told here; this node's own
        // onEnterTransitionDidFinish() reaches it later.
        if (transitionFinished_ && child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// The tag is set before the add so that the child's onEnter() can already read it. It stays set
// even if the add is refused.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->tag_ = tag;
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->name_ = name;
    }
    addChild(child, localZOrder);
}

std::uint64_t Node::treeVersion() {
    return g_treeVersion;
}

// Both steps belong together: the flag makes drawOrder() sort again, and the version lets holders
// of an older treeVersion() notice the change.
void Node::invalidateDrawOrder() {
    drawOrderDirty_ = true;
    ++g_treeVersion;
}

// The one path for taking out a single child. With cleanup false its actions, timers and listeners
// are only paused by onExit(), so adding it to a running parent again resumes them.
void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // A call-back that removes the same child again still passes the parent check in
    // removeChild(), because parent_ is cleared last; this return stops a second release.
    if (it == children_.end()) {
        return;
    }
    // Out of the list first: a call-back below that removes the child again, or walks
    // the children, sees it gone.
    children_.erase(it);
    invalidateDrawOrder();
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    child->markTransformDirty();
    // Comes last because it may delete the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) {
        detachChild(child, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

// The parent may hold the last reference, so this node may be gone on return; a caller that goes
// on using it must retain it first.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

// Takes out one child at most, the first match in the order of children_, not in drawing order.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        detachChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        detachChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // The list is emptied before any call-back runs. A call-back that removes a sibling finds
    // nothing to release twice, and children it adds go into the new list and stay.
    children.swap(children_);
    invalidateDrawOrder();
    for (Node* child : children) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->parent_ = nullptr;
        child->markTransformDirty();
        child->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// Returns a copy, which later changes to the tree do not alter; the nodes in it are not retained.
std::vector<Node*> Node::childrenInDrawOrder() const {
    return drawOrder();
}

// Sorts a copy only when something changed and keeps it for the next calls. The reference points
// at that cache, so its contents change at the first call after an add, a removal or a new z.
const std::vector<Node*>& Node::drawOrder() const {
    if (drawOrderDirty_) {
        drawOrder_ = children_;
        std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
            if (a->localZOrder_ != b->localZOrder_) {
                return a->localZOrder_ < b->localZOrder_;
            }
            // Stamps are unique, so no two siblings compare equal and std::sort, which is not
            // stable, still gives one fixed order: z 0 stamp 5, z -1 stamp 7, z 0 stamp 6 draw as
            // 7, 5, 6.
            return a->orderOfArrival_ < b->orderOfArrival_;
        });
        drawOrderDirty_ = false;
    }
    return drawOrder_;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again must not move the node behind its siblings.
    if (z == localZOrder_) {
        return;
    }
    localZOrder_ = z;
    if (parent_) {
        // A reordered child goes after the siblings already at its new z.
        orderOfArrival_ = ++g_arrival;
        parent_->invalidateDrawOrder();
    }
}

// --- geometry --------------------------------------------------------------------------

void Node::markTransformDirty() {
    // Only this node is marked, not its children: the cache holds the step to the parent alone,
    // and world transforms are put together from these steps on demand.
    transformDirty_ = true;
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
    // An explicit position overrides a normalized one still waiting for a parent.
    normalizedPending_ = false;
    markTransformDirty();
}

// With a parent the fraction is turned into points at once and then forgotten, so it does not
// follow later changes of the parent's size.
void Node::setNormalizedPosition(const Vec2& p) {
    if (parent_) {
        const Size& s = parent_->getContentSize();
        setPosition(Vec2(p.x * s.width, p.y * s.height));
    } else {
        // Resolved against the parent's size when the node is added.
        normalizedPosition_ = p;
        normalizedPending_ = true;
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}

void Node::setColor(const Color3B& color) {
    color_ = color;
}

AffineTransform Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // Scale, then rotate (clockwise on screen, y up), both about the anchor point,
        // then move the anchor to the position (or the origin, for layers and scenes).
        const double radians = double(rotation_) * std::numbers::pi / 180.0;
        const float cs = float(std::cos(radians));
        const float sn = float(std::sin(radians));
        AffineTransform t;
        // At 90 degrees a is 0 and b is -1, so the point (1, 0) goes to (0, -1): clockwise with y
        // up.
        t.a = cs * scaleX_;
        t.b = -sn * scaleX_;
        t.c = sn * scaleY_;
        t.d = cs * scaleY_;
        const Vec2 ap = getAnchorPointInPoints();
        Vec2 pivot = position_;
        // With the anchor ignored, an unscaled, unrotated node has its lower left corner at the
        // position, yet scaling and rotation still turn about the anchor.
        if (ignoreAnchor_) {
            pivot += ap;
        }
        // Chosen so that the anchor lands exactly on the pivot. Size 100 x 50, anchor (0.5, 0.5),
        // scale 2, position (200, 100): tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50.
        t.tx = pivot.x - (t.a * ap.x + t.c * ap.y);
        t.ty = pivot.y - (t.b * ap.x + t.d * ap.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

// Each ancestor's step is applied after those below it, so it goes on the left of concat(). The
// walk ends at the topmost ancestor, whether or not that is a running scene.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The box is in the parent's coordinates and covers this node's content size, not its children.
// All four corners are needed: 100 x 50 turned by 90 degrees about its lower left corner at the
// origin gives x 0 to 50, y -100 to 0.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply(Vec2(0, 0)), t.apply(Vec2(contentSize_.width, 0)),
                             t.apply(Vec2(0, contentSize_.height)),
                             t.apply(Vec2(contentSize_.width, contentSize_.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Testing in node space makes rotation and scale count exactly, unlike the bounding box. The edges
// belong to the node, and visibility is not looked at.
bool Node::hitTestWorld(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    return p.x >= 0 && p.y >= 0 && p.x <= contentSize_.width && p.y <= contentSize_.height;
}

// --- actions ---------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction with a null action ignored");
        return nullptr;
    }
    // An action given to a node outside a running scene starts out paused; resume() in onEnter()
    // sets it going.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) {
        Director::getInstance()->getActionManager()->removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTargetByTag(this,
                                                                                               tag);
}

// --- scheduling ------------------------------------------------------------------------

void Node::schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat,
                                                      delay, !running_, key);
}

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

// Repeat 0 leaves a single call, so the delay alone decides when it comes.
void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, !running_);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// Does nothing by default; subclasses override it and call scheduleUpdate() to be clocked.
void Node::update(float) {}

// Stops this node's timers, actions and listeners, not those of its children. It does not touch
// running_, and the node is still drawn.
void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

// onEnter() calls this, so a pause() made before the node enters a running scene does not last.
void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- life in a running scene -----------------------------------------------------------

void Node::onEnter() {
    // The flags are set before the children are walked: a child that a call-back adds meanwhile is
    // entered by addChild(), is not in the snapshot, and waits for the end of the transition like
    // the rest.
    transitionFinished_ = false;
    running_ = true;
    resume();
    ChildSnapshot children(children_);
    for (Node* child : children) {
        // A sibling's call-back may have taken it out already.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so a child added by a call-back is told by addChild() instead of being
    // missed.
    transitionFinished_ = true;
    ChildSnapshot children(children_);
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Only announces the exit through the subtree; running_ stays true until onExit().
void Node::onExitTransitionDidStart() {
    ChildSnapshot children(children_);
    for (Node* child : children) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    {
        ChildSnapshot children(children_);
        for (Node* child : children) {
            // A child that a sibling's call-back removed has had its onExit() from detachChild()
            // already.
            if (child->parent_ == this && child->running_) {
                child->onExit();
            }
        }
    }
    // Runs after the children have left, the reverse of onEnter(), so during their onExit() this
    // node still counts as running.
    pause();
    running_ = false;
    transitionFinished_ = false;
}

// Removes for good what onExit() only pauses, for the whole subtree. The tree itself stays as it
// is: children keep their parent and their references.
void Node::cleanup() {
    Director* d = Director::getInstance();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    ChildSnapshot children(children_);
    for (Node* child : children) {
        if (child->parent_ == this) {
            child->cleanup();
        }
    }
}

// --- drawing ---------------------------------------------------------------------------

DrawContext Node::childContext(const DrawContext& parent) const {
    DrawContext ctx;
    ctx.world = parent.world.concat(getNodeToParentTransform());
    // Opacities multiply as fractions of 255, rounded down: 128 under 128 gives 16384 / 255 = 64,
    // and 255 leaves the other value unchanged.
    ctx.opacity = uint8_t(unsigned(opacity_) * parent.opacity / 255u);
    return ctx;
}

// Draws the subtree from back to front: children with negative z, the node itself, then the other
// children. An invisible node hides its whole subtree.
void Node::visit(Renderer& renderer, const DrawContext& parent) {
    if (!visible_) {
        return;
    }
    const DrawContext self = childContext(parent);
    DrawContext forChildren;
    forChildren.world = self.world;
    // Without cascading the children start again from full opacity, which also cuts off the fading
    // of nodes further up.
    forChildren.opacity = cascadeOpacity_ ? self.opacity : uint8_t(255);
    // Drawing does not change the tree; indices (not iterators) keep the loop safe even
    // if the order were rebuilt in place.
    const std::vector<Node*>& order = drawOrder();
    if (batchedByTexture_) {
        renderer.beginTextureGroups();
    }
    std::size_t i = 0;
    // The order is sorted by z, so the first child at 0 or above ends this loop and the second
    // goes on from the same index: of z -2, -1, 0, 3 two are drawn before the node.
    for (; i < order.size() && order[i]->localZOrder_ < 0; ++i) {
        order[i]->visit(renderer, forChildren);
    }
    draw(renderer, self);
    for (; i < order.size(); ++i) {
        order[i]->visit(renderer, forChildren);
    }
    if (batchedByTexture_) {
        renderer.endTextureGroups();
    }
}

// A plain node shows nothing itself and only groups its children.
void Node::draw(Renderer&, const DrawContext&) {}

// --- Scene, Layer, LayerColor -------------------------------------------------------------

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    // At position (0, 0) the scene covers the window from its lower left corner, while scaling and
    // rotation work about the middle.
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    // The window size is read once here; a later change does not resize the scene.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    // Placed like a scene: the position means the lower left corner, the centre is the pivot.
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        // The layer is not in the autorelease pool yet, so a failed init has to delete it
        // directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    const Size win = Director::getInstance()->getWinSize();
    // Alpha 0 makes the layer start invisible: draw() skips it until its opacity is raised.
    return initWithColor(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Names Layer's init() explicitly; LayerColor::init() calls this method and would recurse
    // without end.
    if (!Layer::init()) {
        return false;
    }
    color_ = Color3B{color.r, color.g, color.b};
    // Alpha becomes the node's opacity, so a later setOpacity() replaces it instead of multiplying
    // with it.
    opacity_ = color.a;
    // Must follow Layer::init(), which sets the size to the whole window.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const DrawContext& ctx) {
    // The opacity in ctx already includes that of the ancestors, so a layer faded out by its
    // parent costs no quad either.
    if (contentSize_.width <= 0 || contentSize_.height <= 0 || ctx.opacity == 0) {
        return;
    }
    // The corners are already in world coordinates, and no texture is used: the colour, multiplied
    // by the combined opacity, fills the content size.
    const Quad q = makeQuad(ctx.world, Rect(Vec2(), contentSize_), nullptr, Rect(),
                            premultipliedColor(color_, ctx.opacity));
    renderer.drawQuad(q, nullptr, blend_);
}

} // namespace engine
