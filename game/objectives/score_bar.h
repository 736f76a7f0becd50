// The score and moves labels on the top boards and the progress bar with its three stars:
// the pictures of the level's score, moves left and stars earned. The numbers are the
// level's; the stars earned are also raised in the player's progress.
#pragma once

#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/loading_bar.h"

#include <array>

class GameScene;

class ScoreBar {
public:
    // Draws on `scene`'s panels and gameplay layers; the scene owns it.
    explicit ScoreBar(GameScene& scene) : scene_(scene) {}
    ScoreBar(const ScoreBar&) = delete;
    ScoreBar& operator=(const ScoreBar&) = delete;

    // Builds the score and moves labels and the progress bar with its star markers.
    void build();
    // The score label and the progress bar after a score step (progress in percent).
    void showScore(int progress);
    // Star n (1..3) reached: its picture on the progress bar, with sparkles.
    void earnStar(int n);
    // An accepted move: one move spent (the level's), the moves label counts down with
    // a small pop.
    void spendMove();
    // The moves label shows the moves left (moves given back, no pop).
    void showMovesLeft();

    // The score and moves-left labels of the top boards (null until built).
    engine::Label* scoreLabel() const { return scoreLabel_; }
    engine::Label* movesLabel() const { return movesLabel_; }
    // The progress bar's fill in percent.
    float percent() const { return percent_; }
    // The bar's back picture and the bar (null until built, or when a picture is missing).
    engine::Sprite* back() const { return back_; }
    engine::ui::LoadingBar* bar() const { return bar_; }
    // The pictures of the stars on the bar: the locked markers, each replaced by its
    // earned star as it is lit.
    const std::array<engine::Sprite*, 3>& starSprites() const { return starSprites_; }

private:
    GameScene& scene_;
    engine::Label* scoreLabel_ = nullptr;
    engine::Label* movesLabel_ = nullptr;
    float percent_ = 0.0f;
    engine::Sprite* back_ = nullptr;
    engine::ui::LoadingBar* bar_ = nullptr;
    std::array<engine::Sprite*, 3> starSprites_{};
};
