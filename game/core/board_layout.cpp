// The board on screen and the starting board: the background with its board-shaped
// hole, the checkerboard and frame, the pieces, level items, stones, collect badges,
// ice and locks, the item arrows and the tutorial of the first four levels.
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/level/level.h"
#include "game/level/rules.h"
#include "game/levelend/pause_panel.h"
#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/nodes/clipping_node.h"

#include <string>

namespace {

using engine::Vec2;

// Z-orders on the gameplay layer (higher is drawn later).
constexpr int kZTiles = 0;
constexpr int kZPieces = 11;
constexpr int kZTutorialShade = 99;
constexpr int kZBackground = 100;
constexpr int kZIceOver = 100;
constexpr int kZIceUnder = 0;
constexpr int kZRaisedPiece = 100;
constexpr int kZTutorialArrow = 102;
constexpr int kZItemArrow = 190;
constexpr int kZTutorialHint = 100;

constexpr float kHalfCell = 34.0f;

std::string numbered(const char* prefix, int n) {
    return std::string(prefix) + std::to_string(n) + ".png";
}

bool inVisibleBoard(int row, int column) {
    return row >= 0 && row < isles::kVisibleRows && column >= 0 && column < isles::kColumns;
}

// A visible cell that exists (its cell code is not a gap).
bool cellExists(int row, int column) {
    if (!inVisibleBoard(row, column)) {
        return false;
    }
    const Tiles* tile = GameScene::cellAt(row, column);
    return tile != nullptr && tile->kind != 0;
}

// The 4-bit code of the corner at the lower left of cell (j, k) from the four cells
// that touch it.
int cornerCode(int j, int k) {
    int code = 0;
    if (cellExists(j, k - 1)) {
        code |= 1; // above, left
    }
    if (cellExists(j, k)) {
        code |= 2; // above, right
    }
    if (cellExists(j - 1, k - 1)) {
        code |= 4; // below, left
    }
    if (cellExists(j - 1, k)) {
        code |= 8; // below, right
    }
    return code;
}

MySprite* pieceSprite(int row, int column) {
    Candy* piece = GameScene::pieceAt(row, column);
    return piece != nullptr ? piece->sprite.get() : nullptr;
}

// One tutorial arrow: where it sits, how it is turned and how it bounces.
struct TutorialArrow {
    int row;
    int column;
    float xShift;
    float rotation;
    float firstBounce;
    float secondBounce;
};

struct TutorialStep {
    TutorialArrow a;
    TutorialArrow b;
    const char* picture;
};

// The first move of each tutorial level: the two pieces to exchange (the arrows'
// cells, which are also the raised pieces) and the picture explaining it.
constexpr std::array<TutorialStep, model::kLastTutorialLevel> kTutorial{{
    {{2, 1, -10, -90, 40, -40}, {3, 1, 10, 90, -40, 40}, "hint_3.png"},
    {{2, 1, -10, -90, 40, -40}, {3, 1, 10, 90, -40, 40}, "hint_4.png"},
    {{2, 2, -10, -90, 40, -40}, {3, 2, 10, 90, -40, 40}, "hint_5.png"},
    {{5, 2, -10, 90, -40, 40}, {4, 2, 10, -90, 40, -40}, "hint_tl.png"},
}};

void placeTutorialArrow(engine::Sprite* arrow, const TutorialArrow& how) {
    arrow->setPosition(Utility::cellCentre(how.row, how.column) + Vec2(how.xShift, 0));
    arrow->setRotation(how.rotation);
    GameScene::boardLayer()->addChild(arrow, kZTutorialArrow);
    // Untagged on purpose: while the arrows bounce the board counts as busy, so the
    // hand-made board waits for the player's first move.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(1.0f, Vec2(0, how.firstBounce)),
                                  engine::MoveBy::create(1.0f, Vec2(0, how.secondBounce))})));
}

} // namespace

