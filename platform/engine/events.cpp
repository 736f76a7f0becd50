// Touch and key delivery. Listeners are asked in priority order: fixed priorities
// below zero, then scene-graph listeners from the node drawn on top down, then fixed
// priorities above zero. Delivery works on a snapshot of retained listeners, so handlers
// may add and remove listeners (and nodes) freely; removed ones are not called again.
#include "platform/engine/events.h"

#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// --- Touch and listeners -----------------------------------------------------------------

void Touch::setTouchInfo(int id, const Vec2& location) {
    // The old location is saved before it is overwritten. A touch that starts at (10,10) and moves
    // to (14,10) then has previous (10,10) and location (14,10), while start_ stays put.
    id_ = id;
    previous_ = location_;
    location_ = location;
}

// Start, previous and current location begin equal, so a new touch reports no movement and nothing
// carries over from an earlier touch kept in the same object.
void Touch::startAt(int id, const Vec2& location) {
    id_ = id;
    start_ = previous_ = location_ = location;
}

// The new listener belongs to the autorelease pool, which the director drains in each running
// frame. Registering it before then keeps it alive, since its Entry holds a reference.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return makeAutoreleased<EventListenerKeyboard>();
}

// --- EventDispatcher -----------------------------------------------------------------------

namespace {

// Pausing is stored here and not on the listener, so checking it takes an entry lookup; see
// stillLive().
struct Entry {
    RefPtr<EventListener> listener;
    bool paused = false; // paused with its node
};

// Made when onTouchBegan returns true. Later events of that touch id go to its claim holders
// alone, with no new ordering pass.
struct Claim {
    int touchId = 0;
    RefPtr<EventListener> listener;
    Touch last; // where the touch was last seen, for a cancel that comes from elsewhere
};

// Visiting order of every node of the running scene that has a listener (larger is drawn
// later, so nearer the top).
using DrawRank = std::unordered_map<const Node*, std::size_t>;

// The walk ends once every wanted node has its rank: only their order matters, and a
// touch during play would otherwise visit the whole tree.
void rankNodes(const Node* node, const DrawRank& wanted, DrawRank& ranks, std::size_t& counter) {
    if (ranks.size() >= wanted.size()) {
        return;
    }
    const std::vector<Node*>& order = node->drawOrder();
    // Relies on drawOrder() putting negative z orders first: those children draw behind their
    // parent, so they must get lower ranks than the parent itself.
    std::size_t i = 0;
    for (; i < order.size() && order[i]->getLocalZOrder() < 0; ++i) {
        rankNodes(order[i], wanted, ranks, counter);
    }
    // With a child A at z -1 and a child B at z 0, A gets 1, this node 2 and B 3, so B is asked
    // first and A last. Nodes nobody wants still advance the counter but get no rank.
    ++counter;
    if (wanted.count(node) != 0) {
        ranks[node] = counter;
    }
    for (; i < order.size() && ranks.size() < wanted.size(); ++i) {
        rankNodes(order[i], wanted, ranks, counter);
    }
}

} // namespace

struct EventDispatcher::Impl {
    // The ranks found last for one type of listener: reused while the tree, the running
    // scene and the nodes wanted are the same.
    struct RankCache {
        const Scene* scene = nullptr;
        std::uint64_t treeVersion = 0;
        DrawRank wanted, ranks;
        // Keeps a cache that was never filled from matching on its default values.
        bool valid = false;
    };
    // One cache per type, because touch and keyboard listeners usually sit on different nodes and
    // would keep overwriting a shared one.
    std::map<EventListener::Type, RankCache> rankCaches;
    std::vector<Entry> entries; // in registration order
    std::vector<Claim> claims;  // listeners holding a touch, in the order they were asked
    int depth = 0;              // nested deliveries in progress
    bool dirty = false;         // removed entries wait to be swept

    Entry* find(const EventListener* l) {
        for (Entry& e : entries) {
            if (e.listener.get() == l) {
                return &e;
            }
        }
        return nullptr;
    }

    // Erases removed entries and their claims, but not before the outermost delivery has returned.
    // If a handler removes a listener at depth 1, the entry is just marked and dirty stays set;
    // the sweep that ends the delivery, at depth 0, erases it. A claim lost this way gets no
    // onTouchCancelled.
    void sweep() {
        if (depth > 0 || !dirty) {
            return;
        }
        std::erase_if(entries, [](const Entry& e) { return !e.listener->isRegistered(); });
        std::erase_if(claims, [](const Claim& c) { return !c.listener->isRegistered(); });
        dirty = false;
    }

