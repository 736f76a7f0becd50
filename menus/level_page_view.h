// Level selection: the 48 levels of one island on three swiped pages of 16 buttons,
// with stars and locks; choosing an unlocked level starts it. Building it reloads the
// stored progress.
#pragma once

#include "game/core/player_state.h"
#include "platform/engine/events.h"
#include "platform/engine/node.h"

#include <array>
#include <string>

namespace engine {
class Sprite;
namespace ui {
class Button;
class PageView;
} // namespace ui
} // namespace engine

class LevelPageView : public engine::Layer {
public:
    // A scene holding one set-up level selection for the island the progress names; the
    // progress and settings outlive it.
    static engine::Scene* createScene(isles::PlayerProgress& progress,
                                      isles::PlayerSettings& settings);
    LevelPageView(isles::PlayerProgress& progress, isles::PlayerSettings& settings);
    bool init() override;
    ~LevelPageView() override;
    // Once shown: the atlases of the screen left behind go back to their files.
    void onEnterTransitionDidFinish() override;

    // Fill the stars / best scores of `progress` from their stored list texts ("3,0,2"):
    // each piece between commas takes the next level, a piece without a number reads 0,
    // entries without a piece keep their values and pieces past the last level are ignored.
    static void stringtoarrayforstars(const std::string& text, isles::PlayerProgress& progress);
    static void stringtoarrayforscores(const std::string& text, isles::PlayerProgress& progress);

    // Click of the button of level n: an unlocked level starts.
    void levelClicked(int n);
    // Key-released handler: only the back key counts.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // Kept for the page view's event and a home button; neither is connected.
    void pageviewCallBack() {}
    void go_Home() {}

    static constexpr int kPages = 3;
    static constexpr int kButtonsPerPage = 16;

    // What the screen is made of, for the tests and the desktop's screenshots.
    engine::ui::PageView* pageView = nullptr;
    engine::Sprite* pageMarker = nullptr;
    std::array<engine::Sprite*, kPages> pageDots{};
    // Level buttons in level order (nullptr where the picture was missing).
    std::array<engine::ui::Button*, kPages * kButtonsPerPage> levelButtons{};

private:
    isles::PlayerProgress& progress_;
    isles::PlayerSettings& settings_;
};
