// The world map: four islands of 48 levels on a vertically scrolling picture, each with
// the stars earned on it out of its total, a marker on the level to play next, the
// settings drop-down with the sound switch and the volumes, and the back key that
// closes the game.
// It shows and updates the player's progress and settings it is given.
#pragma once

#include "game/core/player_state.h"
#include "platform/engine/events.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"

#include <array>

namespace engine::ui {
class ScrollView;
}

class IslandPageView : public engine::Layer {
public:
    // A scene holding one set-up map; the progress and settings outlive it.
    static engine::Scene* createScene(isles::PlayerProgress& progress,
                                      isles::PlayerSettings& settings);
    bool init() override;
    // Reads the progress from the store into `progress`, so a map built after a won
    // level shows the islands it opened and the stars it earned.
    IslandPageView(isles::PlayerProgress& progress, isles::PlayerSettings& settings);
    ~IslandPageView() override;
    // Once shown: the atlases of the screen left behind go back to their files.
    void onEnterTransitionDidFinish() override;
    // Opens the drop-down menu under the settings button, or closes it; the volume rows
    // show while it is open.
    void moveBtns();
    // The sound switch (the sound button's click).
    void toggleSound();
    // The help button's click: the help page, whose back key returns here.
    void openHelp();
    // Click of island i (0..3): an open island leads to its level selection.
    void islandClicked(int island);
    // Key-released handler: only the back key counts.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // Index of the last island that may be entered for an unlocked level (-1 when none).
    static int openIslandFor(int unlocked);

    engine::ui::Button* rateButton = nullptr;
    engine::ui::Button* soundButton = nullptr;
    engine::ui::Button* shareButton = nullptr;
    engine::ui::Button* privacyButton = nullptr;
    // The fifth drop-down button, below privacy: opens the help page.
    engine::ui::Button* helpButton = nullptr;
    bool menuOpen = false;

    // What the map is made of, for the tests and the desktop's screenshots.
    engine::ui::ScrollView* scrollView = nullptr;
    engine::ui::Button* settingsButton = nullptr;
    std::array<engine::ui::Button*, 4> islands{};
    // The last island that may be entered, from the unlocked level (-1 when none).
    int highestOpenIsland = 0;

private:
    // Under each island: a star and "earned / 144".
    void addIslandStars();
    // Over the island of the newest unlocked level: an arrow and "Level N".
    void markCurrentLevel();
    // The music and effects volume rows on a panel, or none.
    void showVolumes(bool shown);

    isles::PlayerProgress& progress_;
    isles::PlayerSettings& settings_;
};
