// Placeholder: the world map. Filled in by its own change; keeps the game linking.
#include "menus/island_page_view.h"

int IslandPageView::unlockLevelNumber = 1;
int IslandPageView::isLandOpenValue = 0;
int IslandPageView::levelNumberOpenValue = 0;
bool IslandPageView::soundVolume = true;

IslandPageView::IslandPageView() = default;
IslandPageView::~IslandPageView() = default;

engine::Scene* IslandPageView::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::makeAutoreleased<IslandPageView>()) {
        scene->addChild(layer);
    }
    return scene;
}

bool IslandPageView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("worldmap");
    return true;
}
void IslandPageView::moveBtns() {}
