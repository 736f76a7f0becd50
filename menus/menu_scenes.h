// Hands the menus' scenes to gameplay: while a MenuScenes lives, the world map and the
// level selection, made with the player's progress and settings it was given, are the
// scene factories behind gameplay's navigation seam. The application holds one; headless
// boots that play levels and leave them for the menus hold one too.
#pragma once

#include "game/core/player_state.h"

class MenuScenes {
public:
    MenuScenes(isles::PlayerProgress& progress, isles::PlayerSettings& settings);
    // The scenes stop referring to this progress and settings: the newest MenuScenes
    // still alive takes over, or no menu scene is installed.
    ~MenuScenes();
    MenuScenes(const MenuScenes&) = delete;
    MenuScenes& operator=(const MenuScenes&) = delete;

private:
    void install();

    isles::PlayerProgress& progress_;
    isles::PlayerSettings& settings_;
};
