// The score step for every cleared piece, the stars it lights on the progress bar,
// and the building of the score label, the moves label and the bar.
#include "game/core/game_scene.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/score_rules.h"
#include "game/objectives/target_kinds.h"
#include "platform/engine/director.h"

#include <string>

namespace {

// Builds the score display of a level and keeps it in step with the scene's score, fill percentage
// and star flags. progressBar() creates the labels, the bar and the star markers and leaves
// pointers to them in the scene, and showScore() and earnStar() later work through those pointers.
// Both check a picture before using it, so the percentage and the earned stars are recorded even
// when a label or the bar could not be made.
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
    // The divisor shrinks as n grows, which moves the star to the right: 2.0, 1.57 and 1.14 put
    // stars 1 to 3 at about 0.50, 0.64 and 0.88 of the bar's width. The bar must not be null.
    const engine::Size size = bar->getContentSize();
    return {size.width / (2.0f - 0.43f * float(n - 1)), size.height * 0.45f};
}

engine::Layer* panelsLayerOf(const GameScene& scene) {
    return scene.gamePanels ? scene.gamePanels->panelsLayer.get() : nullptr;
}

} // namespace

void GameScene::progressBar() {
    engine::Layer* panels = panelsLayerOf(*this);
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const std::string font(isles::kScoreFont);

    if (panels) {
        // Without its board picture the label still goes where the board would be.
        engine::Vec2 boardAt =
            origin + engine::Vec2(visible.width * 0.115f, visible.height * 0.88f);
        // Stays zero without the board picture, so the label's 0.18 height offset vanishes too.
        float boardHeight = 0.0f;
        if (const engine::Node* board = panels->getChildByName(isles::kScoreBoardName)) {
            boardAt = board->getPosition();
            boardHeight = board->getContentSize().height;
        }
        scoreLabel = engine::Label::createWithBMFont(font, std::to_string(score));
        if (scoreLabel) {
            scoreLabel->setPosition(boardAt.x, boardAt.y + boardHeight * 0.18f);
            scoreLabel->setScale(kScoreLabelScale);
            panels->addChild(scoreLabel, kPanelLabelZ);
        }
        movesLabel = engine::Label::createWithBMFont(font, std::to_string(GameScene::movesLeft()));
        if (movesLabel) {
            movesLabel->setPosition(origin +
                                    engine::Vec2(visible.width * 0.88f, visible.height * 0.913f));
            movesLabel->setScale(kMovesLabelScale);
            panels->addChild(movesLabel, kPanelLabelZ);
        }
    }

    if (!gamePlayLayer) {
        return;
    }
    progressBack = engine::Sprite::create("res/lower.png");
    if (progressBack) {
        progressBack->setPosition(kBarBackPosition);
        gamePlayLayer->addChild(progressBack, kBarZ);
    }
    // Created with the stored percentage, so a value set by showScore() before the bar existed is
    // not lost.
    progressBarWidget = engine::ui::LoadingBar::create(
        "res/upper.png", engine::ui::Widget::TextureResType::Local, progressPercent);
    // Reset before the bar is checked: the three stars become pending even if the bar's picture is
    // missing.
    starPending = {true, true, true};
    starSprites = {};
    if (!progressBarWidget) {
        return;
    }
    // Anchored at the middle of its left edge, so kBarPosition gives where the bar begins, not its
    // centre.
    progressBarWidget->setAnchorPoint({0.0f, 0.5f});
    progressBarWidget->setPosition(kBarPosition);
    gamePlayLayer->addChild(progressBarWidget, kBarZ);
    for (int i = 0; i < isles::kStarCount; ++i) {
        engine::Sprite* locked = engine::Sprite::create("bgs/lockedstar.png");
        if (!locked) {
            continue;
        }
        locked->setPosition(starPlace(progressBarWidget, i + 1));
        progressBarWidget->addChild(locked, kStarZ, i);
        starSprites[i] = locked;
    }
}

// The label reads the score member, so that must be up to date before the call, while the bar
// takes its percentage from the argument. The parameter hides the scene's own progress record
// here.
void GameScene::showScore(int progress) {
    if (scoreLabel) {
        scoreLabel->setString(std::to_string(score));
    }
    progressPercent = float(progress);
    if (progressBarWidget) {
        progressBarWidget->setPercent(progressPercent);
    }
}

void GameScene::earnStar(int n) {
    if (n < 1 || n > isles::kStarCount) {
        return;
    }
    if (progressBarWidget) {
        // The locked marker stays underneath the earned star.
        engine::Sprite* star = engine::Sprite::create("bgs/star.png");
        if (star) {
            star->setPosition(starPlace(progressBarWidget, n));
            progressBarWidget->addChild(star, kStarZ);
            starSprites[n - 1] = star;
            sparkleOn(star);
        }
    }
    // Cleared whether or not a star could be drawn, since earning it does not depend on the
    // picture.
    starPending[n - 1] = false;
    const int level = levelNumber();
    // The saved count only rises: with 2 stars stored, earning star 1 again changes nothing, while
    // star 3 stores 3. Levels count from 1 and the array from 0.
    if (level >= 1 && level <= isles::kLevelCount && progress.starsOf(level) < n) {
        progress.stars[static_cast<std::size_t>(level - 1)] = n;
    }
}
