// Reference counting and the end-of-frame autorelease pool.
#include "platform/base/ref.h"

#include "platform/base/log.h"

namespace engine {

namespace {

std::size_t g_liveObjects = 0;

std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}

// The batch a drain releases, kept for its capacity: the pool and the batch trade
// buffers, so a frame that makes hundreds of objects does not grow a new list each time.
std::vector<Ref*>& spareBatch() {
    static std::vector<Ref*> spare;
    return spare;
}

} // namespace

Ref::Ref() {
    ++g_liveObjects;
}

Ref::~Ref() {
    --g_liveObjects;
}

void Ref::releaseLast() {
    if (refCount_ == 0) {
        // Releasing a dead object would free it twice; refuse and say so.
        log("Ref: release of an object without references ignored");
        return;
    }
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

std::size_t Ref::liveObjects() {
    return g_liveObjects;
}

void AutoreleasePool::add(Ref* object) {
    if (object) {
        pool().push_back(object);
    }
}

void AutoreleasePool::drain() {
    // Destructors may autorelease more objects; keep going until the pool is empty.
    while (!pool().empty()) {
        // Taken, not shared: a drain from inside a destructor finds no spare and makes one.
        std::vector<Ref*> batch = std::move(spareBatch());
        batch.clear();
        batch.swap(pool());
        for (Ref* object : batch) {
            object->release();
        }
        batch.clear();
        spareBatch() = std::move(batch);
    }
}

std::size_t AutoreleasePool::pending() {
    return pool().size();
}

} // namespace engine
