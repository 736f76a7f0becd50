// How specials come into sight: the picture of a special the level made after a match
// or without one (a ray's conversion, the move bonus), the burst and lasting glow, the
// new level item dropped into the top row, and the star sparkle.
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/nodes/particle_system.h"

#include <cstdlib>
#include <string>

namespace {

// The frame of a special of that kind and colour: "row2.png", "column2.png",
// "tandl_2.png", a colour bomb "12.png".
std::string specialFrameName(int kind, int colour) {
    std::string_view prefix;
    switch (model::specialFromCode(kind)) {
    case model::Special::Row:
        prefix = isles::kRowPrefix;
        break;
    case model::Special::Column:
        prefix = isles::kColumnPrefix;
        break;
    case model::Special::TL:
        prefix = isles::kTLPrefix;
        break;
    case model::Special::ColourBomb:
    case model::Special::None:
        prefix = isles::kColorBombPrefix;
        break;
    }
    return std::string(prefix) + std::to_string(std::abs(colour)) + ".png";
}

// The glow's picture is refreshed on every third frame.
constexpr int kGlowShownEvery = 3;

engine::Sprite* effectPicture(const char* file, float scale) {
    engine::Sprite* picture = engine::Sprite::create(file);
    if (picture) {
        // The picture becomes a child of the piece's sprite, so this point is in the sprite's own
        // coordinates and moves and scales with it.
        picture->setPosition(36, 36);
        picture->setScale(scale);
    }
    return picture;
}

} // namespace

// Plays the creation effect on the sprite. Each part is skipped on its own if its file is missing,
// and the three pictures remove themselves when done; the longest, the ring, lasts 1.55 seconds.
void GameScene::runSpecialBurst(engine::Sprite* sprite) {
    if (!sprite) {
        return;
    }
    using namespace engine;
    sprite->runAction(Sequence::create({ScaleTo::create(0.4f, 1.5f), ScaleTo::create(0.4f, 1.0f)}));

    if (ParticleSystem* sparks = ParticleSystem::create("res/particle/play_effect_hecheng.plist")) {
        sparks->setPosition(36, 36);
        sparks->setScale(0.5f);
        sprite->addChild(sparks);
    }
    if (Sprite* ring = effectPicture("res/particle/effect1.png", 0.5f)) {
        sprite->addChild(ring);
        ring->runAction(Sequence::create({ScaleTo::create(0.6f, 0.0f), DelayTime::create(0.1f),
                                          ScaleTo::create(0.6f, 0.5f), FadeOut::create(0.25f),
                                          RemoveSelf::create()}));
    }
    if (Sprite* swirl = effectPicture("res/particle/effect2.png", 0.0f)) {
        sprite->addChild(swirl);
        swirl->runAction(Sequence::create({DelayTime::create(0.1f), RotateBy::create(0.4f, 360.0f),
                                           ScaleTo::create(0.6f, 1.0f), FadeOut::create(0.25f),
                                           RemoveSelf::create()}));
    }
    if (Sprite* flash = effectPicture("res/particle/effect3.png", 0.0f)) {
        sprite->addChild(flash);
        flash->runAction(Sequence::create({DelayTime::create(0.1f), ScaleTo::create(0.6f, 1.0f),
                                           RotateBy::create(0.4f, 180.0f), FadeOut::create(0.25f),
                                           RemoveSelf::create()}));
    }
}

void GameScene::addSpecialGlow(engine::Sprite* sprite) {
    if (!sprite) {
        return;
    }
    // The glow stays on the special for its whole life and goes with its sprite. Its
    // dots drift a fraction of a pixel a frame: shown at 20 frames a second they look the
    // same, and a board of glowing specials is redrawn on one frame in three.
    if (engine::ParticleSystem* glow =
            engine::ParticleSystem::create("res/particle/special2.plist")) {
        glow->setPosition(36, 36);
        glow->setLife(1.0f);
        glow->setScale(1.2f);
        glow->setShownEvery(kGlowShownEvery);
        sprite->addChild(glow);
    }
}

void GameScene::showSpecialMade(const model::Event& made) {
    Candy* piece = pieceRecords[made.at.row][made.at.column];
    const std::string name = specialFrameName(made.special, made.colour);
    if (made.remade) {
        piece->dropSprite(); // in case the effect left the old picture behind
        MySprite* fresh = MySprite::createWithFrameCache(name);
        if (fresh) {
            fresh->initOptions(piece->color, piece->row, piece->column);
            gamePlayLayer->addChild(fresh, 5);
        }
        piece->sprite = fresh;
    } else {
        piece->sprite->setSpriteFrame(name);
        if (made.colour == isles::kColorBomb) {
            piece->sprite->setTag(isles::kColorBomb);
        }
    }
    runSpecialBurst(piece->sprite.get());
    addSpecialGlow(piece->sprite.get());
}

void GameScene::showSpecialGiven(const model::Event& given) {
    Candy* piece = pieceRecords[given.at.row][given.at.column];
    engine::Label* scoreLabel = scoreBar_.scoreLabel();
    engine::Label* movesLabel = scoreBar_.movesLabel();
    if (scoreLabel) {
        scoreLabel->setString(std::to_string(given.value));
    }
    const bool bonusMove = given.mode == 1;
    if (bonusMove && movesLabel) {
        movesLabel->setString(std::to_string(level().moves));
    }
    if (given.remade) {
        return; // already a special: it keeps its kind, frame and glow
    }
    if (bonusMove) {
        playEffect("sound/specialgenrate.ogg");
        if (movesLabel) {
            movesLabel->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.07f, 0.5f), engine::ScaleTo::create(0.06f, 0.8f)}));
        }
        runSpecialBurst(piece->sprite.get());
    }
    piece->sprite->setSpriteFrame(specialFrameName(given.special, given.colour));
    addSpecialGlow(piece->sprite.get());
}

void GameScene::placeLevelItem(int item) {
    level().placeItem(item, events());
}

void GameScene::showItemPlaced(const model::Event& placed) {
    const int row = placed.at.row;
    const int column = placed.at.column;
    Candy* piece = pieceRecords[row][column];
    piece->dropSprite();
    MySprite* sprite =
        MySprite::createWithFrameCache("target_" + std::to_string(placed.value) + ".png");
    if (sprite) {
        sprite->initOptions(placed.value, row, column);
        sprite->setScale(1.0f);
        gamePlayLayer->addChild(sprite, 10);
    }
    piece->sprite = sprite;
}

void GameScene::sparkleOn(engine::Node* sprite) {
    if (!sprite) {
        return;
    }
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create("bgs/particle_texture.plist");
    if (!sparkle) {
        return;
    }
    const engine::Size size = sprite->getContentSize();
    sparkle->setPosition(size.width * 0.5f, size.height * 0.5f);
    sparkle->setEmissionRate(200.0f);
    sprite->addChild(sparkle, 300);
    sparkle->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.5f), engine::RemoveSelf::create()}));
}

void GameScene::fireSpecial(int kind, int row, int column) {
    level().fire(kind, model::at(row, column), events());
}
