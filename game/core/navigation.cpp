/*
 * Keeps one scene-building function for each destination and calls it whenever that scene is asked
 * for. The functions are installed from outside, so this code needs no knowledge of the scenes;
 * until one is installed, a request logs a line and gets an empty scene.
 */
#include "game/core/navigation.h"

#include "platform/base/log.h"
#include "platform/engine/node.h"

#include <array>
#include <cstddef>
#include <utility>

namespace isles {

namespace {

constexpr std::size_t kDestinations = 2;

// Being local to the function, the array is built on first use, so even an install during static
// initialisation finds it ready.
std::array<SceneFactory, kDestinations>& factories() {
    static std::array<SceneFactory, kDestinations> installed;
    return installed;
}

const char* nameOf(Destination to) {
    switch (to) {
    case Destination::WorldMap:
        return "world map";
    case Destination::LevelSelection:
        return "level selection";
    }
    return "unknown destination";
}

} // namespace

void installSceneFactory(Destination to, SceneFactory factory) {
    factories()[static_cast<std::size_t>(to)] = std::move(factory);
}

engine::Scene* sceneFor(Destination to) {
    const SceneFactory& factory = factories()[static_cast<std::size_t>(to)];
    if (factory) {
        return factory();
    }
    engine::logf("No scene is installed for the %s; showing an empty scene", nameOf(to));
    return engine::Scene::create();
}

} // namespace isles
