// What the specials' effects look like (the level's rules decide what they hit): the
// row and column beams, the colour bomb's rays (whose landing the level resolves), the
// gravity hold while an effect plays, and every cleared piece's blast (score popup,
// sound, colour splash, and the explosion of a T/L bomb).
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/objectives/game_play_panels.h"
#include "game/specials/sprite_extend.h"
#include "platform/assets/animation.h"
#include "platform/assets/asset_check.h"
#include "platform/base/random.h"
#include "platform/engine/director.h"
#include "platform/nodes/particle_system.h"

#include <string>

namespace {

// Rows from kVisibleRows upward count as off the board even if the column is valid. blast() asks
// this before it plays a T/L explosion.
bool onBoard(int row, int column) {
    return row >= 0 && row < isles::kVisibleRows && column >= 0 && column < isles::kColumns;
}

// One beam picture flying from a cell to beyond the screen edge. A beam image that
// cannot be loaded skips that beam; the clear itself still happens.
void launchBeam(const std::string& image, const engine::Vec2& from, float rotation, int z,
                const std::function<engine::Vec2(const engine::Sprite&)>& destination) {
    GameScene* scene = GameScene::current;
    if (!scene || !scene->gamePanels || !scene->gamePanels->panelsLayer) {
        return;
    }
    engine::Sprite* beam = engine::Sprite::create(image);
    if (!beam) {
        return;
    }
    beam->setScaleX(2.8f);
    beam->setPosition(from);
    beam->setRotation(rotation);
    scene->gamePanels->panelsLayer->addChild(beam, z);
    // The destination is worked out only now because the callbacks read the beam's own position
    // and size: the picture must be loaded and placed first, or the beam would drift off its row
    // or column.
    beam->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.6f, destination(*beam)), engine::RemoveSelf::create()}));
}

std::string beamImage(int colour) {
    return std::string(isles::kEffectSpriteFolder) + std::to_string(colour) + ".png";
}

} // namespace

// Sends two copies of one picture from the cell in opposite directions, the second turned by 180
// degrees. Each stops one picture length past its edge: with a visible width of 640 and a beam 100
// wide, the row beams end at x = -100 and x = 740. The flight time is fixed, so the beam with the
// longer way to go moves faster.
void GameScene::launchBeams(int row, int column, int colour, bool alongRow) {
    const std::string image = beamImage(colour);
    const engine::Vec2 centre = Utility::cellCentre(row, column);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (alongRow) {
        launchBeam(image, centre, 0.0f, 0, [](const engine::Sprite& beam) {
            return engine::Vec2(-beam.getContentSize().width, beam.getPositionY());
        });
        launchBeam(image, centre, 180.0f, 0, [visible](const engine::Sprite& beam) {
            return engine::Vec2(visible.width + beam.getContentSize().width, beam.getPositionY());
        });
        return;
    }
    launchBeam(image, centre, 270.0f, 200, [](const engine::Sprite& beam) {
        return engine::Vec2(beam.getPositionX(), -beam.getContentSize().height);
    });
    launchBeam(image, centre, 90.0f, 200, [visible](const engine::Sprite& beam) {
        return engine::Vec2(beam.getPositionX(), visible.height + beam.getContentSize().height);
    });
}

// Starts the ray's picture and hands the landing over as a callback. The level is told of the hit
// only when that callback runs, at the end of the target sprite's own scaling.
void GameScene::sendRay(const model::Event& ray) {
    const int i = ray.at.row;
    const int j = ray.at.column;
    const model::Pos sentTo = ray.at;
    const auto mode = static_cast<model::RayMode>(ray.mode);
    // The ray lands on the piece it was sent to: a swipe while it flies takes the piece
    // (its picture, which plays the ray's scaling) to the neighbour's cell.
    const MySprite* picture = pieceRecords[i][j]->sprite.get();
    auto arrival = engine::CallFunc::create([this, picture, sentTo, mode] {
        model::Pos now = sentTo;
        if (picture != nullptr) {
            // The sprite's board cell is believed only if the record there still holds this very
            // sprite. A ray sent to (3, 4) whose piece was swiped to (3, 5) lands with now = (3,
            // 5) and sentTo = (3, 4); if the check fails, both stay (3, 4).
            const Candy* holder = pieceRecords[picture->boardRow][picture->boardColumn];
            if (holder != nullptr && holder->sprite == picture) {
                now = model::at(picture->boardRow, picture->boardColumn);
            }
        }
        level().rayLands(now, sentTo, mode, events());
    });
    animateRay(i, j, ray.from.row, ray.from.column, arrival);
}