    // Clearing the flag takes effect at once, since live() tests it, while the entry stays in the
    // vector until sweep(). Callers must follow up with sweep().
    void unregister(Entry& e) {
        if (e.listener->isRegistered()) {
            e.listener->setRegistered(false);
            dirty = true;
        }
    }

    // Whether a listener may be called now.
    bool live(const Entry& e) const {
        const EventListener* l = e.listener.get();
        if (!l->isRegistered() || !l->isEnabled() || e.paused) {
            return false;
        }
        // A listener without a node has a fixed priority and needs no running node. One tied to a
        // node goes silent as soon as that node leaves the running tree, even while still
        // registered.
        const Node* node = l->getAssociatedNode();
        return node == nullptr || node->isRunning();
    }

    // The listeners of one type in the order they are asked.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) {
        std::vector<const Entry*> before, after;
        std::vector<std::pair<std::size_t, const Entry*>> graph;
        DrawRank wanted;
        for (const Entry& e : entries) {
            if (e.listener->getType() != type || !live(e)) {
                continue;
            }
            if (const Node* node = e.listener->getAssociatedNode()) {
                // The value is always 0, so comparing this map with the cached one compares just
                // the sets of nodes.
                wanted.emplace(node, 0);
            } else if (e.listener->getFixedPriority() < 0) {
                before.push_back(&e);
            } else {
                after.push_back(&e);
            }
        }
        Director* director = Director::peekInstance();
        // Without a running scene no node gets a rank, so scene-graph listeners drop out and fixed
        // priorities alone are asked.
        const Scene* scene = director ? director->getRunningScene() : nullptr;
        RankCache& cache = rankCaches[type];
        if (!cache.valid || cache.scene != scene || cache.treeVersion != Node::treeVersion() ||
            cache.wanted != wanted) {
            cache.ranks.clear();
            if (!wanted.empty() && scene != nullptr) {
                std::size_t counter = 0;
                rankNodes(scene, wanted, cache.ranks, counter);
            }
            cache.scene = scene;
            cache.treeVersion = Node::treeVersion();
            // Moved only after rankNodes() has used it; the code below reads the ranks and not
            // this map.
            cache.wanted = std::move(wanted);
            cache.valid = true;
        }
        const DrawRank& ranks = cache.ranks;
        for (const Entry& e : entries) {
            const Node* node = e.listener->getAssociatedNode();
            if (e.listener->getType() != type || !node || !live(e)) {
                continue;
            }
            // Nodes outside the running scene are not asked.
            auto it = ranks.find(node);
            if (it != ranks.end()) {
                graph.emplace_back(it->second, &e);
            }
        }
        auto byPriority = [](const Entry* a, const Entry* b) {
            return a->listener->getFixedPriority() < b->listener->getFixedPriority();
        };
        std::stable_sort(before.begin(), before.end(), byPriority);
        std::stable_sort(after.begin(), after.end(), byPriority);
        // Top first; several listeners on one node keep their registration order.
        std::stable_sort(graph.begin(), graph.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<RefPtr<EventListener>> out;
        out.reserve(before.size() + graph.size() + after.size());
        for (const Entry* e : before) {
            out.emplace_back(e->listener);
        }
        for (const auto& g : graph) {
            out.emplace_back(g.second->listener);
        }
        for (const Entry* e : after) {
            out.emplace_back(e->listener);
        }
        return out;
    }

