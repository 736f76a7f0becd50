// The cards: the panel picture, the mechanic's own board pictures in its well, and
// TrueType words beside them.
#include "game/tutorial/mechanic_cards.h"

#include "game/objectives/target_kinds.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"

#include <algorithm>

namespace isles {

namespace {

constexpr const char* kFont = "fonts/ariblk.ttf";
constexpr float kTitleSize = 34.0f;
constexpr float kTextSize = 22.0f;
const engine::Color4B kTitleInk{120, 30, 95, 255};
const engine::Color4B kTextInk{80, 40, 70, 255};
const engine::Vec2 kWellCentre{108.0f, 125.0f};
constexpr float kWordsLeft = 210.0f;
constexpr float kWordsWidth = 365.0f;
constexpr float kPictureScale = 2.0f;
constexpr float kCardGap = 12.0f;
constexpr float kIntroCardScale = 0.9f;

// One picture of the card's well: a sprite frame of the board's atlas (or a file), its
// offset from the well's centre and its scale relative to the card's.
struct Picture {
    const char* frame;
    bool file;
    engine::Vec2 offset;
    float scale;
};

std::vector<Picture> pictureOf(model::Mechanic m) {
    using model::Mechanic;
    switch (m) {
    case Mechanic::Ice:
        return {{"ice_3.png", false, {0, 0}, 1.0f}, {"simple1.png", false, {0, 0}, 0.85f}};
    case Mechanic::Stones:
        return {{"stone_3.png", false, {0, 0}, 1.0f}};
    case Mechanic::Frozen:
        return {{"simple2.png", false, {0, 0}, 1.0f}, {"ice-1.png", false, {0, 0}, 1.0f}};
    case Mechanic::Chained:
        return {{"simple3.png", false, {0, 0}, 1.0f}, {"ice-2.png", false, {0, 0}, 1.0f}};
    case Mechanic::Layered:
        return {{"simple4.png", false, {0, 0}, 1.0f}, {"ice-4.png", false, {0, 0}, 1.0f}};
    case Mechanic::Items:
        return {{"special_6.png", false, {0, 25}, 0.7f}, {"arrow.png", true, {0, -48}, 0.4f}};
    case Mechanic::Badges:
        return {{"simple5.png", false, {0, 0}, 1.0f}, {"collect.png", false, {40, -40}, 1.0f}};
    case Mechanic::Combination:
        return {{"row2.png", false, {-38, 0}, 0.6f}, {"tandl_3.png", false, {38, 0}, 0.6f}};
    }
    return {};
}

} // namespace

// The intro's cards, kind by kind (the intro's own panel is below them all).
constexpr int kIntroCardPanelZ = 1;
constexpr int kIntroCardPictureZ = 2;
constexpr int kIntroCardWordsZ = 3;

CardWords cardWordsFor(model::Mechanic m) {
    using model::Mechanic;
    switch (m) {
    case Mechanic::Ice:
        return {"Ice", "Some pieces stand on ice. Match them to crack it: the number in the "
                       "corner says how many matches it takes."};
    case Mechanic::Stones:
        return {"Stones", "Stones cannot move. Make matches right beside a stone to chip it: "
                          "its number says how many hits are left."};
    case Mechanic::Frozen:
        return {"Frozen pieces", "A piece in a block of ice cannot be moved. Match it or "
                                 "blast it once and it is free."};
    case Mechanic::Chained:
        return {"Chained pieces", "Chains hold a piece in place. Match it or blast it once "
                                  "to break the chains."};
    case Mechanic::Layered:
        return {"Frosted pieces", "Frosting holds a piece in place. Each match or blast takes "
                                  "one layer off: the number says how many are left."};
    case Mechanic::Items:
        return {"Bring them down", "Clear the pieces under the fruit and the nuts to bring "
                                   "them down to the bottom row."};
    case Mechanic::Badges:
        return {"Badges", "Some pieces wear a green badge. Clear those pieces to collect "
                          "the badges."};
    case Mechanic::Combination:
        return {"Swap two specials", "Swap two special pieces with each other to set them off "
                                     "together. The targets show which pair to swap."};
    }
    return {};
}

engine::Node* makeMechanicCard(model::Mechanic m) {
    engine::Sprite* panel = engine::Sprite::create(kTutorialCardPanel);
    if (panel == nullptr) {
        return nullptr;
    }
    panel->setName(kTutorialCardName);
    for (const Picture& part : pictureOf(m)) {
        engine::Sprite* picture = part.file ? engine::Sprite::create(part.frame)
                                            : engine::Sprite::createWithSpriteFrameName(part.frame);
        if (picture == nullptr) {
            continue; // the caches have named the missing picture
        }
        picture->setPosition(kWellCentre + part.offset);
        picture->setScale(kPictureScale * part.scale);
        panel->addChild(picture, 1);
    }
    const CardWords words = cardWordsFor(m);
    if (engine::Label* title = engine::Label::createWithTTF(words.title, kFont, kTitleSize)) {
        title->setTextColor(kTitleInk);
        title->setAnchorPoint({0.0f, 0.5f});
        title->setPosition({kWordsLeft, kCardHeight - 52.0f});
        panel->addChild(title, 1);
    }
    if (engine::Label* text = engine::Label::createWithTTF(words.text, kFont, kTextSize,
                                                           engine::Size(kWordsWidth, 0.0f),
                                                           engine::TextHAlignment::Left)) {
        text->setTextColor(kTextInk);
        text->setAnchorPoint({0.0f, 1.0f});
        text->setPosition({kWordsLeft, kCardHeight - 85.0f});
        panel->addChild(text, 1);
    }
    return panel;
}

void addIntroCards(engine::Node* introLayer, const std::vector<model::Mechanic>& mechanics) {
    if (introLayer == nullptr || mechanics.empty()) {
        return;
    }
    const engine::Node* panel = introLayer->getChildByName(kIntroPanelName);
    if (panel == nullptr) {
        return; // no intro panel to stand under (its picture is missing)
    }
    // The cards fill the room under the panel: one column for one or two, two columns
    // for more, as large as fits.
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const float panelBottom =
        panel->getPosition().y - panel->getContentSize().height * panel->getScale() * 0.5f;
    const int count = static_cast<int>(mechanics.size());
    const int columns = count <= 2 ? 1 : 2;
    const int rows = (count + columns - 1) / columns;
    const float roomWidth = visible.width - 2.0f * kCardGap;
    const float roomHeight = panelBottom - origin.y - 2.0f * kCardGap;
    const float scale =
        std::min({kIntroCardScale,
                  (roomWidth - float(columns - 1) * kCardGap) / (float(columns) * kCardWidth),
                  (roomHeight - float(rows - 1) * kCardGap) / (float(rows) * kCardHeight)});
    if (scale <= 0.0f) {
        return;
    }
    // The intro's layer lives for the intro alone; drawn texture by texture, its target
    // pictures and counters and the cards' panels, pictures and words cost a draw per
    // kind, not per piece (nothing on it of one kind lies under another of an earlier one).
    introLayer->setBatchedByTexture(true);
    const float w = kCardWidth * scale, h = kCardHeight * scale;
    const float centreX = origin.x + visible.width * 0.5f;
    for (int i = 0; i < count; ++i) {
        engine::Node* card = makeMechanicCard(mechanics[static_cast<std::size_t>(i)]);
        if (card == nullptr) {
            continue;
        }
        const int row = i / columns, column = i % columns;
        const int inRow = std::min(columns, count - row * columns);
        const float x = centreX + (float(column) - float(inRow - 1) * 0.5f) * (w + kCardGap);
        const float y = panelBottom - kCardGap - h * 0.5f - float(row) * (h + kCardGap);
        card->setScale(scale);
        card->setPosition({x, y});
        introLayer->addChild(card, kIntroCardPanelZ);
        // The card's pictures and words go onto the intro's layer beside it, above every
        // panel: drawn kind by kind, the cards' panels (and the pictures that share an
        // atlas) are one draw each instead of one per card. They sit where they did.
        const engine::Vec2 corner =
            engine::Vec2(x, y) - engine::Vec2(kCardWidth * scale, kCardHeight * scale) * 0.5f;
        const std::vector<engine::Node*> parts = card->getChildren();
        for (engine::Node* part : parts) {
            const bool words = dynamic_cast<engine::Label*>(part) != nullptr;
            part->retain();
            part->removeFromParent();
            part->setPosition(corner + part->getPosition() * scale);
            part->setScale(part->getScale() * scale);
            introLayer->addChild(part, words ? kIntroCardWordsZ : kIntroCardPictureZ);
            part->release();
        }
    }
}

} // namespace isles
