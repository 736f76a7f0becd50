// The action manager: steps every running action once a frame, in a fixed order.
#include "platform/engine/actions.h"

#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"
#include "platform/engine/node.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace engine {

// --- action manager --------------------------------------------------------------------
//
// Every target with actions has a record; records are kept in the order their targets
// first ran an action, and each record keeps its actions in the order they were run, so
// a frame steps everything in a fixed order. A record holds a reference to its target
// while it has actions, so a node that an action removes from the tree lives until the
// frame's update is over. During an update entries are only blanked and records only
// appended; the tables are tidied when the update ends.

struct ActionManager::Impl {
    struct Entry {
        Action* action = nullptr; // retained; null once removed
        bool fresh = false;       // first step gets dt 0 (run during a frame or by input)
    };
    struct Record {
        Node* target = nullptr;
        std::vector<Entry> entries;
        bool paused = false;
        bool retained = false; // holds a reference to the target
        bool dirty = false;    // has blanked entries
        bool dead = false;     // out of the index, waiting to leave `records`
    };

    std::vector<std::unique_ptr<Record>> records;
    std::unordered_map<const Node*, Record*> index;
    std::vector<std::pair<Record*, Action*>> addedInUpdate;
    std::vector<Node*> releaseLater;
    std::size_t running = 0;
    std::size_t deadRecords = 0;
    bool inUpdate = false;
    bool anyDirty = false;
    std::uint64_t updatedFrame = ~std::uint64_t(0);

    Record* find(const Node* target) const {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second;
    }

    Record& obtain(Node* target, bool paused) {
        if (Record* rec = find(target)) {
            return *rec;
        }
        records.push_back(std::make_unique<Record>());
        Record* rec = records.back().get();
        rec->target = target;
        rec->paused = paused;
        index.emplace(target, rec);
        return *rec;
    }

    // Blanks entry j; the action is stopped and released by the caller (see settle).
    void blank(Record& rec, std::size_t j, std::vector<Action*>& removed) {
        removed.push_back(rec.entries[j].action);
        rec.entries[j].action = nullptr;
        rec.dirty = true;
        anyDirty = true;
        --running;
    }

    // Drops blanked entries; a record left empty lets go of its target and, unless it
    // remembers a pause, leaves the index. Only outside an update.
    void tidy(Record& rec) {
        if (rec.dead) {
            return;
        }
        if (rec.dirty) {
            rec.dirty = false;
            std::erase_if(rec.entries, [](const Entry& e) { return e.action == nullptr; });
        }
        if (!rec.entries.empty()) {
            return;
        }
        if (rec.retained) {
            rec.retained = false;
            releaseLater.push_back(rec.target);
        }
        if (!rec.paused) {
            index.erase(rec.target);
            rec.dead = true;
            ++deadRecords;
        }
    }

    void dropDeadRecords() {
        if (deadRecords > 0) {
            std::erase_if(records, [](const std::unique_ptr<Record>& r) { return r->dead; });
            deadRecords = 0;
        }
    }

    // Finishes a removal: tables first, then the stops and releases, which may run
    // destructors that call back into the manager.
    void settle(Record* rec, std::vector<Action*>& removed) {
        if (!inUpdate && rec) {
            tidy(*rec);
            if (deadRecords > 64 && deadRecords * 2 > records.size()) {
                dropDeadRecords();
            }
        }
        for (Action* action : removed) {
            action->stop();
            action->release();
        }
        if (!inUpdate) {
            releaseTargets();
        }
    }

