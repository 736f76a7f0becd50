// Work that a build without threads (the web) does between frames instead of on a
// thread of its own: the store's writes and the background picture decodes. Each step
// is small (one file, one picture); the host runs steps in the frame's spare time.
#pragma once

#include <functional>

namespace engine {

// Whether this build runs its workers on threads (false: on idle steps).
#if defined(ISLES_NO_THREADS)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// Does one step of some work; returns false once nothing is left (it is then dropped).
using IdleStep = std::function<bool()>;
void addIdleWork(IdleStep step);
// Runs the steps in turn until none is left or `budgetSeconds` have passed (at least
// one step runs when any is queued). Returns whether work is left.
bool runIdleWork(double budgetSeconds);
bool hasIdleWork();

} // namespace engine
