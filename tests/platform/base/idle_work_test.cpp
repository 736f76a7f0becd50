// The idle work queue of the thread-less build: steps run in turn, one at least per
// call, a finished step is dropped, and the queue says whether work is left.
#include "platform/base/idle_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A worker that logs its name for each of `steps` steps.
engine::IdleStep worker(std::string name, int steps, std::vector<std::string>& log) {
    return [name, steps, &log]() mutable {
        log.push_back(name);
        return --steps > 0;
    };
}

void drain() {
    while (engine::runIdleWork(1e9)) {
    }
}

TEST(IdleWork, StepsOfSeveralWorkersTakeTurns) {
    drain();
    std::vector<std::string> log;
    engine::addIdleWork(worker("a", 3, log));
    engine::addIdleWork(worker("b", 2, log));
    EXPECT_FALSE(engine::runIdleWork(1e9));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
    EXPECT_FALSE(engine::hasIdleWork());
}

TEST(IdleWork, AnExhaustedBudgetStillRunsOneStepAndKeepsTheRest) {
    drain();
    struct Case {
        int steps;
        int calls;
        bool leftAfter;
    };
    for (const Case c :
         {Case{3, 1, true}, Case{3, 2, true}, Case{3, 3, false}, Case{1, 1, false}}) {
        std::vector<std::string> log;
        engine::addIdleWork(worker("w", c.steps, log));
        bool left = true;
        for (int i = 0; i < c.calls; ++i) {
            left = engine::runIdleWork(0.0);
        }
        EXPECT_EQ(int(log.size()), c.calls) << c.steps << " steps, " << c.calls << " calls";
        EXPECT_EQ(left, c.leftAfter) << c.steps << " steps, " << c.calls << " calls";
        EXPECT_EQ(engine::hasIdleWork(), c.leftAfter);
        drain();
    }
}

TEST(IdleWork, NothingQueuedRunsNothing) {
    drain();
    EXPECT_FALSE(engine::hasIdleWork());
    EXPECT_FALSE(engine::runIdleWork(0.0));
}

} // namespace
