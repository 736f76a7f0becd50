// The level harness: boots the engine headlessly (no window, no sound card, a
// throw-away key-value store), starts levels the way level selection does, drives
// touches, keys and the clock frame by frame, edits cells by hand and dumps the state
// as JSON. The scenario runner isles-sim and every gameplay test are built on it. It
// needs no menus: a level left for one lands on a stand-in scene bearing the menu's
// name; sim::GameHarness (sim/game_harness.h) puts the real menus behind it.
#pragma once

#include "game/core/player_state.h"
#include "platform/base/types.h"
#include "platform/engine/headless_loop.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Controller;
class GameScene;

namespace engine {
class HeadlessRenderer;
class StandInHost;
} // namespace engine

namespace sim {

enum class Direction { Left, Right, Up, Down };

// Parses "left", "right", "up", "down"; false for anything else.
bool parseDirection(const std::string& text, Direction& out);

// A level file written in code, for hand-made boards in tests. Defaults: a full
// 8 x 8 board with a full reservoir (every "a" value 1), no stones, 20 moves, target
// score 1000, gap 0, score-only.
struct LevelSpec {
    std::array<std::array<int, 8>, 16> a{}; // [row][column], row 0 at the bottom
    std::array<std::array<int, 8>, 8> b{};
    int move = 20;
    int target = 1000;
    int gap = 0;
    std::array<int, 22> target_2{};

    LevelSpec();
    // Sets rows 7..0 of "a" from eight strings of eight digits, top row first (as the
    // board looks on screen); '.' keeps the value.
    LevelSpec& board(const std::vector<std::string>& rowsTopFirst);
    std::string toJson() const;
};

using DumpWriter = rapidjson::Writer<rapidjson::StringBuffer>;
// One extra member of every dump: writes the JSON value for its key.
using DumpField = std::function<void(DumpWriter&)>;

struct HarnessOptions {
    // Backing file of the key-value store; "" = a temporary file removed at the end.
    std::string storePath;
    // No file at all: progress lives in memory and is never written (the bot's games,
    // which start from nothing and whose saves nobody reads).
    bool storeInMemory = false;
    std::uint32_t seed = 1;
    // Log lines also go to standard error (the runner); tests keep them quiet.
    bool logToStderr = false;
    // Drive an engine the caller has booted (the desktop game playing a script): no
    // director reset, view, renderer, audio, host, store, search paths or seed of its
    // own, and the game goes on as the script left it when the harness goes away.
    // Sounds are then not among the dump's events.
    bool attach = false;
    // Run the draw path every frame (a headless renderer counts what is drawn). Off,
    // frames only run timers and actions: what the runner and the bot want by default.
    bool draw = true;
    // The player's progress and settings to play with (the application's, when
    // attached); null: the harness's own, fresh ones.
    isles::PlayerProgress* progress = nullptr;
    isles::PlayerSettings* settings = nullptr;
    // Asked before every frame: true ends the wait or settle under way, and the script
    // runner stops after the line (the desktop game's quit signals). nullptr = never.
    std::function<bool()> stopRequested;
};

class LevelHarness {
public:
    static constexpr std::size_t kMaxPendingEvents = 4096;

    // Boots the engine: director reset, headless view and renderer (768 x 1136,
    // no-border), asset root from $ISLES_ASSETS (or next to the executable), search
    // paths "res" and "res/panelccs", the five atlases and two animation files of the
    // loading scene, a recording audio backend, a recording stand-in host, the store,
    // the random seed, and an empty running scene.
    explicit LevelHarness(const HarnessOptions& options = {});
    // Tears the engine down (scenes, timers, listeners) and removes temporary files.
    ~LevelHarness();
    LevelHarness(const LevelHarness&) = delete;
    LevelHarness& operator=(const LevelHarness&) = delete;

    engine::HeadlessLoop& loop() { return loop_; }
    engine::StandInHost& host();
    // The installed host when it is a stand-in (nullptr when another backend, such as
    // the desktop game's, answers the calls).
    engine::StandInHost* standInHost() const;

    // The player's progress and settings every level and menu started here is given.
    isles::PlayerProgress& progress() { return *progress_; }
    isles::PlayerSettings& settings() { return *settings_; }

    // --- starting levels --------------------------------------------------------------
    // Sets Controller::levelNo, replaces the running scene with the gameplay scene
    // through a 0.2 s fade and runs frames until its entry transition has finished.
    // False when no board was built (the level file could not be read).
    bool startLevel(int n);
    // The same with the level file at `path` played as level n: the game's own file for
    // n is read where it is, any other is copied into a private "Level/<n>.json" that is
    // searched first.
    // Level files are read up to this size; the largest shipped one is a few kilobytes.
    static constexpr std::size_t kMaxLevelFileBytes = 1 << 20;
    bool startLevelFile(const std::string& path, int n);
    // The stop that HarnessOptions::stopRequested asks for has come.
    bool stopRequested() const;
    // The same with a level file given as text / as a LevelSpec.
    bool startLevelJson(const std::string& json, int n);
    bool startLevelSpec(const LevelSpec& spec, int n) { return startLevelJson(spec.toJson(), n); }

