// The seam through which gameplay leaves for the menus without knowing them: the
// application installs one scene factory per destination at start-up, and gameplay
// asks for the scene of a destination when it changes scenes.
#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace isles {

enum class Destination { WorldMap, LevelSelection };

// Makes a new scene for a destination (one the caller hands to the director).
using SceneFactory = std::function<engine::Scene*()>;

void installSceneFactory(Destination to, SceneFactory factory);
// The destination's new scene. Without an installed factory: an empty scene and a log
// line naming the destination, so a scene change never lands on nothing.
engine::Scene* sceneFor(Destination to);

} // namespace isles
