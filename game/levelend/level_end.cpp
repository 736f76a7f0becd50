// Deciding when a level is won or lost once the board has been idle: praise banners,
// the rewarded continue offer, the move bonus that turns the moves left into specials,
// and the firing of every special left before the win panel.
#include "game/levelend/level_end.h"

#include "game/core/effect_preload.h"
#include "game/core/game_scene.h"
#include "game/levelend/level_end_helpers.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/button.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kBannerZ = 100;
constexpr int kNiceBannerZ = 2000;
constexpr int kContinueOfferZ = 41;
constexpr float kPraiseShiftDown = 68.0f;
constexpr float kBonusShiftDown = 102.0f;
constexpr float kBannerPeriod = 0.3f;
constexpr float kBannerHold = 0.5f;
constexpr float kPraiseGrow = 0.5f;
constexpr float kBonusGrow = 0.7f;
constexpr float kBonusScale = 1.2f;
constexpr int kContinueMoves = 5;
constexpr float kConversionStep = 0.2f;
constexpr float kFiringDelayStep = 0.25f;
constexpr float kFiringPassInterval = 2.0f;
// How often a won board is looked at until its last cascade has settled, and for how
// long at most (a board that never stills still gets its panel).
constexpr float kStillPoll = 0.05f;
constexpr int kStillPolls = 400;

using isles::visibleCentre;

// A praise banner for this tally of cleared pieces, or nullptr and 0 for none.
struct Praise {
    const char* frame;
    float scale;
};
// Tiers are tested from the top down. A tally of 700 gives "perfect.png" at scale 1.0, 500 gives
// "good.png" at 1.5, and 400 gives no banner.
Praise praiseFor(int points) {
    if (points >= 1000) {
        return {"excellent.png", 1.0f};
    }
    if (points >= 625 && points <= 999) {
        return {"perfect.png", 1.0f};
    }
    if (points >= 475 && points <= 623) {
        return {"good.png", 1.5f};
    }
    return {nullptr, 0.0f};
}

} // namespace

bool LevelEnd::levelComplete() const {
    return scene_.level().isWon();
}

bool LevelEnd::mustWaitForTheBoard() const {
    // With moves left the check only judges when a hint search is due: that search
    // decides between a hint and a re-deal, so it must see the board the work leaves.
    const bool judges = GameScene::movesLeft() == 0 || scene_.idleCheckDue;
    return judges && !levelComplete() && !scene_.isBoardStill();
}

void LevelEnd::check() {
    const int movesLeft = GameScene::movesLeft();
    if (movesLeft < 0) {
        return;
    }
    const bool won = levelComplete();
    if (movesLeft >= 1 && won) {
        scene_.isLevelActive = false;
        isles::beginLevelPlay(); // the panels' pictures, should no piece have been touched
        engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("movebonus.png");
        auto startBonus = engine::CallFunc::create([this] { startMoveBonus(); });
        if (banner == nullptr || scene_.effectLayer == nullptr) {
            // Without its banner the bonus still starts when the banner would have.
            engine::log("Level end: no \"movebonus.png\" banner; the move bonus starts without it");
            if (scene_.gamePlayLayer != nullptr) {
                scene_.gamePlayLayer->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(kBonusGrow + kBannerHold), startBonus}));
            } else {
                startMoveBonus();
            }
            return;
        }
        banner->setScale(0.0f);
        banner->setPosition(visibleCentre() - engine::Vec2(0.0f, kBonusShiftDown));
        scene_.effectLayer->addChild(banner, kBannerZ);
        banner->runAction(engine::Sequence::create(
            {engine::EaseElasticInOut::create(engine::ScaleTo::create(kBonusGrow, kBonusScale),
                                              kBannerPeriod),
             engine::DelayTime::create(kBannerHold), startBonus, engine::RemoveSelf::create()}));
        return;
    }
    if (movesLeft >= 1) {
        const Praise praise = praiseFor(praisePoints);
        if (praise.frame != nullptr && scene_.effectLayer != nullptr) {
            if (engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName(praise.frame)) {
                banner->setScale(0.0f);
                banner->setPosition(visibleCentre() - engine::Vec2(0.0f, kPraiseShiftDown));
                scene_.effectLayer->addChild(banner, kBannerZ);
                banner->runAction(engine::Sequence::create(
                    {engine::EaseElasticInOut::create(
                         engine::ScaleTo::create(kPraiseGrow, praise.scale), kBannerPeriod),
                     engine::DelayTime::create(kBannerHold), engine::RemoveSelf::create()}));
            }
        }
        praisePoints = 0;
        if (scene_.idleCheckDue) {
            // The hint search runs the full detection pass on each trial swap: when a
            // trial matches, input goes off at once and the refill flag rises 0.32 s
            // later (a gravity pass on a board with nothing to fall), as after a move.
            scene_.hints().search();
            scene_.hints().showOrRedeal();
            scene_.idleCheckDue = false;
        }
        return;
    }
    scene_.isLevelActive = false;
    isles::beginLevelPlay();
    if (won) {
        startMoveBonus();
        return;
    }
    if (isVideoAvailable() && !continueWatched) {
        showContinueOffer();
    } else {
        showFailPanel();
    }
}

