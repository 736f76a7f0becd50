// Placeholder: level selection. Filled in by its own change; keeps the game linking.
#include "menus/level_page_view.h"

engine::Scene* LevelPageView::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::makeAutoreleased<LevelPageView>()) {
        scene->addChild(layer);
    }
    return scene;
}

bool LevelPageView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("levelselect");
    return true;
}
LevelPageView::~LevelPageView() = default;
void LevelPageView::stringtoarrayforstars(const std::string&) {}
void LevelPageView::stringtoarrayforscores(const std::string&) {}
