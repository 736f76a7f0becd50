// The game's one application object: configures the drawing surface, frame rate,
// asset search paths and design resolution at launch and opens the loading scene;
// going to the background stops the frame loop, coming back starts it again.
#pragma once

#include "platform/engine/application.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
class View;
} // namespace engine

class GameApplication : public engine::Application {
public:
    // Makes the drawing surface for a view name; the desktop installs one that opens
    // its window, headless runs keep the default plain view. Returns one reference.
    using ViewFactory = std::function<engine::View*(const std::string& name)>;

    GameApplication();
    ~GameApplication() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static void setViewFactory(ViewFactory factory);
    // 0 (the default) opens the world map after loading; a level number opens that
    // level's gameplay scene directly (the desktop's --level option).
    static void setStartLevel(int level);
    static int getStartLevel();
    // The scene the loading scene hands over to.
    static engine::Scene* createSceneAfterLoading();
};
