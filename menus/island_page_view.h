// The world map: four islands of 48 levels on a vertically scrolling picture, the
// settings drop-down with the sound switch, and the back key that closes the game.
// Its statics are the shared unlock state and the sound switch.
#pragma once

#include "platform/engine/node.h"
#include "platform/ui/button.h"

class IslandPageView : public engine::Layer {
public:
    static engine::Scene* createScene();
    bool init() override;
    IslandPageView();
    ~IslandPageView() override;
    void moveBtns();

    engine::ui::Button* rateButton = nullptr;
    engine::ui::Button* soundButton = nullptr;
    engine::ui::Button* shareButton = nullptr;
    engine::ui::Button* privacyButton = nullptr;
    bool menuOpen = false;

    static int unlockLevelNumber;
    static int isLandOpenValue;
    static int levelNumberOpenValue;
    static bool soundVolume;
};