    // Checked again just before each call, because the list was taken before the first handler ran
    // and an earlier handler may have removed, disabled or paused this listener, or taken its node
    // off the scene.
    bool stillLive(const EventListener* l) {
        const Entry* e = find(l);
        return e && live(*e);
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

// Listeners can outlive the dispatcher when others hold references. Clearing the flag lets them be
// registered again, and clearing the node leaves them no pointer to one that may be gone.
EventDispatcher::~EventDispatcher() {
    for (Entry& e : impl_->entries) {
        e.listener->setRegistered(false);
        e.listener->setAssociatedNode(nullptr);
    }
}

// Checks come before changes, so a refused listener keeps its old state. The entry starts
// unpaused, but live() still holds it back until the node is running.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node; ignored");
        return;
    }
    // The flag lives on the listener itself, so this also refuses one registered with another
    // dispatcher.
    if (listener->isRegistered()) {
        log("EventDispatcher: listener added twice; ignored");
        return;
    }
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    impl_->entries.push_back(Entry{RefPtr<EventListener>(listener), false});
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        log("EventDispatcher: null listener ignored");
        return;
    }
    // ordered() files a listener with no node under "after" unless its priority is below zero, so
    // 0 would land behind the scene graph rather than at its level.
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for the scene graph; ignored");
        return;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher: listener added twice; ignored");
        return;
    }
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(priority);
    listener->setRegistered(true);
    impl_->entries.push_back(Entry{RefPtr<EventListener>(listener), false});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) {
        return;
    }
    if (Entry* e = impl_->find(listener)) {
        // The entry may hold the last reference; this one delays the listener's destruction until
        // sweep() has finished with the vector.
        RefPtr<EventListener> keep(listener);
        impl_->unregister(*e);
        impl_->sweep();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    bool any = false;
    for (Entry& e : impl_->entries) {
        if (e.listener->getAssociatedNode() == node && e.listener->isRegistered()) {
            impl_->unregister(e);
            any = true;
        }
    }
    // Recursion starts after the loop over entries has ended, because a child's call may sweep and
    // shift the vector.
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
    if (any) {
        impl_->sweep();
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (Entry& e : impl_->entries) {
        impl_->unregister(e);
    }
    impl_->sweep();
}

// Sets a plain flag with no count, so one resume undoes several pauses. It touches just the
// entries present now; a listener added to the node later starts unpaused. A paused holder keeps
// its claim but misses the moves, and if the touch ends meanwhile the claim goes without a call.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    for (Entry& e : impl_->entries) {
        if (e.listener->getAssociatedNode() == node) {
            e.paused = true;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            pauseEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    for (Entry& e : impl_->entries) {
        if (e.listener->getAssociatedNode() == node) {
            e.paused = false;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            resumeEventListenersForTarget(child, true);
        }
    }
}

namespace {

// Input is held back while input is switched off and while a scene fades.
bool deliveryBlocked(bool enabled) {
    if (!enabled) {
        return true;
    }
    // peekInstance() creates no director and gives null during its destruction, where input counts
    // as not blocked. A fade blocks from the moment it is passed to replaceScene(), a frame start
    // before it runs.
    const Director* director = Director::peekInstance();
    return director && director->isInTransition();
}

} // namespace

void EventDispatcher::setInputObservers(TouchObserver touches, KeyObserver keys) {
    touchObserver_ = std::move(touches);
    keyObserver_ = std::move(keys);
}

void EventDispatcher::dispatchTouch(EventTouch::Code code, Touch* touch) {
    // Observers come before the blocking check, so they also see input that no listener receives.
    if (touch && touchObserver_) {
        touchObserver_(code, touch->getLocation());
    }
    // A blocked Ended leaves its claim in place. The cancelAllTouches() that the director runs at
    // a scene change then tells the holder, using the last location recorded.
    if (!touch || deliveryBlocked(enabled_)) {
        return;
    }
    Impl& s = *impl_;
    ++s.depth;
    EventTouch event(code);
    if (code == EventTouch::Code::Began) {
        // A new touch with the id of one still claimed starts over.
        std::erase_if(s.claims, [&](const Claim& c) { return c.touchId == touch->getId(); });
        for (const RefPtr<EventListener>& l : s.ordered(EventListener::Type::TouchOneByOne)) {
            if (!s.stillLive(l.get())) {
                continue; // removed or disabled by an earlier handler
            }
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
            if (!listener->onTouchBegan) {
                continue;
            }
            // Keeps the node alive through the handler, which may remove it from the scene; null
            // for a fixed-priority listener.
            RefPtr<Node> node(listener->getAssociatedNode());
            event.setCurrentTarget(node.get());
            if (listener->onTouchBegan(touch, &event)) {
                // A handler may remove its own listener and still return true. It then gets no
                // claim, yet swallowing below still applies.
                if (listener->isRegistered()) {
                    s.claims.push_back(Claim{touch->getId(), l, *touch});
                }
                // Swallowing counts only for a listener that took the touch. One that takes it
                // without swallowing lets those beneath claim it too, so a touch can have several
                // holders.
                if (listener->isSwallowTouches()) {
                    break;
                }
            }
            if (event.isStopped()) {
                break;
            }
        }
    } else {
        // Copied out first, since handlers may change the claims, for example through
        // cancelAllTouches().
        std::vector<RefPtr<EventListener>> holders;
        for (Claim& c : s.claims) {
            if (c.touchId == touch->getId()) {
                c.last = *touch;
                holders.push_back(c.listener);
            }
        }
        const bool ends = code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled;
        // Claims go before the handlers run, so a cancelAllTouches() inside onTouchEnded cannot
        // also send a cancel for the same touch.
        if (ends) {
            std::erase_if(s.claims, [&](const Claim& c) { return c.touchId == touch->getId(); });
        }
        for (const RefPtr<EventListener>& l : holders) {
            if (!s.stillLive(l.get())) {
                continue;
            }
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
            RefPtr<Node> node(listener->getAssociatedNode());
            event.setCurrentTarget(node.get());
            switch (code) {
            case EventTouch::Code::Moved:
                if (listener->onTouchMoved) {
                    listener->onTouchMoved(touch, &event);
                }
                break;
            case EventTouch::Code::Ended:
                if (listener->onTouchEnded) {
                    listener->onTouchEnded(touch, &event);
                }
                break;
            case EventTouch::Code::Cancelled:
                if (listener->onTouchCancelled) {
                    listener->onTouchCancelled(touch, &event);
                }
                break;
            case EventTouch::Code::Began:
                break;
            }
            if (event.isStopped()) {
                break;
            }
        }
    }
    --s.depth;
    s.sweep();
}

// Keys have no claims: a release is offered afresh to the listeners live at that moment, whoever
// handled the press. Delivery goes on down the order until a handler stops the event.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (keyObserver_) {
        keyObserver_(key, pressed);
    }
    if (deliveryBlocked(enabled_)) {
        return;
    }
    Impl& s = *impl_;
    ++s.depth;
    EventKeyboard event(key, pressed);
    for (const RefPtr<EventListener>& l : s.ordered(EventListener::Type::Keyboard)) {
        if (!s.stillLive(l.get())) {
            continue;
        }
        auto* listener = static_cast<EventListenerKeyboard*>(l.get());
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler) {
            continue;
        }
        RefPtr<Node> node(listener->getAssociatedNode());
        event.setCurrentTarget(node.get());
        handler(key, &event);
        if (event.isStopped()) {
            break;
        }
    }
    --s.depth;
    s.sweep();
}