void LevelEnd::showContinueOffer() {
    GameScene::setInputEnabled(true);
    GameScene::endGesture();
    engine::Layer* panels = scene_.panelsLayer();
    if (panels == nullptr) {
        showFailPanel();
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::LayerColor* shade = engine::LayerColor::create(
        engine::Color4B{0, 0, 0, 200}, origin.x + visible.width, origin.y + visible.height);
    if (shade == nullptr) {
        showFailPanel();
        return;
    }
    shade->setName("continueOffer");
    panels->addChild(shade, kContinueOfferZ);

    engine::Sprite* panel = engine::Sprite::create("vdpanel.png");
    engine::ui::Button* watch = engine::ui::Button::create("watchvideo.png");
    engine::ui::Button* close = engine::ui::Button::create("vdclose.png");
    if (panel == nullptr || watch == nullptr || close == nullptr) {
        // An offer without its buttons could never be left: go to the fail panel.
        engine::log("Level end: continue offer pictures missing (vdpanel.png, watchvideo.png, "
                    "vdclose.png); showing the fail panel");
        shade->removeFromParent();
        showFailPanel();
        return;
    }
    panel->setScale(0.75f);
    panel->setPosition(visibleCentre());
    shade->addChild(panel);
    const engine::Size panelSize = panel->getContentSize();
    watch->setSwallowTouches(true);
    watch->setPosition({panelSize.width * 0.5f, panelSize.height * 0.25f});
    watch->setName("watchvideo");
    panel->addChild(watch, 1);
    close->setSwallowTouches(true);
    close->setPosition({panelSize.width * 0.92f, panelSize.height * 0.85f});
    close->setName("vdclose");
    panel->addChild(close, 1);

    watch->addClickEventListener([this, shade](engine::Ref*) {
        shade->removeFromParent();
        watchRewardVideo();
        scene_.isLevelActive = true;
        continueWatched = true;
        scene_.level().addMoves(kContinueMoves);
        scene_.scoreBar().showMovesLeft();
    });
    close->addClickEventListener([this, shade](engine::Ref*) {
        shade->removeFromParent();
        showFailPanel();
    });
}

void LevelEnd::startMoveBonus() {
    scene_.level().beginMoveBonus();
    GameScene::setInputEnabled(false);
    const int movesLeft = GameScene::movesLeft();
    if (scene_.gamePlayLayer == nullptr) {
        return;
    }
    if (movesLeft >= 0) {
        const std::vector<model::Level::BonusConversion> conversions =
            scene_.level().drawMoveBonus();
        if (conversions.size() < static_cast<std::size_t>(movesLeft) + 1) {
            engine::logf("Move bonus: no plain piece left; %d conversion(s) skipped",
                         movesLeft + 1 - static_cast<int>(conversions.size()));
        }
        for (std::size_t i = 0; i < conversions.size(); ++i) {
            const model::Level::BonusConversion k = conversions[i];
            scene_.gamePlayLayer->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kConversionStep * float(i + 1)),
                 engine::CallFunc::create([this, k] {
                     scene_.level().giveSpecial(k.at, k.kind,
                                                scene_.level().cell(k.at.row, k.at.column).color,
                                                scene_.events());
                 })}));
        }
    }
    const float firingDelay = movesLeft >= 0 ? kFiringDelayStep * float(movesLeft + 1) : 0.0f;
    auto* firing =
        engine::Sequence::create({engine::DelayTime::create(firingDelay),
                                  engine::CallFunc::create([this] { fireNextBonusSpecial(); })});
    firing->setTag(isles::kTagBonusFiring);
    scene_.gamePlayLayer->runAction(firing);
}

void LevelEnd::fireNextBonusSpecial() {
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Candy* piece = scene_.pieceRecords[r][c];
            if (piece == nullptr || piece->specialType <= 0) {
                continue;
            }
            // An unknown kind is not fired; the next pass scans again.
            scene_.level().fire(piece->specialType, model::at(r, c), scene_.events());
            if (scene_.gamePlayLayer != nullptr) {
                auto* next = engine::Sequence::create(
                    {engine::DelayTime::create(kFiringPassInterval),
                     engine::CallFunc::create([this] { fireNextBonusSpecial(); })});
                next->setTag(isles::kTagBonusFiring);
                scene_.gamePlayLayer->runAction(next);
            }
            return;
        }
    }
    praiseWhenStill(kStillPolls);
}

void LevelEnd::praiseWhenStill(int pollsLeft) {
    engine::Layer* panels = scene_.panelsLayer();
    if (panels == nullptr) {
        showWinPanel();
        return;
    }
    // The last specials' cascades may still be scoring: the panel shows, and the
    // progress saves, the score of the settled board.
    if (pollsLeft > 0 && !scene_.isBoardStill()) {
        panels->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kStillPoll),
             engine::CallFunc::create([this, pollsLeft] { praiseWhenStill(pollsLeft - 1); })}));
        return;
    }
    panels->runAction(engine::Sequence::create(
        {engine::CallFunc::create([panels] {
             engine::Sprite* nice = engine::Sprite::createWithSpriteFrameName("nice.png");
             if (nice == nullptr) {
                 return;
             }
             nice->setScale(0.0f);
             nice->setPosition(visibleCentre() - engine::Vec2(0.0f, kBonusShiftDown));
             panels->addChild(nice, kNiceBannerZ);
             nice->runAction(engine::Sequence::create(
                 {engine::ScaleTo::create(0.4f, 1.8f), engine::DelayTime::create(1.0f),
                  engine::ScaleTo::create(0.2f, 0.0f), engine::RemoveSelf::create()}));
         }),
         engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { showWinPanel(); })}));
}
