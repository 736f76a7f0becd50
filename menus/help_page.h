// The help page: a horizontally scrolling strip of six pictures explaining matches of
// three, four and five, the T/L shape, special pieces and ice, and under them every
// tutorial card the levels show. Opened from the world map's settings its back button
// and back key return to the map (the scene installed for it); built on its own, to
// MainPage.
#pragma once

#include "platform/engine/events.h"
#include "platform/engine/node.h"

namespace engine::ui {
class ScrollView;
}

class HelpPage : public engine::Layer {
public:
    // Where the back key leads.
    enum class BackTo { MainPage, WorldMap };
    static engine::Scene* createScene(BackTo back = BackTo::MainPage);
    bool init() override;
    // Key-released handler: only the back key counts.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // Where the back button and the back key lead.
    void leave();

    engine::ui::ScrollView* scrollView = nullptr;
    BackTo backTo = BackTo::MainPage;
};

// The empty screen behind the help page.
class MainPage : public engine::Layer {
public:
    static engine::Scene* createScene();
    bool init() override;
    void goToPlayPage() {}
};
