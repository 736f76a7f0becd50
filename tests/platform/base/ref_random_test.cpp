/*
 * Checks the reference-counted base class with its autorelease pool and smart pointer, and the
 * shared random source. Tracked objects write their id to a list when destroyed, so the tests can
 * compare both the moment and the order of destruction. The pool and the random engine are global
 * state, which is why pool tests drain first and random tests set a seed first.
 */
#include "platform/base/random.h"
#include "platform/base/ref.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class Tracked : public engine::Ref {
public:
    explicit Tracked(std::vector<int>* log = nullptr, int id = 0) : log_(log), id_(id) {}
    ~Tracked() override {
        // Without a log the object dies silently; with one, the vector must outlive it.
        if (log_) {
            log_->push_back(id_);
        }
    }

private:
    std::vector<int>* log_;
    int id_;
};

TEST(RefTest, PoolReleasesInArrivalOrderAndSparesRetainedObjects) {
    engine::AutoreleasePool::drain();
    std::vector<int> freed;
    auto* a = new Tracked(&freed, 1);
    auto* b = new Tracked(&freed, 2);
    auto* c = new Tracked(&freed, 3);
    a->autorelease();
    b->autorelease();
    c->autorelease();
    // The count goes from 1 to 2, so the drain takes it back to 1 and b survives until the
    // explicit release.
    b->retain();
    engine::AutoreleasePool::drain();
    EXPECT_EQ(freed, (std::vector<int>{1, 3}));
    EXPECT_EQ(b->referenceCount(), 1u);
    b->release();
    EXPECT_EQ(freed, (std::vector<int>{1, 3, 2}));
}

TEST(RefTest, RefPtrHoldsOneReferenceThroughCopiesMovesAndReassignment) {
    std::vector<int> freed;
    auto* a = new Tracked(&freed, 1);
    {
        engine::RefPtr<Tracked> p(a);
        // The count was 2, one from new and one from p; now p alone keeps the object.
        a->release(); // the creator's reference
        EXPECT_EQ(a->referenceCount(), 1u);
        engine::RefPtr<Tracked> q = p;
        EXPECT_EQ(a->referenceCount(), 2u);
        engine::RefPtr<Tracked> r = std::move(q);
        EXPECT_EQ(a->referenceCount(), 2u);
        EXPECT_FALSE(q);
        const engine::RefPtr<Tracked>& same = r; // through a reference: no compiler warning
        r = same;                                // self-assignment keeps the object
        EXPECT_EQ(a->referenceCount(), 2u);
        // Only r is left, and it frees the object at the closing brace.
        p = nullptr;
        EXPECT_TRUE(freed.empty());
    }
    EXPECT_EQ(freed, (std::vector<int>{1}));
}

TEST(RefTest, ObjectReleasedInADestructorDuringDrainIsAlsoDrained) {
    engine::AutoreleasePool::drain();
    std::vector<int> freed;
    struct Owner : Tracked {
        Owner(std::vector<int>* log, Tracked* inner) : Tracked(log, 1), inner_(inner) {}
        // Runs in the middle of a drain, so inner joins the pool while it is being emptied. The
        // Tracked destructor runs after this body, yet 1 is logged before 2 because inner waits
        // for the pool.
        ~Owner() override { inner_->autorelease(); }
        Tracked* inner_;
    };
    auto* inner = new Tracked(&freed, 2);
    auto* owner = new Owner(&freed, inner);
    owner->autorelease();
    engine::AutoreleasePool::drain();
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
    EXPECT_EQ(engine::AutoreleasePool::pending(), 0u);
}

TEST(RandomTest, SeedingRepeatsTheSequence) {
    engine::seedRandom(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(engine::randomInt(1, 5));
    }
    engine::seedRandom(42);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(engine::randomInt(1, 5), first[std::size_t(i)]);
    }
    // The shared source is the standard 32-bit Mersenne Twister.
    engine::seedRandom(5489);
    // This is the generator's well-known first output for its default seed, 5489.
    EXPECT_EQ(engine::randomEngine()(), 3499211612u);
}

TEST(RandomTest, DrawsCoverTheClosedRangeEvenWhenGivenBackwards) {
    engine::seedRandom(7);
    std::set<int> seen;
    // The fixed seed makes the coverage check below repeatable.
    for (int i = 0; i < 500; ++i) {
        const int v = engine::randomInt(5, 1);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(engine::randomInt(3, 3), 3);
}

} // namespace
