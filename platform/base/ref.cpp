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
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* object : batch) {
            object->release();
        }
    }
}

std::size_t AutoreleasePool::pending() {
    return pool().size();
}

} // namespace engine
