#include "menus/menu_scenes.h"

#include "game/core/navigation.h"
#include "menus/island_page_view.h"
#include "menus/level_page_view.h"

#include <algorithm>
#include <vector>

namespace {

// The MenuScenes alive, oldest first; the newest is the one installed. Two may live at
// once (an application made anew while the old one goes), and they may end in any order.
std::vector<MenuScenes*>& alive() {
    static std::vector<MenuScenes*> scenes;
    return scenes;
}

} // namespace

MenuScenes::MenuScenes(isles::PlayerProgress& progress, isles::PlayerSettings& settings)
    : progress_(progress), settings_(settings) {
    alive().push_back(this);
    install();
}

MenuScenes::~MenuScenes() {
    std::vector<MenuScenes*>& scenes = alive();
    const bool installed = !scenes.empty() && scenes.back() == this;
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
    if (!installed) {
        return;
    }
    if (!scenes.empty()) {
        scenes.back()->install();
        return;
    }
    isles::installSceneFactory(isles::Destination::WorldMap, nullptr);
    isles::installSceneFactory(isles::Destination::LevelSelection, nullptr);
}

void MenuScenes::install() {
    isles::installSceneFactory(isles::Destination::WorldMap, [this] {
        return IslandPageView::createScene(progress_, settings_);
    });
    isles::installSceneFactory(isles::Destination::LevelSelection,
                               [this] { return LevelPageView::createScene(progress_, settings_); });
}
