// The three boards at the top of the gameplay screen (target, score, moves) on their
// own layer, the panels layer, which also carries the counters and result panels.
#pragma once

#include "game/core/constants.h"
#include "platform/base/ref.h"
#include "platform/engine/node.h"

#include <array>

class GamePlayPanels : public engine::Ref {
public:
    // The three boards; what the level asks for is drawn on them by its TargetBoard.
    GamePlayPanels();
    void addPanelsOnLayer(engine::Layer* layer);

    engine::RefPtr<engine::Layer> panelsLayer;
};