    // The live GameScene (GameScene::current) and the gameplay root, or nullptr.
    GameScene* game() const;
    Controller* controller() const;

    // --- clock ------------------------------------------------------------------------
    void step(int frames = 1);
    // Whole frames of 1/60 s.
    void wait(double seconds);
    // Runs frames until the board is still (no child of the gameplay layer runs an
    // action other than tags 2000 / 3000) and input is on; false after maxSeconds.
    bool settle(double maxSeconds = 60);
    bool isSettled() const;
    // Holds the 0.02 s tick (unschedules it) so a test can set up cells over several
    // frames without matches being resolved; false schedules it again.
    void holdTick(bool hold);

    // --- editing cells (rows 0..15, columns 0..7; false when out of range) -------------
    // Piece of `color` and special kind 0..4 on (r, c), its sprite showing the matching
    // frame; colour 0 or -1 removes the sprite (no piece / empty). False on a gap cell
    // (cell code 0) for anything but colour 0.
    bool setPiece(int r, int c, int color, int special = 0);
    // Visible cells' colours from eight strings, top row (7) first: '1'..'5' colours,
    // 'b' colour bomb, '6'..'8' items, '-' empty, '0' no piece, '.' unchanged. Gap
    // cells keep no piece.
    void setColors(const std::vector<std::string>& rowsTopFirst);
    // Cell code, redrawn through GameScene::ice().
    bool setKind(int r, int c, int k);
    // Blocker code (visible rows), redrawn through GameScene::stone(); 0 clears.
    bool setStone(int r, int c, int n);

    // --- input (delivered through the dispatcher at once, no frame is run) ------------
    engine::Vec2 cellCentre(int r, int c) const;
    void touch(int r, int c);
    // Finger to (dx, dy) points from where it went down (x right, y up).
    void drag(float dx, float dy);
    void release();
    // touch, one frame, drag 40 points that way, one frame, release, one frame.
    void swipe(int r, int c, Direction d);
    // Touch and release at a screen point, one frame after it.
    void tap(float x, float y);
    // A finger goes down at a screen point (design points, y up) and stays down.
    void press(float x, float y);
    void keyBack();

    // --- observing --------------------------------------------------------------------
    // Node name of the running scene's first child ("loading", "worldmap",
    // "levelselect", "gameplay", "help", "main"); during a fade, that of the scene
    // being faded in.
    std::string sceneName() const;
    // One JSON object: "t", "scene", "level", "moves", "score", "target", "active",
    // "input", "cells" ([color, specialType, kind, stone, hasSprite] per cell, row 0
    // first), the extra fields, and "events" since the previous dump (taken).
    std::string dumpJson();
    // Events since the last take, in order: "sound FILE", "music FILE", "log LINE",
    // "scene NAME", "host METHOD". At most kMaxPendingEvents are kept between takes;
    // when older ones had to go, the first is "log N earlier events dropped".
    std::vector<std::string> takeEvents();
    // Events so far, without taking them.
    const std::vector<std::string>& events() const { return events_; }

    // Adds a member to every dump after the built-in ones.
    void addDumpField(const std::string& key, DumpField field);

private:
    void attach();
    bool waitForEntry();
    void noteScene();
    void tapDown(const engine::Vec2& p);
    void pushEvent(std::string e);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    isles::PlayerProgress ownProgress_;
    isles::PlayerSettings ownSettings_;
    isles::PlayerProgress* progress_ = &ownProgress_;
    isles::PlayerSettings* settings_ = &ownSettings_;
    engine::HeadlessLoop loop_;
    std::vector<std::string> events_;
    // Events no dump took, dropped oldest first so a long run without dumps (the soak,
    // a bot) keeps a bounded log; the next take starts with a line saying how many.
    std::size_t droppedEvents_ = 0;
    std::vector<std::pair<std::string, DumpField>> extraFields_;
    std::string lastScene_;
};

// Rows for setColors (top row first) with no three in a line and no swap that makes
// one: colour (r + 2c) mod 5 + 1.
inline std::vector<std::string> noRunColours() {
    std::vector<std::string> rows;
    for (int r = 7; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 8; ++c) {
            line += static_cast<char>('1' + (r + 2 * c) % 5);
        }
        rows.push_back(line);
    }
    return rows;
}

// The dump members later features add ("targets", "stars", "progress"): edit
// sim/dump_fields.cpp; every harness registers them at construction.
void addGameDumpFields(LevelHarness& harness);

} // namespace sim
