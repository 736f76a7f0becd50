// The building of the score label, the moves label and the progress bar; the score
// step and the stars it lights on the bar; a move spent on the moves label.
#include "game/objectives/score_bar.h"

#include "game/core/game_scene.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/score_rules.h"
#include "game/objectives/target_kinds.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"

#include <string>

namespace {

// Draws the score, the moves left and the progress bar with its stars, while the scene and its
// level keep the values behind them. build() puts the pictures on two layers of the scene, and the
// other methods refresh them as the score grows, stars are earned or moves are spent. Pictures are
// checked before use, so a missing one costs only its own part of the display and the bookkeeping
// still goes on.
constexpr int kPanelLabelZ = 3;
constexpr int kBarZ = 103;
constexpr int kStarZ = 20;
constexpr float kScoreLabelScale = 0.6f;
constexpr float kMovesLabelScale = 0.9f;
// Design-resolution places of the bar and its back picture (no visible origin).
constexpr engine::Vec2 kBarBackPosition{400.0f, 835.0f};
constexpr engine::Vec2 kBarPosition{220.0f, 835.0f};

// Where star n (1..3) sits inside the bar, in the bar's own coordinates.
engine::Vec2 starPlace(const engine::Node* bar, int n) {
    // Dividing by less for each further star shifts it right. On a bar 400 wide, star 1 sits at
    // 400 / 2.0 = 200, star 2 at about 255 and star 3 at about 351.
    const engine::Size size = bar->getContentSize();
    return {size.width / (2.0f - 0.43f * float(n - 1)), size.height * 0.45f};
}

} // namespace

void ScoreBar::build() {
    engine::Layer* panels = scene_.panelsLayer();
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const std::string font(isles::kScoreFont);

    // The labels need only the panels layer and the bar only the play layer, so either half is
    // built when the other's layer is absent.
    if (panels) {
        // Without its board picture the label still goes where the board would be.
        engine::Vec2 boardAt =
            origin + engine::Vec2(visible.width * 0.115f, visible.height * 0.88f);
        float boardHeight = 0.0f;
        if (const engine::Node* board = panels->getChildByName(isles::kScoreBoardName)) {
            boardAt = board->getPosition();
            boardHeight = board->getContentSize().height;
        }
        scoreLabel_ = engine::Label::createWithBMFont(font, std::to_string(scene_.score));
        if (scoreLabel_) {
            scoreLabel_->setPosition(boardAt.x, boardAt.y + boardHeight * 0.18f);
            scoreLabel_->setScale(kScoreLabelScale);
            panels->addChild(scoreLabel_, kPanelLabelZ);
        }
        movesLabel_ = engine::Label::createWithBMFont(font, std::to_string(GameScene::movesLeft()));
        if (movesLabel_) {
            movesLabel_->setPosition(origin +
                                     engine::Vec2(visible.width * 0.88f, visible.height * 0.913f));
            movesLabel_->setScale(kMovesLabelScale);
            panels->addChild(movesLabel_, kPanelLabelZ);
        }
    }

    engine::Layer* board = scene_.gamePlayLayer;
    if (!board) {
        return;
    }
    back_ = engine::Sprite::create("res/lower.png");
    if (back_) {
        back_->setPosition(kBarBackPosition);
        board->addChild(back_, kBarZ);
    }
    bar_ = engine::ui::LoadingBar::create("res/upper.png",
                                          engine::ui::Widget::TextureResType::Local, percent_);
    // This comes after the layer check but before the bar check: without a play layer the flags
    // keep their old values, without a bar picture they are still reset.
    scene_.starPending = {true, true, true};
    starSprites_ = {};
    if (!bar_) {
        return;
    }
    bar_->setAnchorPoint({0.0f, 0.5f});
    bar_->setPosition(kBarPosition);
    board->addChild(bar_, kBarZ);
    for (int i = 0; i < isles::kStarCount; ++i) {
        engine::Sprite* locked = engine::Sprite::create("bgs/lockedstar.png");
        if (!locked) {
            continue;
        }
        locked->setPosition(starPlace(bar_, i + 1));
        // Being children of the bar, the markers use its coordinates and move with it. The tag is
        // the zero-based star index.
        bar_->addChild(locked, kStarZ, i);
        starSprites_[i] = locked;
    }
}

// Expects the scene's score to be updated already, as the label's text is read from there and only
// the fill comes from the argument.
void ScoreBar::showScore(int progress) {
    if (scoreLabel_) {
        scoreLabel_->setString(std::to_string(scene_.score));
    }
    // Kept even when there is no bar, because build() passes it to the bar it creates.
    percent_ = float(progress);
    if (bar_) {
        bar_->setPercent(percent_);
    }
}

void ScoreBar::earnStar(int n) {
    // Rejects numbers outside the star range before n - 1 is used as an array index below.
    if (n < 1 || n > isles::kStarCount) {
        return;
    }
    if (bar_) {
        // The locked marker stays underneath the earned star.
        engine::Sprite* star = engine::Sprite::create("bgs/star.png");
        if (star) {
            star->setPosition(starPlace(bar_, n));
            bar_->addChild(star, kStarZ);
            // The slot now points to the earned star; the locked marker is still owned by the bar
            // as its child.
            starSprites_[n - 1] = star;
            scene_.sparkleOn(star);
        }
    }
    scene_.starPending[n - 1] = false;
    const int level = scene_.levelNumber();
    isles::PlayerProgress& progress = scene_.progress;
    // Writes only an improvement, so replaying a level with fewer stars leaves the better result
    // in place. Level 1 is stored at index 0.
    if (level >= 1 && level <= isles::kLevelCount && progress.starsOf(level) < n) {
        progress.stars[static_cast<std::size_t>(level - 1)] = n;
    }
}

// The level counts the move first, so the text set afterwards shows the new number. The move is
// spent even when there is no label.
void ScoreBar::spendMove() {
    // Swaps need moves left, but never show a negative count.
    scene_.level().spendMove();
    if (movesLabel_ != nullptr) {
        movesLabel_->setString(std::to_string(GameScene::movesLeft()));
        // Both steps scale to fixed sizes, not by a factor, so repeated moves cannot shrink the
        // label further: it comes to rest at 0.8 each time.
        movesLabel_->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.07f, 0.5f), engine::ScaleTo::create(0.06f, 0.8f)}));
    }
}

// Refreshes the number without spending a move or playing the pop.
void ScoreBar::showMovesLeft() {
    if (movesLabel_ != nullptr) {
        movesLabel_->setString(std::to_string(GameScene::movesLeft()));
    }
}