void GameScene::animateRay(int targetRow, int targetColumn, int bombRow, int bombColumn,
                           engine::FiniteTimeAction* arrival) {
    Candy* target = pieceRecords[targetRow][targetColumn];
    if (!target->sprite) {
        return; // no ray, and the arrival never runs
    }
    const engine::Vec2 bombCentre = Utility::cellCentre(bombRow, bombColumn);
    const engine::Vec2 targetCentre = Utility::cellCentre(targetRow, targetColumn);

    if (SpriteExtend* ray = SpriteExtend::create()) {
        ray->setPosition(bombCentre);
        // Anchored at the middle of its right edge, the ray turns and stretches around the bomb's
        // centre, so that end stays put.
        ray->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        ray->setRotation(ray->rotateNodeToPoint(targetCentre));
        gamePlayLayer->addChild(ray, 400);
        engine::Animation* flash = engine::AnimationCache::getInstance()->getAnimation("match5");
        if (flash) {
            ray->runAction(engine::Sequence::create(
                {engine::Animate::create(flash), engine::RemoveSelf::create()}));
        } else {
            engine::reportMissingAsset(engine::AssetKind::Animation, "match5");
            ray->runAction(engine::RemoveSelf::create());
        }
        const float distance = bombCentre.distance(targetCentre);
        // The hundreds cancel out, leaving distance / 408: a target 408 away gives scale 1, one
        // 204 away gives 0.5.
        ray->setScaleX(((distance / 816.0f) * 100.0f * 2.0f) / 100.0f);
    }
    // The arrival hangs on the target's scaling, not on the ray, so it comes after 0.8 seconds
    // even if the ray's picture or its animation could not be loaded.
    target->sprite->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.4f, 1.5f), engine::ScaleTo::create(0.4f, 1.0f), arrival}));
}

// Popup, sound and splash are tried for every call; the explosion and the shake are added only for
// a T/L special on a visible cell while there is an effect layer.
void GameScene::blast(int row, int column, int colour, int special) {
    using namespace engine;
    levelEnd_.praisePoints += 70;
    const Vec2 centre = Utility::cellCentre(row, column);

    Sprite* popup = swapMade ? Sprite::create("70.png") : Sprite::create("120.png");
    if (popup) {
        popup->setScale(swapMade ? 0.8f : 0.6f);
        popup->setPosition(centre);
        gamePlayLayer->addChild(popup, 200);
        popup->runAction(Sequence::create(
            {Spawn::create({FadeOut::create(0.8f), MoveBy::create(0.8f, Vec2(0, 150))}),
             RemoveSelf::create()}));
    }
    playEffect("sound/match2.wav");

    if (onBoard(row, column) && special == isles::kSpecialTL && effectLayer) {
        // Builds a new action on each call, since every burst needs its own. The spawn lasts as
        // long as its longest part, the one-second turn, though the fade is over after 0.25
        // seconds. The third burst is therefore removed after 0.2 + 0.15 + 1.0 = 1.35 seconds.
        auto grow = [] {
            return Spawn::create({ScaleTo::create(0.15f, 1.0f), RotateBy::create(1.0f, 360.0f),
                                  FadeOut::create(0.25f)});
        };
        const float delays[3] = {0.0f, 0.15f, 0.2f};
        for (int k = 0; k < 3; ++k) {
            Sprite* burst =
                Sprite::createWithSpriteFrameName("explosion" + std::to_string(k) + ".png");
            if (!burst) {
                continue;
            }
            burst->setScale(0.0f);
            burst->setPosition(centre);
            effectLayer->addChild(burst, 100);
            std::vector<FiniteTimeAction*> steps;
            if (delays[k] > 0.0f) {
                steps.push_back(DelayTime::create(delays[k]));
            }
            steps.push_back(ScaleTo::create(0.15f, 0.5f));
            steps.push_back(grow());
            steps.push_back(RemoveSelf::create());
            burst->runAction(Sequence::create(steps));
        }
        // The four moves add up to zero (+4, -4, -4, +4), so a layer ends where it began, even
        // when shakes overlap. One round takes 0.072 seconds, five take 0.36. Each layer gets its
        // own action, and both shake alike so that pieces and effects stay aligned.
        auto shake = [] {
            MoveBy* out = MoveBy::create(0.018f, Vec2(4, 4));
            MoveBy* back = MoveBy::create(0.018f, Vec2(-4, -4));
            return Sequence::create({out, out->reverse(), back, back->reverse()});
        };
        effectLayer->runAction(Repeat::create(shake(), 5));
        gamePlayLayer->runAction(Repeat::create(shake(), 5));
    }

    const std::string splashFile =
        std::string(isles::kParticleFolder) + colourFrameName(colour) + ".plist";
    if (ParticleSystem* splash = ParticleSystem::create(splashFile)) {
        splash->setPosition(centre);
        splash->setScale(0.7f);
        splash->setEmissionRate(2000.0f);
        gamePlayLayer->addChild(splash, 400);
    }
}

// Any number outside 1 to 5 falls back to purple, so blast() always has a name to build its splash
// file from.
std::string GameScene::colourFrameName(int colour) {
    switch (colour) {
    case 1:
        return "orange";
    case 2:
        return "yellow";
    case 3:
        return "purple";
    case 4:
        return "blue";
    case 5:
        return "red";
    default:
        return "purple";
    }
}
