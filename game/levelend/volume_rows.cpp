// The volume rows: TrueType names, round minus and plus buttons, the loading bar's
// pictures for the volume.
#include "game/levelend/volume_rows.h"

#include "game/levelend/progress_store.h"
#include "game/levelend/sound_settings.h"
#include "platform/engine/node.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/loading_bar.h"

#include <algorithm>
#include <string>

namespace isles {

namespace {

constexpr const char* kFont = "fonts/ariblk.ttf";
constexpr float kNameSize = 34.0f;
constexpr float kBarScale = 0.5f;
constexpr float kRowGap = 90.0f;
// The x offsets here are measured from the row's centre.
constexpr float kNameX = -200.0f; // the name's right edge, from the row's centre
constexpr float kDownX = -140.0f;
constexpr float kUpX = 230.0f;
constexpr float kBarX = 45.0f;

// `volume` must be a field of `settings`: a press changes it through the reference, then applies
// and saves `settings` as a whole.
void addRow(engine::Node* parent, const char* name, const char* title, engine::Vec2 at, int& volume,
            PlayerSettings& settings, engine::Color4B ink) {
    engine::Node* row = engine::Node::create();
    row->setName(name);
    row->setPosition(at);
    parent->addChild(row, 1);

    if (engine::Label* label = engine::Label::createWithTTF(title, kFont, kNameSize)) {
        label->setTextColor(ink);
        label->setAnchorPoint({1.0f, 0.5f});
        label->setPosition({kNameX, 0.0f});
        row->addChild(label);
    }
    // Stays nullptr if the fill picture is missing; the buttons then still change, apply and save
    // the volume. The frame and the fill share position and scale so that they line up, with the
    // fill on top.
    engine::ui::LoadingBar* shown = nullptr;
    if (engine::Sprite* frame = engine::Sprite::create("res/loading_page_bar.png")) {
        frame->setScale(kBarScale);
        frame->setPosition({kBarX, 0.0f});
        row->addChild(frame);
    }
    if (auto* fill = engine::ui::LoadingBar::create("res/loading_page_barfill.png",
                                                    static_cast<float>(volume))) {
        fill->setName(kVolumeBarName);
        fill->setScale(kBarScale);
        fill->setPosition({kBarX, 0.0f});
        row->addChild(fill, 1);
        shown = fill;
    }
    for (const int sign : {-1, 1}) {
        engine::ui::Button* button =
            engine::ui::Button::create(sign < 0 ? "res/volumedown.png" : "res/volumeup.png");
        if (button == nullptr) {
            continue;
        }
        button->setName(sign < 0 ? kVolumeDownName : kVolumeUpName);
        button->setSwallowTouches(true);
        button->setPosition({sign < 0 ? kDownX : kUpX, 0.0f});
        // Pointers, because capturing the references by value would copy what they refer to, and
        // presses would then change the copies instead of the caller's settings.
        int* value = &volume;
        PlayerSettings* kept = &settings;
        // The new value is clamped, so a minus press at 5 gives 0, not -5. The bar, the audio
        // service and the store follow in that order. With the sound off, an effects press is
        // still shown and saved, but effects stay silent.
        button->addClickEventListener([sign, value, kept, shown](engine::Ref*) {
            *value = std::clamp(*value + sign * kVolumeStep, 0, kFullVolume);
            if (shown != nullptr) {
                shown->setPercent(static_cast<float>(*value));
            }
            applyVolumes(*kept);
            saveSettings(*kept);
        });
        row->addChild(button, 2);
    }
}

} // namespace

void addVolumeRows(engine::Node* parent, engine::Vec2 at, PlayerSettings& settings,
                   engine::Color4B ink) {
    if (parent == nullptr) {
        return;
    }
    // The effects' row stands kRowGap lower: with `at` at (300, 500) it is centred on (300, 410).
    addRow(parent, kMusicRowName, "Music", at, settings.musicVolume, settings, ink);
    addRow(parent, kEffectsRowName, "Effects", at - engine::Vec2(0.0f, kRowGap),
           settings.effectsVolume, settings, ink);
}

} // namespace isles
