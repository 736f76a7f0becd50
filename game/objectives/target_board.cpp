// Target counting on screen: the counters on the target board, the target intro that
// slides in when a level starts, and booking one collected thing (with its icon flying
// to the counter).
#include "game/objectives/target_board.h"

#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/target_kinds.h"
#include "platform/assets/texture_cache.h"
#include "platform/engine/director.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kCounterLabelZ = 3;
constexpr int kCounterIconZ = 2;
constexpr int kBackdropZ = 100;
constexpr int kIntroCounterZ = 20;
// The intro's numbers above every icon: each stands over its own icon, and drawn by
// texture (with the tutorial cards) the numbers still come after all the pictures.
constexpr int kIntroNumberZ = kIntroCounterZ + 1;
constexpr int kFlightZ = 300;
// The intro panel waits off screen to the left by this many visible widths.
constexpr float kIntroOffscreen = -1.3f;
// The score target's star: about the size of a piece's icon beside it.
constexpr const char* kScoreTargetIcon = "bgs/star.png"; // the progress bar's star
constexpr float kBoardStarScale = 1.2f;
constexpr float kIntroStarScale = 2.0f;
constexpr const char* kScoreTargetName = "scoreTarget";

int countNonZero(const int* values) {
    int n = 0;
    for (int i = 0; i < isles::kTargetKinds; ++i) {
        n += values[i] != 0 ? 1 : 0;
    }
    return n;
}

void place(engine::Node* node, engine::Vec2 at, float scale) {
    if (node) {
        node->setPosition(at);
        node->setScale(scale);
    }
}

void addTo(engine::Node* parent, engine::Node* child, int z) {
    if (parent && child) {
        parent->addChild(child, z);
    }
}

// The points a level asks for, in the score font, no wider than `room` at `scale`.
engine::Label* makeScoreLabel(int score, engine::Vec2 at, float scale, float room) {
    engine::Label* label =
        engine::Label::createWithBMFont(std::string(isles::kScoreFont), std::to_string(score));
    if (label) {
        const float width = label->getContentSize().width * scale;
        place(label, at, width > room && width > 0.0f ? scale * room / width : scale);
        label->setName(kScoreTargetName);
    }
    return label;
}

engine::Sprite* makeScoreIcon(engine::Vec2 at, float scale) {
    engine::Sprite* icon = engine::Sprite::create(kScoreTargetIcon);
    place(icon, at, scale);
    return icon;
}

} // namespace

void TargetBoard::showCounters(const int* values) {
    if (!values) {
        return;
    }
    engine::Layer* panels = scene_.panelsLayer();
    // Without the board picture (already logged as missing) the counters still exist
    // and count; they are laid out around where the board would stand.
    const auto* director = engine::Director::getInstance();
    engine::Vec2 boardAt =
        director->getVisibleOrigin() + engine::Vec2(director->getVisibleSize().width * 0.495f,
                                                    director->getVisibleSize().height * 0.88f);
    float w = 0.0f;
    if (panels) {
        if (const engine::Node* board = panels->getChildByName(isles::kTargetBoardName)) {
            boardAt = board->getPosition();
            w = board->getContentSize().width;
        }
    }
    // The target score takes the place after the pieces'.
    const int targetScore = scene_.levelStart().targetScore;
    const int n = 1 + countNonZero(values) + (targetScore > 0 ? 1 : 0);
    const float spacing = w / float(n) + 10.0f;
    const float left = std::abs(boardAt.x - w * 0.5f);

    std::array<int, isles::kTargetKinds> counts{};
    std::copy(values, values + isles::kTargetKinds, counts.begin());
    model::Level& level = scene_.level();
    level.setTargets(counts);
    showItemArrows_ = false;
    for (std::size_t m = 0; m < slots_.size(); ++m) {
        model::TargetSlot& target = level.targets[m];
        if (target.kind == 0) {
            slots_[m] = nullptr;
            continue;
        }
        if (isles::isItemKind(target.kind)) {
            showItemArrows_ = true;
        }
        engine::RefPtr<SpecialTargetSprite> slot(new SpecialTargetSprite(scene_.sharedLevel(), m));
        slot->release(); // the RefPtr holds the one reference
        slots_[m] = slot;
        const float x = left + spacing * float(m + 1) - 15.0f;
        place(slot->icon.get(), {x, boardAt.y + 40.0f}, 0.75f);
        place(slot->countLabel.get(), {x, boardAt.y + 25.0f}, 0.4f);
        addTo(panels, slot->countLabel.get(), kCounterLabelZ);
        addTo(panels, slot->icon.get(), kCounterIconZ);
    }
    scoreIcon_ = nullptr;
    scoreLabel_ = nullptr;
    if (targetScore > 0) {
        const auto shown = static_cast<float>(std::count_if(
            slots_.begin(), slots_.end(), [](const auto& slot) { return bool(slot); }));
        const float x = left + spacing * (shown + 1.0f) - 15.0f;
        scoreIcon_ = makeScoreIcon({x, boardAt.y + 48.0f}, kBoardStarScale);
        scoreLabel_ = makeScoreLabel(targetScore, {x, boardAt.y + 25.0f}, 0.4f, spacing - 10.0f);
        addTo(panels, scoreLabel_.get(), kCounterLabelZ);
        addTo(panels, scoreIcon_.get(), kCounterIconZ);
    }
}

