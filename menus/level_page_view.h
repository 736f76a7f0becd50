// Level selection: the 48 levels of one island on three swiped pages of 16 buttons,
// with stars and locks; choosing an unlocked level starts it. Building it reloads the
// stored progress.
#pragma once

#include "platform/engine/node.h"

#include <string>

class LevelPageView : public engine::Layer {
public:
    static engine::Scene* createScene();
    bool init() override;
    ~LevelPageView() override;

    static void stringtoarrayforstars(const std::string& text);
    static void stringtoarrayforscores(const std::string& text);
};
