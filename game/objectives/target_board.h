// The level's targets on screen: the counters on the target board, the intro panel that
// slides in as the level starts, and the icon that flies to a counter when one is booked.
// The counts themselves are the level's (model::Level::targets); this draws them.
#pragma once

#include "game/core/constants.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/base/ref.h"
#include "platform/engine/node.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"

#include <array>
#include <cstddef>

class GameScene;

class TargetBoard {
public:
    using Slots = std::array<engine::RefPtr<SpecialTargetSprite>, isles::kTargetSlots>;

    // Draws on `scene`'s panels layer and counts through its level; the scene owns it.
    explicit TargetBoard(GameScene& scene) : scene_(scene) {}
    TargetBoard(const TargetBoard&) = delete;
    TargetBoard& operator=(const TargetBoard&) = delete;

    // The counters on the target board, from the 22 counts (once per level); the level's
    // targets are set from them.
    void showCounters(const int* values);
    // The target intro panel shown when the level starts, on `layer`; the layer takes
    // itself off its parent once the intro has slid away.
    void showIntro(engine::Layer* layer);
    // The intro panel's counters, from the 22 counts.
    void drawIntroCounters(const int* values, engine::Layer* layer);
    // Books one of that target kind collected at (row, column) (the level's book, shown).
    void book(int kind, int row, int column);
    // The icon of a thing counter `slot` counted flies from (row, column) to it; the
    // counter's label shows the new count when it lands.
    void flyToCounter(std::size_t slot, int kind, int row, int column);

    // The counters on the target board (null: slot not used), and those of the intro panel.
    const Slots& slots() const { return slots_; }
    const Slots& introSlots() const { return introSlots_; }
    // One of the targets is a level item: row 0 shows arrows under which items are collected.
    bool showsItemArrows() const { return showItemArrows_; }
    // The score the level asks for, a star and its points beside the pieces on the
    // target board (alone on a score-only level); null when the level asks for none.
    engine::Sprite* scoreTargetIcon() const { return scoreIcon_.get(); }
    engine::Label* scoreTargetLabel() const { return scoreLabel_.get(); }

private:
    GameScene& scene_;
    Slots slots_;
    Slots introSlots_;
    engine::RefPtr<engine::Sprite> scoreIcon_;
    engine::RefPtr<engine::Label> scoreLabel_;
    bool showItemArrows_ = false;
};
