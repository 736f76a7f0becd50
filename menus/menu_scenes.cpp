/*
 * Gives gameplay's navigation the functions that build the world map and level selection, one per
 * destination.
 */
#include "menus/menu_scenes.h"

#include "game/core/navigation.h"
#include "menus/island_page_view.h"
#include "menus/level_page_view.h"

void installMenuScenes() {
    isles::installSceneFactory(isles::Destination::WorldMap, &IslandPageView::createScene);
    isles::installSceneFactory(isles::Destination::LevelSelection, &LevelPageView::createScene);
}
