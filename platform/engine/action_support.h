// Small helpers the action files share: the time tolerance, the "has the moment come"
// test, copying an action's tag onto its clone, and clamping a normalised time.
#pragma once

#include "platform/engine/actions.h"

#include <algorithm>

namespace engine::action_support {

constexpr double kEps = Action::kTimeEpsilon;

// Whether the moment `at` has come by time `now` (frame times carry float rounding).
inline bool reached(double now, double at) {
    return now + kEps >= at;
}

template <typename T> T* copyTag(T* copy, const Action& from) {
    if (copy) {
        copy->setTag(from.getTag());
    }
    return copy;
}

inline float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

} // namespace engine::action_support
