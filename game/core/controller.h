// The gameplay root: the only child of a level's scene. It reads the level file when
// constructed, builds the level's GameScene once the scene's entry transition has
// finished, owns the touch and key listeners, and answers the back key.
#pragma once

#include "game/core/level_file_sequence.h"
#include "game/core/player_state.h"
#include "platform/base/ref.h"
#include "platform/engine/events.h"
#include "platform/engine/node.h"
#include "platform/render/texture.h"

#include <optional>
#include <vector>

class GameScene;

class Controller : public engine::Layer {
public:
    // A scene holding one set-up Controller; empty when set-up fails. The level plays
    // with the player's progress and settings it is given (they outlive the scene).
    static engine::Scene* createScene(isles::PlayerProgress& progress,
                                      isles::PlayerSettings& settings);
    Controller(isles::PlayerProgress& progress, isles::PlayerSettings& settings);
    ~Controller() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Touch handlers of the root's swallowing one-by-one listener.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A click on the board ends (a touch lifted without a swipe, or Enter on the cursor).
    void boardClicked();
    // The player touched the board or pressed one of its keys: the idle count starts
    // again, a hinted piece stops rocking, a pending hint or re-deal is cancelled.
    void playerActed();
    // Key-released handler: the arrows, Enter and Space play the board (not under the
    // pause panel), the back key goes to level selection.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // Whether the level file of this root was read; a root whose level could not be
    // read builds no board and returns to level selection.
    bool levelLoaded() const { return levelStart_.has_value(); }

    GameScene* boardScene = nullptr; // owned (one reference)
    engine::Vec2 touchStart;
    engine::Vec2 touchCurrent;

    static int levelNo;
    // The level files the gameplay roots have read, one after another: a file keeps what
    // it leaves out from the ones before it.
    static LevelFileSequence levelFiles;
    // The mechanics whose cards level `level`'s intro shows: the first level to bring a
    // blocker or a kind of target teaches it, until the level has a star.
    static std::vector<model::Mechanic> introCardsFor(const isles::PlayerProgress& progress,
                                                      int level);

private:
    // What this root's level starts from (nothing when its file could not be read).
    std::optional<model::LevelStart> levelStart_;
    // The board's pictures, decoding on the background worker during the entry fade;
    // held so that nothing unloads them before the board is built and holds them itself.
    std::vector<engine::RefPtr<engine::Texture2D>> boardPictures_;
    isles::PlayerProgress& progress_;
    isles::PlayerSettings& settings_;
    // The root that read the level file last.
    static Controller* latest_;
};