void GameScene::drawBackground() {
    if (gamePlayLayer == nullptr) {
        engine::log("board layout: no gameplay layer to draw the board on");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    // The background covers everything but the board's cells: an inverted clipping
    // node whose stencil holds one square per existing cell.
    engine::Node* stencil = engine::Node::create();
    engine::ClippingNode* clipper = engine::ClippingNode::create(stencil);
    clipper->setInverted(true);
    clipper->setAlphaThreshold(0.3f);
    if (engine::Sprite* background = engine::Sprite::create("res/bgs/12.jpg")) {
        background->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
        clipper->addChild(background);
    }

    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            Tiles* tile = cellRecords[r][c];
            if (tile == nullptr || tile->kind == 0) {
                continue;
            }
            const Vec2 centre = Utility::cellCentre(r, c);
            const char* square = (r + c) % 2 == 0 ? "tile.png" : "tile2.png";
            tile->backgroundSprite = engine::Sprite::createWithSpriteFrameName(square);
            if (tile->backgroundSprite) {
                tile->backgroundSprite->setPosition(centre);
                gamePlayLayer->addChild(tile->backgroundSprite.get(), kZTiles);
            }
            if (engine::Sprite* hole = engine::Sprite::createWithSpriteFrameName("tile.png")) {
                hole->setPosition(centre);
                stencil->addChild(hole);
            }
        }
    }
    gamePlayLayer->addChild(clipper, kZBackground);

    // The frame: one piece per corner where the board's outline passes. Inside the
    // clipping node it shows only outside the cells.
    for (int j = 0; j <= isles::kVisibleRows; ++j) {
        for (int k = 0; k <= isles::kColumns; ++k) {
            const int code = cornerCode(j, k);
            if (code == 0 || code == 15) {
                continue;
            }
            if (engine::Sprite* piece =
                    engine::Sprite::createWithSpriteFrameName(numbered("tile_", code))) {
                piece->setPosition(Utility::cellCentre(j, k) - Vec2(kHalfCell, kHalfCell));
                clipper->addChild(piece);
            }
        }
    }
}

void GameScene::drawBoard() {
    if (gamePlayLayer == nullptr) {
        engine::log("board layout: no gameplay layer to draw the board on");
        return;
    }
    targetBoard_.showCounters(start_.counts.data());

    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            MySprite* sprite = pieceSprite(r, c);
            if (sprite == nullptr) {
                continue;
            }
            gamePlayLayer->addChild(sprite, kZPieces);
            if (r == 0 && targetBoard_.showsItemArrows()) {
                if (engine::Sprite* arrow = engine::Sprite::create("arrow.png")) {
                    arrow->setPosition(Utility::cellCentre(0, c) - Vec2(0, 45));
                    gamePlayLayer->addChild(arrow, kZItemArrow);
                    arrow->setScale(0.75f);
                    // Tagged so the tick treats the bob as decoration, not as a busy board.
                    engine::Action* bob = engine::RepeatForever::create(
                        engine::Sequence::create({engine::MoveBy::create(1.0f, Vec2(0, -10)),
                                                  engine::MoveBy::create(1.0f, Vec2(0, 10))}));
                    bob->setTag(isles::kTagItemArrowBob);
                    arrow->runAction(bob);
                }
            }
        }
    }

    scoreBar_.build();
    isles::addPauseButton(*this);
    // The level has started with its blockers and items in place (Level::start): their
    // pictures follow. The tutorial boards have none.
    if (levelNumber() > model::kLastTutorialLevel) {
        for (int r = 0; r < isles::kVisibleRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                if (level().cell(r, c).badge && !pieceRecords[r][c]->collectMarker) {
                    attachBadge(r, c);
                }
            }
        }
        drawStones();
        ice();
    }
    showTutorial();
}

void GameScene::stone() {
    std::vector<model::Pos> badged;
    level().settleBlockers(&badged);
    for (model::Pos p : badged) {
        attachBadge(p.row, p.column);
    }
    drawStones();
}

void GameScene::attachBadge(int row, int column) {
    Candy* piece = pieceRecords[row][column];
    MySprite* sprite = piece != nullptr ? piece->sprite.get() : nullptr;
    if (sprite == nullptr) {
        return;
    }
    // The badge rides on the piece (a child of its sprite), so it falls with it; without
    // its picture the piece carries no badge.
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("collect.png");
    if (badge != nullptr) {
        const engine::Size size = sprite->getContentSize();
        badge->setScale(0.8f);
        badge->setPosition(size.width * 0.5f + 5.0f, size.height * 0.5f);
        sprite->addChild(badge);
    }
    piece->collectMarker = badge;
}

void GameScene::drawStones() {
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const int code = stones[r][c];
            const Candy* piece = pieceRecords[r][c];
            if (code <= 0 || piece == nullptr || !piece->sprite) {
                continue;
            }
            piece->sprite->setSpriteFrame(numbered("stone_", code));
        }
    }
}