// Does not look at whether input is blocked, so holders hear the cancel even with input off. Call
// it before the scene exits, as the director does: stillLive() skips listeners whose node no
// longer runs.
void EventDispatcher::cancelAllTouches() {
    Impl& s = *impl_;
    if (s.claims.empty()) {
        return;
    }
    // Holders hear that their touch is gone, so none waits for an end that never comes.
    std::vector<Claim> claims;
    // Emptying the shared list first means a handler that calls this again finds nothing to
    // cancel, so no claim is cancelled twice.
    claims.swap(s.claims);
    ++s.depth;
    for (const Claim& c : claims) {
        if (!s.stillLive(c.listener.get())) {
            continue;
        }
        auto* listener = static_cast<EventListenerTouchOneByOne*>(c.listener.get());
        if (listener->onTouchCancelled) {
            // Handlers take a changeable Touch, so each holder gets its own copy and cannot alter
            // the stored claim.
            Touch touch = c.last;
            EventTouch event(EventTouch::Code::Cancelled);
            RefPtr<Node> node(listener->getAssociatedNode());
            event.setCurrentTarget(node.get());
            listener->onTouchCancelled(&touch, &event);
        }
    }
    --s.depth;
    s.sweep();
}

std::size_t EventDispatcher::listenerCount() const {
    // Counts by flag and not by vector size, because entries removed during a delivery stay until
    // the sweep.
    return std::size_t(std::count_if(impl_->entries.begin(), impl_->entries.end(),
                                     [](const Entry& e) { return e.listener->isRegistered(); }));
}

bool EventDispatcher::isDispatching() const {
    return impl_->depth > 0;
}

} // namespace engine
