// The three boards at the top of the gameplay screen (target, score, moves) on their
// own layer, the panels layer, which also carries the counters and result panels.
#pragma once

#include "game/core/constants.h"
#include "platform/base/ref.h"
#include "platform/engine/node.h"

#include <array>

class GamePlayPanels : public engine::Ref {
public:
    // The boards for a level asking for these target counts (all 0: the target score
    // alone, shown on the target board).
    GamePlayPanels(const std::array<int, isles::kTargetKinds>& targetCounts, int targetScore);
    void addPanelsOnLayer(engine::Layer* layer,
                          const std::array<int, isles::kTargetKinds>& targetCounts,
                          int targetScore);

    engine::RefPtr<engine::Layer> panelsLayer;
};
