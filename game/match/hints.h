// The hint and the re-deal of the level being played: the search for a swap that would
// make a line, the rocking of the pair it finds while the board stays idle, and the
// plain pieces' colours dealt anew when the board has no move. The scene owns one and
// asks it at its idle check; it works through the scene's records, layers and level.
#pragma once

#include "game/core/hint_candy.h"
#include "platform/base/ref.h"

class GameScene;

class Hints {
public:
    explicit Hints(GameScene& scene) : scene_(scene) {}
    Hints(const Hints&) = delete;
    Hints& operator=(const Hints&) = delete;

    // Looks for a swap that makes a line; keeps and returns the pair found (null: none).
    HintCandy* search();
    // After search(): rocks the pair in 4 s, or deals the board anew in 1 s when there is
    // none (a touch cancels the wait).
    void showOrRedeal();
    // Rocks the two pieces of the pair back and forth, until a touch stops them.
    void rock();
    // Deals the board's plain colours anew until a move exists (the banner only on the
    // first deal); no deal with a move ends the level.
    void redeal(bool showBanner);

    // The pair the last search found (null: none).
    engine::RefPtr<HintCandy> found;

private:
    GameScene& scene_;
};