void GameScene::ice() {
    if (gamePlayLayer == nullptr) {
        return;
    }
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            Tiles* tile = cellRecords[r][c];
            if (tile == nullptr || tile->kind == 0) {
                continue;
            }
            MySprite* sprite = pieceSprite(r, c);
            if (tile->kind == 1) {
                if (tile->iceSprite) {
                    tile->iceSprite->removeFromParent();
                    tile->iceSprite = nullptr;
                    if (sprite != nullptr) {
                        sprite->setOpacity(255);
                    }
                }
                continue;
            }
            std::string frame;
            int iceZ = kZIceOver;
            if (tile->kind >= 2) {
                // Ice under the piece is drawn below it.
                frame = numbered("ice_", tile->kind);
                iceZ = kZIceUnder;
            } else {
                // Ice or a lock over the piece is drawn above it.
                frame = numbered("ice", tile->kind);
                if (sprite != nullptr) {
                    sprite->setOpacity(255);
                }
            }
            if (tile->iceSprite) {
                tile->iceSprite->setSpriteFrame(frame);
                continue;
            }
            tile->iceSprite = engine::Sprite::createWithSpriteFrameName(frame);
            if (tile->iceSprite) {
                tile->iceSprite->setPosition(Utility::cellCentre(r, c));
                gamePlayLayer->addChild(tile->iceSprite.get(), iceZ);
            }
        }
    }
}

void GameScene::showTutorial() {
    tutorialArrowA = nullptr;
    tutorialArrowB = nullptr;
    tutorialShade = nullptr;
    tutorialHint = nullptr;
    const int level = levelNumber();
    if (level < 1 || level > model::kLastTutorialLevel || gamePlayLayer == nullptr ||
        progress.starsOf(level) != 0) {
        return;
    }
    // The tutorial holds the board until the first move. On a board without a move that
    // move never comes, so the level goes the way of any other: dealt anew, or lost.
    model::Pos first;
    model::Pos second;
    if (!model::findHintPair(this->level().board(), first, second)) {
        engine::log("tutorial: the board of level " + std::to_string(level) +
                    " has no move; it starts without its tutorial");
        return;
    }
    const TutorialStep& step = kTutorial[level - 1];
    engine::Sprite* arrowA = engine::Sprite::create("arrow.png");
    engine::Sprite* arrowB = engine::Sprite::create("arrow.png");
    engine::Sprite* shade = engine::Sprite::create("black.png");
    if (arrowA == nullptr || arrowB == nullptr || shade == nullptr) {
        // The first move removes the tutorial only when all three are up; half a
        // tutorial would never go away, so show none.
        engine::log("tutorial: arrow.png or black.png is missing; level " + std::to_string(level) +
                    " starts without its tutorial");
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();

    placeTutorialArrow(arrowA, step.a);
    placeTutorialArrow(arrowB, step.b);
    shade->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    gamePlayLayer->addChild(shade, kZTutorialShade);
    for (const TutorialArrow* raised : {&step.a, &step.b}) {
        if (MySprite* sprite = pieceSprite(raised->row, raised->column)) {
            sprite->setLocalZOrder(kZRaisedPiece);
        }
    }
    tutorialArrowA = arrowA;
    tutorialArrowB = arrowB;
    tutorialShade = shade;

    if (effectLayer != nullptr) {
        if (engine::Sprite* hint = engine::Sprite::createWithSpriteFrameName(step.picture)) {
            hint->setPosition(origin.x + visible.width * 0.5f,
                              origin.y + visible.height * 0.5f + 136.0f);
            hint->setScale(1.0f);
            effectLayer->addChild(hint, kZTutorialHint);
            tutorialHint = hint;
        }
    }
}

void GameScene::takeDownTutorial() {
    if (tutorialArrowA == nullptr || tutorialArrowB == nullptr || tutorialShade == nullptr) {
        return;
    }
    for (engine::Sprite* part : {tutorialArrowA, tutorialArrowB, tutorialShade, tutorialHint}) {
        if (part != nullptr) {
            part->removeFromParent();
        }
    }
    tutorialArrowA = nullptr;
    tutorialArrowB = nullptr;
    tutorialShade = nullptr;
    tutorialHint = nullptr;
}