void TargetBoard::showIntro(engine::Layer* layer) {
    if (!layer) {
        return;
    }
    auto inputOff = [] { GameScene::setInputEnabled(false); };
    auto inputOn = [] { GameScene::setInputEnabled(true); };
    engine::RefPtr<engine::Layer> panels = scene_.panelsLayer();
    auto backdropOff = [panels] {
        if (panels) {
            panels->removeChildByName(isles::kIntroBackdropName);
        }
    };
    auto introEnd = [] {
        GameScene::endGesture();
        if (GameScene::current != nullptr) {
            GameScene::current->idleCheckDue = true;
        }
    };
    // Nothing shows the intro's panel again: its picture goes back to its file.
    auto panelOff = [layer] {
        if (auto* panel =
                dynamic_cast<engine::Sprite*>(layer->getChildByName(isles::kIntroPanelName))) {
            engine::Texture2D* picture = panel->getTexture();
            panel->removeFromParent();
            engine::TextureCache::getInstance()->unloadIfNoNodeHolds(picture);
        }
    };
    // The layer takes itself off the root at the end; the scene must not keep
    // pointing at it afterwards.
    GameScene* self = &scene_;
    auto forgetLayer = [self, layer] {
        if (GameScene::current == self && self->panelLayer == layer) {
            self->panelLayer = nullptr;
        }
    };

    // No swipe before the intro has ended.
    scene_.boardTouch().lockSwap();

    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre = origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f);
    if (panels) {
        if (engine::Sprite* backdrop = engine::Sprite::create("black.png")) {
            backdrop->setPosition(centre);
            panels->addChild(backdrop, kBackdropZ, std::string(isles::kIntroBackdropName));
        }
    }

    drawIntroCounters(scene_.levelStart().counts.data(), layer);

    const engine::Vec2 away(kIntroOffscreen * visible.width, 0.0f);
    layer->setPosition(away);
    using namespace engine;
    layer->runAction(Sequence::create({
        CallFunc::create(inputOff),
        EaseBounceInOut::create(
            Sequence::create({DelayTime::create(0.2f), MoveTo::create(0.5f, Vec2(0.0f, 0.0f))})),
        DelayTime::create(1.0f),
        EaseBackInOut::create(Sequence::create(
            {DelayTime::create(0.5f), MoveTo::create(0.5f, away), CallFunc::create(backdropOff)})),
        CallFunc::create(panelOff),
        CallFunc::create(introEnd),
        CallFunc::create(inputOn),
        CallFunc::create(forgetLayer),
        RemoveSelf::create(),
    }));
}

