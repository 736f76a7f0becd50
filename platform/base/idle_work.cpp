/*
 * Keeps a first-in, first-out queue of steps and runs them in turn within a time budget,
 * requeueing each step that reports more work.
 */
#include "platform/base/idle_work.h"

#include <chrono>
#include <deque>
#include <utility>

namespace engine {

namespace {
std::deque<IdleStep>& steps() {
    static std::deque<IdleStep> queue;
    return queue;
}
} // namespace

void addIdleWork(IdleStep step) {
    steps().push_back(std::move(step));
}

bool runIdleWork(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::deque<IdleStep>& queue = steps();
    while (!queue.empty()) {
        // The step leaves the queue before it runs, so it can call addIdleWork itself without
        // disturbing the entry being executed.
        IdleStep step = std::move(queue.front());
        queue.pop_front();
        if (step()) {
            queue.push_back(std::move(step)); // round robin: no worker starves another
        }
        if (std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) {
            break;
        }
    }
    return !queue.empty();
}

bool hasIdleWork() {
    return !steps().empty();
}

} // namespace engine
