// The game's one application object: owns the player's progress and settings, which
// every screen is handed; configures the drawing surface, frame rate, asset search
// paths and design resolution at launch and opens the loading scene; going to the
// background stops the frame loop, coming back starts it again.
#pragma once

#include "game/core/player_state.h"
#include "menus/menu_scenes.h"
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
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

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
    engine::Scene* createSceneAfterLoading();

    // The player's progress and settings, for the whole run (a script played in the
    // window plays with them too).
    isles::PlayerProgress& progress() { return progress_; }
    isles::PlayerSettings& settings() { return settings_; }

private:
    isles::PlayerProgress progress_;
    isles::PlayerSettings settings_;
    // Gameplay reaches the world map and level selection through these, made with the
    // progress and settings above.
    MenuScenes menuScenes_{progress_, settings_};
};