void TargetBoard::drawIntroCounters(const int* values, engine::Layer* layer) {
    if (!values || !layer) {
        return;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre = origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f);

    engine::Size panelSize;
    engine::Vec2 panelAt = centre;
    if (engine::Sprite* panel = engine::Sprite::create("res/targetpanel.png")) {
        panel->setPosition(centre);
        panel->setScale(0.8f);
        layer->addChild(panel, 0, std::string(isles::kIntroPanelName));
        panelSize = panel->getContentSize();
        panelAt = panel->getPosition();
    }
    const float w = panelSize.width;
    const float h = panelSize.height;
    const float bottom = panelAt.y - h * 0.5f;
    const int targets = countNonZero(values);
    const int targetScore = scene_.levelStart().targetScore;
    // The target score is one more counter after the pieces: the row is centred anew.
    const int items = targets + (targetScore > 0 ? 1 : 0);
    const float spacing = w / float(1 + (targets > 0 && targetScore > 0 ? items : targets) + 10);
    const float step = spacing + 35.0f;
    auto centredX = [&](int k) { return panelAt.x + step * (float(k) - float(items + 1) * 0.5f); };

    std::size_t m = 0;
    for (int i = 0; i < isles::kTargetKinds && m < introSlots_.size(); ++i) {
        if (values[i] == 0) {
            continue;
        }
        engine::RefPtr<SpecialTargetSprite> slot(new SpecialTargetSprite(i + 1, values[i], i));
        slot->release(); // the RefPtr holds the one reference
        introSlots_[m] = slot;
        ++m;
        const float fm = float(m);
        float x = panelAt.x + spacing * fm - 20.0f;
        if (targetScore > 0) {
            x = centredX(int(m));
        } else if (targets == 2) {
            x = panelAt.x + spacing * fm - 120.0f + 35.0f * fm;
        } else if (targets == 3) {
            x = panelAt.x + spacing * fm - 150.0f + 35.0f * fm;
        }
        place(slot->icon.get(), {x, bottom + h * 0.4f}, 1.1f);
        place(slot->countLabel.get(), {x, bottom + h * 0.37f}, 0.7f);
        addTo(layer, slot->icon.get(), kIntroCounterZ);
        addTo(layer, slot->countLabel.get(), kIntroNumberZ);
    }

    if (targetScore > 0) {
        // On the panel, where the counters stand (alone and centred on a score-only level).
        const float x = targets == 0 ? panelAt.x : centredX(int(m) + 1);
        addTo(layer, makeScoreIcon({x, bottom + h * 0.45f}, kIntroStarScale), kIntroCounterZ);
        const float room = targets == 0 ? w * 0.6f : step - 8.0f;
        addTo(layer, makeScoreLabel(targetScore, {x, bottom + h * 0.37f}, 0.7f, room),
              kIntroNumberZ);
    }
}

void TargetBoard::book(int kind, int row, int column) {
    scene_.level().book(kind, model::at(row, column), scene_.events());
}

void TargetBoard::flyToCounter(std::size_t slotIndex, int kind, int row, int column) {
    engine::Layer* panels = scene_.panelsLayer();
    const engine::RefPtr<SpecialTargetSprite>& slot = slots_[slotIndex];
    if (!panels || !slot) {
        return;
    }
    const engine::Vec2 from = Utility::cellCentre(row, column);
    engine::Vec2 to = from;
    if (slot->icon) {
        to = slot->icon->getPosition();
    } else if (slot->countLabel) {
        to = slot->countLabel->getPosition();
    }
    // A missing icon frame is logged by the sprite; an empty sprite keeps the
    // flight's timing so the counter still updates on arrival.
    engine::Sprite* flyer = engine::Sprite::createWithSpriteFrameName(isles::targetIconFrame(kind));
    if (!flyer) {
        flyer = engine::Sprite::create();
    }
    if (!flyer) {
        return;
    }
    flyer->setPosition(from);
    panels->addChild(flyer, kFlightZ);

    engine::RefPtr<SpecialTargetSprite> counter = slot;
    auto arrival = [counter, &settings = scene_.settings] {
        if (engine::Label* label = counter->countLabel.get()) {
            label->setString(std::to_string(counter->remaining));
            label->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.07f, 0.3f), engine::ScaleTo::create(0.06f, 0.5f)}));
        }
        GameScene::playEffect(settings, std::string(isles::kCollectSound));
    };
    using namespace engine;
    Action* flight = Sequence::create({
        Spawn::create({
            CardinalSplineTo::create(0.8f, {from, to}, 0.0f),
            Sequence::create({ScaleTo::create(0.6f, 1.5f), ScaleTo::create(0.6f, 0.7f)}),
        }),
        RemoveSelf::create(),
        CallFunc::create(arrival),
    });
    flight->setTag(isles::kTagTargetFlight);
    flyer->runAction(flight);
}
