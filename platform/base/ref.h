// Reference counting for every engine object: retain/release, the autorelease pool
// drained at the end of each frame, and RefPtr, an RAII holder that retains for its
// lifetime. A created object starts with one reference owned by the pool, so it is
// freed at the end of the frame unless something (a parent node, a RefPtr) keeps it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: every frame retains and releases thousands of nodes and actions.
    void retain() { ++refCount_; }
    // Drops one reference; deletes the object when none is left.
    void release() {
        if (refCount_ > 1) {
            --refCount_;
            return;
        }
        releaseLast();
    }
    // Hands one reference to the current autorelease pool (released at frame end).
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

    // Number of live Ref objects in the process (for leak tests).
    static std::size_t liveObjects();

protected:
    Ref();

private:
    // The last reference (or a release too many, refused with a log line).
    void releaseLast();

    unsigned refCount_ = 1;
};

// The pool of objects waiting for their end-of-frame release.
class AutoreleasePool {
public:
    static void add(Ref* object);
    // Releases every object added since the last drain, in the order they were added.
    static void drain();
    static std::size_t pending();
};

// Creates an engine object the engine way: new, init(args...), autorelease.
// Returns nullptr (and frees the object) when init fails.
template <typename T, typename... Args> T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Retaining smart pointer for engine objects.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) {
            p_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <typename U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr tmp(o);
        std::swap(p_, tmp.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr tmp(p);
        std::swap(p_, tmp.p_);
        return *this;
    }

    void reset() {
        if (p_) {
            T* p = p_;
            p_ = nullptr;
            p->release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

} // namespace engine
