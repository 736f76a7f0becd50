// The end of a level, once its board is still: the praise banner, the move bonus and the
// firing of the specials left, the continue offer, the win and fail panels and the host
// calls they make. The scene owns one and lends it its layers, level and progress.
#pragma once

namespace engine {
class Layer;
}
class GameScene;

class LevelEnd {
public:
    explicit LevelEnd(GameScene& scene) : scene_(scene) {}
    LevelEnd(const LevelEnd&) = delete;
    LevelEnd& operator=(const LevelEnd&) = delete;

    // The win test: score reached and every target slot done.
    bool levelComplete() const;
    // The check on a still board: move bonus, praise and hint, continue offer, fail panel.
    void check();
    // Not won, out of moves or with a hint search due, while falls, item collections or
    // the refill are still under way: they may yet complete the targets or change the
    // moves the board offers, so the check has to wait.
    bool mustWaitForTheBoard() const;
    // The move bonus: moves left turn into specials, then fireNextBonusSpecial().
    void startMoveBonus();
    // Fires one special left on the board, or leads to the win panel when none is left.
    void fireNextBonusSpecial();
    // The praise banner and, a second later, the win panel, once the board is still
    // (looked at every 0.05 s, at most `pollsLeft` times).
    void praiseWhenStill(int pollsLeft);
    // The offer of five more moves for a rewarded video.
    void showContinueOffer();
    // Host calls: is a rewarded video ready, show it, show an interstitial (level 6 on).
    bool isVideoAvailable();
    void watchRewardVideo();
    void requestInterstitial();
    // The win panel (records the win first) and the fail panel.
    void showWinPanel();
    void showFailPanel();
    // The level's stars on the result panel in `layer`.
    void drawResultStars(engine::Layer* layer);

    // The win panel is up and its buttons take input.
    bool resultPanelShown = false;
    // The player has taken the continue offer's extra moves in this level.
    bool continueWatched = false;
    // 70 per blasted piece since the last praise banner, which picks the banner.
    int praisePoints = 0;

private:
    GameScene& scene_;
};
