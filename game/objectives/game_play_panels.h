// The three boards at the top of the gameplay screen (target, score, moves) on their
// own layer, the panels layer, which also carries the counters and result panels.
#pragma once

#include "platform/base/ref.h"
#include "platform/engine/node.h"

class GamePlayPanels : public engine::Ref {
public:
    GamePlayPanels();
    void addPanelsOnLayer(engine::Layer* layer);

    engine::RefPtr<engine::Layer> panelsLayer;
};
