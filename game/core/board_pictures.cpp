#include "game/core/board_pictures.h"

#include "game/tutorial/mechanic_cards.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"

#include <array>

namespace isles {

namespace {

// What the board, the score bar, the target panels, the target intro and the pause
// button draw, the score font's page among them, and the arrows of tutorials and of
// levels that collect items (the test that a level start decodes nothing in its frames
// finds any left out).
constexpr std::array kBoardImages{
    "res/bgs/12.jpg",      "res/lower.png",      "bgs/lockedstar.png",   "res/bgs/targetm.png",
    "res/bgs/scorem.png",  "res/bgs/movesm.png", "res/assets/score.png", "black.png",
    "res/targetpanel.png", "arrow.png",          "bgs/star.png",         "setting.png",
};

// A frame of the piece atlas.
constexpr const char* kPieceFrame = "12.png";

} // namespace

std::vector<engine::Texture2D*> boardPictures(bool withTutorialCards) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    std::vector<engine::Texture2D*> pictures;
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kPieceFrame)) {
        pictures.push_back(frame->getTexture());
    }
    for (const char* image : kBoardImages) {
        pictures.push_back(textures->addImage(image));
    }
    if (withTutorialCards) {
        pictures.push_back(textures->addImage(kTutorialCardPanel));
    }
    return pictures;
}

} // namespace isles