    void releaseTargets() {
        while (!releaseLater.empty()) {
            std::vector<Node*> nodes;
            nodes.swap(releaseLater);
            for (Node* node : nodes) {
                node->release();
            }
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    // Take everything out first: destructors run by the releases below may call a
    // manager again (the director's fresh one), never this half-gone table.
    auto records = std::move(impl_->records);
    impl_->records.clear();
    impl_->index.clear();
    impl_->addedInUpdate.clear();
    impl_->running = 0;
    std::vector<Node*> targets = std::move(impl_->releaseLater);
    impl_->releaseLater.clear();
    for (auto& rec : records) {
        for (auto& entry : rec->entries) {
            if (entry.action) {
                entry.action->release();
                entry.action = nullptr;
            }
        }
        if (rec->retained) {
            targets.push_back(rec->target);
        }
    }
    records.clear();
    for (Node* target : targets) {
        target->release();
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: an action needs both an action and a target; ignored");
        return;
    }
    Impl& m = *impl_;
    if (action->getTarget()) {
        if (const Impl::Record* other = m.find(action->getOriginalTarget())) {
            for (const auto& entry : other->entries) {
                if (entry.action == action) {
                    log("ActionManager: the action is already running; ignored");
                    return;
                }
            }
        }
    }
    // Clocked from this frame (first step dt 0) when run during the frame before or
    // while actions are stepped, or by an input handler between frames.
    bool fresh = false;
    if (Director* d = Director::peekInstance(); d && d->getActionManager() == this) {
        if (m.inUpdate) {
            fresh = true;
        } else if (d->isInFrame()) {
            fresh = m.updatedFrame != d->getTotalFrames();
        } else if (const EventDispatcher* events = d->getEventDispatcher()) {
            fresh = events->isDispatching();
        }
    }
    Impl::Record& rec = m.obtain(target, paused);
    if (!rec.retained) {
        rec.retained = true;
        target->retain();
    }
    action->retain();
    rec.entries.push_back({action, fresh});
    ++m.running;
    if (m.inUpdate) {
        m.addedInUpdate.emplace_back(&rec, action);
    }
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Impl& m = *impl_;
    Impl::Record* rec = m.find(action->getOriginalTarget());
    if (!rec) {
        return;
    }
    std::vector<Action*> removed;
    for (std::size_t j = 0; j < rec->entries.size(); ++j) {
        if (rec->entries[j].action == action) {
            m.blank(*rec, j, removed);
            break;
        }
    }
    m.settle(rec, removed);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl& m = *impl_;
    Impl::Record* rec = m.find(target);
    if (!rec) {
        return;
    }
    std::vector<Action*> removed;
    for (std::size_t j = 0; j < rec->entries.size(); ++j) {
        if (rec->entries[j].action) {
            m.blank(*rec, j, removed);
        }
    }
    rec->paused = false;
    rec->dirty = true;
    m.anyDirty = true;
    m.settle(rec, removed);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl& m = *impl_;
    Impl::Record* rec = m.find(target);
    if (!rec) {
        return;
    }
    std::vector<Action*> removed;
    for (std::size_t j = 0; j < rec->entries.size(); ++j) {
        if (rec->entries[j].action && rec->entries[j].action->getTag() == tag) {
            m.blank(*rec, j, removed);
            break;
        }
    }
    m.settle(rec, removed);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Impl& m = *impl_;
    Impl::Record* rec = m.find(target);
    if (!rec) {
        return;
    }
    std::vector<Action*> removed;
    for (std::size_t j = 0; j < rec->entries.size(); ++j) {
        if (rec->entries[j].action && rec->entries[j].action->getTag() == tag) {
            m.blank(*rec, j, removed);
        }
    }
    m.settle(rec, removed);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Impl::Record* rec = impl_->find(target)) {
        for (const auto& entry : rec->entries) {
            if (entry.action && entry.action->getTag() == tag) {
                return entry.action;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    if (const Impl::Record* rec = impl_->find(target)) {
        for (const auto& entry : rec->entries) {
            count += entry.action ? 1 : 0;
        }
    }
    return count;
}

std::size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target,
                                                                  int tag) const {
    std::size_t count = 0;
    if (const Impl::Record* rec = impl_->find(target)) {
        for (const auto& entry : rec->entries) {
            count += entry.action && entry.action->getTag() == tag ? 1 : 0;
        }
    }
    return count;
}

bool ActionManager::anyChildBusy(const Node* parent, std::initializer_list<int> ignoredTags) const {
    if (parent == nullptr || impl_->running == 0) {
        return false;
    }
    // A record's node is only sure to be alive while the record holds an action (a pause
    // is remembered past the node, and a node going away empties its record in the middle
    // of a frame): the actions are looked at before the node.
    for (const auto& rec : impl_->records) {
        if (rec->dead) {
            continue;
        }
        bool running = false, ignored = false;
        for (const auto& entry : rec->entries) {
            if (entry.action == nullptr) {
                continue;
            }
            running = true;
            const int tag = entry.action->getTag();
            if (std::find(ignoredTags.begin(), ignoredTags.end(), tag) != ignoredTags.end()) {
                ignored = true;
                break;
            }
        }
        if (running && !ignored && rec->target->getParent() == parent) {
            return true;
        }
    }
    return false;
}

bool ActionManager::anyChildRunsUntagged(const Node* parent, std::initializer_list<int> ignoredTags,
                                         std::initializer_list<const Node*> ignoredChildren) const {
    if (parent == nullptr || impl_->running == 0) {
        return false;
    }
    // As in anyChildBusy, the actions are looked at before the node.
    for (const auto& rec : impl_->records) {
        if (rec->dead) {
            continue;
        }
        const bool untagged =
            std::any_of(rec->entries.begin(), rec->entries.end(), [&](const Impl::Entry& e) {
                return e.action != nullptr && std::find(ignoredTags.begin(), ignoredTags.end(),
                                                        e.action->getTag()) == ignoredTags.end();
            });
        if (untagged && rec->target->getParent() == parent &&
            std::find(ignoredChildren.begin(), ignoredChildren.end(), rec->target) ==
                ignoredChildren.end()) {
            return true;
        }
    }
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) {
        // Remembered even without actions, so actions run later start paused too.
        impl_->obtain(target, true).paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    Impl& m = *impl_;
    Impl::Record* rec = m.find(target);
    if (!rec) {
        return;
    }
    rec->paused = false;
    if (m.inUpdate) {
        rec->dirty = true;
        m.anyDirty = true;
    } else {
        m.tidy(*rec);
        m.releaseTargets();
    }
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    if (m.inUpdate) {
        return; // a call-back driving the frame loop from inside an update
    }
    m.dropDeadRecords();
    m.inUpdate = true;
    if (Director* d = Director::peekInstance(); d && d->getActionManager() == this) {
        m.updatedFrame = d->getTotalFrames();
    }
    // Steps entry j of rec, then drops it if it is done and still in its place.
    auto stepEntry = [&m](Impl::Record& rec, std::size_t j, float frameDt) {
        Impl::Entry& entry = rec.entries[j];
        Action* action = entry.action;
        const float d = entry.fresh ? 0.0f : frameDt;
        entry.fresh = false;
        action->retain(); // call-backs may remove it from the table
        action->step(d);
        if (j < rec.entries.size() && rec.entries[j].action == action && action->isDone()) {
            rec.entries[j].action = nullptr;
            rec.dirty = true;
            m.anyDirty = true;
            --m.running;
            action->stop();
            action->release();
        }
        action->release();
    };
    // Records and entries may be appended while we go: index loops see them, and what
    // they add is stepped later in this same update with dt 0.
    for (std::size_t i = 0; i < m.records.size(); ++i) {
        Impl::Record& rec = *m.records[i];
        for (std::size_t j = 0; j < rec.entries.size() && !rec.paused; ++j) {
            if (rec.entries[j].action) {
                stepEntry(rec, j, dt);
            }
        }
    }
    // Actions added to records the loop had already passed.
    for (std::size_t k = 0; k < m.addedInUpdate.size(); ++k) {
        auto [rec, action] = m.addedInUpdate[k];
        if (rec->paused) {
            continue;
        }
        for (std::size_t j = 0; j < rec->entries.size(); ++j) {
            if (rec->entries[j].action == action) {
                if (rec->entries[j].fresh) {
                    stepEntry(*rec, j, 0.0f);
                }
                break;
            }
        }
    }
    m.addedInUpdate.clear();
    m.inUpdate = false;
    if (m.anyDirty) {
        m.anyDirty = false;
        for (std::size_t i = 0; i < m.records.size(); ++i) {
            Impl::Record& rec = *m.records[i];
            if (rec.dirty || rec.entries.empty()) {
                m.tidy(rec);
            }
        }
    }
    m.releaseTargets();
}

std::size_t ActionManager::totalRunningActions() const {
    return impl_->running;
}

} // namespace engine
