// The scene that plays one level: the view and driver of its model::Level. It shows the
// level's events (the board on screen, the swap, the timed side of clearing and gravity,
// how specials look) and owns the modules that draw the rest: the target board and score
// bar (game/objectives), the hints (game/match/hints.h) and the level end (game/levelend).
#pragma once

#include "game/core/board_touch.h"
#include "game/core/candy.h"
#include "game/core/constants.h"
#include "game/core/hint_candy.h"
#include "game/core/player_state.h"
#include "game/core/tiles.h"
#include "game/level/level.h"
#include "game/levelend/level_end.h"
#include "game/match/hints.h"
#include "game/objectives/score_bar.h"
#include "game/objectives/target_board.h"
#include "platform/engine/actions.h"
#include "platform/engine/node.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Controller;
class GamePlayPanels;

template <typename T> using BoardGrid = std::array<std::array<T, isles::kColumns>, isles::kRows>;
using StoneGrid = std::array<std::array<int, isles::kColumns>, isles::kVisibleRows>;

// The blocker codes of the visible board, read and written as `stones[row][column]`: the
// cells' own codes in the level being played (a level that is gone reads as no stones).
class BlockerCodes {
public:
    class Row {
    public:
        int& operator[](int column) const;
        int row;
    };
    Row operator[](int row) const { return Row{row}; }
};

class GameScene : public engine::Layer {
    // The level this scene plays, made first: the state members below are its.
    std::shared_ptr<model::Level> level_;
    // What the level starts from: its file's target counts and score are what the
    // target boards show.
    model::LevelStart start_;
    // Hands the level's events to present().
    class Presenter : public model::EventSink {
    public:
        explicit Presenter(GameScene& scene) : scene_(scene) {}
        void on(const model::Event& event) override { scene_.present(event); }

    private:
        GameScene& scene_;
    };
    Presenter presenter_{*this};

public:
    // Builds the level's layers, panels, target intro, pieces and background on `root`
    // for a level starting from `start`, and schedules the tick. The level reads and raises
    // the player's `progress` and plays its sounds by `settings`; both outlive the scene.
    GameScene(Controller* root, const model::LevelStart& start, isles::PlayerProgress& progress,
              isles::PlayerSettings& settings);
    ~GameScene() override;

    // --- tick -------------------------------------------------------------------------
    // Every 0.02 s: on a still board, detection, refill, clearing, and the idle check.
    void tick(float dt);
    // A child of the gameplay layer runs an action other than the decorative kinds.
    static bool isBoardBusy();
    // Nothing on the board moves, waits or is due to fall: no child busy, no step of the
    // gameplay layer pending but the move bonus's own wait, no gravity pass asked for.
    bool isBoardStill() const;
    // (Re)schedules the tick on this level's gameplay layer under kTickKey: every
    // 0.02 s, first call 0.02 s from now. Unscheduling it holds the board.
    void scheduleTick();
    void stopTick();
    static constexpr const char* kTickKey = "detectmatchschedular";

    // --- board layout and starting board ------------------------------------------------
    // The background picture with its board-shaped hole, the cell squares and the frame.
    void drawBackground();
    // Finishes the board: target counters, piece sprites, item arrows, blockers, progress bar.
    void drawBoard();
    // The blocker codes take effect (the level model's rule), then every visible stone is
    // drawn from its hits left and every new collect badge put on its piece.
    void stone();
    // The pictures only: a badge onto the piece at (row, column); every stone's frame.
    void attachBadge(int row, int column);
    void drawStones();
    // Draws each visible cell's ice or lock to match its `Tiles::kind`.
    void ice();
    // The arrows and shade of the first levels' tutorial move (until that level has a star).
    void showTutorial();
    // The first accepted move takes them down again (when all three are up).
    void takeDownTutorial();

    // --- swipe and swap ---------------------------------------------------------------
    // The board's touch handler: the selected cell and the gesture's one-swap lock.
    BoardTouch& boardTouch() { return boardTouch_; }
    const BoardTouch& boardTouch() const { return boardTouch_; }
    // The swipe's one swap: the selected piece with its neighbour that way.
    void swap(int rowDelta, int columnDelta);
    // Whether exchanging the two cells makes a line of three or more.
    bool isMakeChain(int row0, int column0, int row1, int column1);
    // Runs pendingSwapAction, a 0.15 s delay, then the combination call-back.
    void runSpecialSequence(engine::FiniteTimeAction* combination);
    // A colour bomb swapped with a special or a plain piece, or with another bomb.
    void colourBombCombination();
    // A T/L bomb swapped with another T/L bomb or with a line eliminator.
    void tlCombination();
    // Two line eliminators swapped: the row of one and the column of the other.
    void lineCombination();

    // --- match clearing ---------------------------------------------------------------
    // Clears the given match lists (the level's clearMatches), then runs the gravity pass
    // when its go-ahead is up: the tick's step on lists set by hand.
    void clearMatchLists(model::MatchLists& lists);
    // The one hit on a piece (the level's hit), shown.
    void hitPiece(Candy* piece);

    // --- the level's events -----------------------------------------------------------
    // Where the level's operations send what happened: this scene shows each event as it
    // comes (sounds, pictures, flyers, labels, the gravity hold).
    model::EventSink& events() { return presenter_; }
    void present(const model::Event& event);
    // Hears every event before it is shown (tests follow the rules' order with it).
    std::function<void(const model::Event&)> eventListener;
    void presentHit(const model::HitEvent& hit);

    // --- gravity and refill -----------------------------------------------------------
    // New random pieces in every empty reservoir cell (the level's refill; the argument
    // is not used), and the picture of one.
    void dealReservoir();
    void showDealt(const model::Event& dealt);
    // One gravity pass: falls, diagonal slides and gap jumps, animated (argument unused).
    void runGravityPass();
    // Moves the source cell's piece into the empty target cell.
    void moveCandy(Candy* source, Candy* target);
    // May the piece at (row, column) slide down to the right / to the left.
    bool maySlideRight(int row, int column);
    bool maySlideLeft(int row, int column);
    // The cell code (`Tiles::kind`) of (row, column).
    int cellCodeAt(int row, int column);
    // Runs m x 0.15 s after a gravity pass: input back on while moves remain.
    void onBoardSettled();

    // --- hints and re-deal ------------------------------------------------------------
    // The hint search, its rocking pair and the re-deal (game/match/hints.h).
    Hints& hints() { return hints_; }

    // --- special creation -------------------------------------------------------------
    // The picture of a special the level made: after a match (`remade`: a new sprite for a
    // special made special again) or without one.
    void showSpecialMade(const model::Event& made);
    void showSpecialGiven(const model::Event& given);
    // A new level item of that code on the board, for an item target (the level's
    // placeItem), and its picture.
    void placeLevelItem(int item);
    void showItemPlaced(const model::Event& placed);
    // The sparkle particles on a sprite (the stars as they are earned).
    void sparkleOn(engine::Node* sprite);
    // Fires the special at (row, column) by its kind (the level's fire, shown).
    void fireSpecial(int kind, int row, int column);
    // The pulse, sparks and rings shown once when a special is made.
    void runSpecialBurst(engine::Sprite* sprite);
    // The lasting glow a special carries for its whole life.
    void addSpecialGlow(engine::Sprite* sprite);

    // --- special effects --------------------------------------------------------------
    // The two beams of a row or column eliminator of that colour.
    void launchBeams(int row, int column, int colour, bool alongRow);
    // A colour-bomb ray the level sent: animated, then landed through the level.
    void sendRay(const model::Event& ray);
    // One colour-bomb ray from the bomb to a target piece, then the arrival call-back.
    void animateRay(int targetRow, int targetColumn, int bombRow, int bombColumn,
                    engine::FiniteTimeAction* arrival);
    // The clear animation and sound of one piece (a T/L bomb's explosion with it).
    void blast(int row, int column, int colour, int special = 0);
    // Gravity's go-ahead (the next still tick runs a gravity pass): up now, up after
    // `seconds` (an action on the gameplay layer), or down now and up after `seconds`
    // while an effect plays. Only these raise it; hints and re-deals lower it.
    static void allowGravity();
    // Whether the go-ahead is up for the level being played.
    static bool gravityAllowed();
    // Lowers it for the level being played (a picture rebuilt, a re-deal).
    static void lowerGravity();
    static void allowGravityAfter(float seconds);
    void holdGravity(float seconds);
    // The colour's name in the piece frames.
    static std::string colourFrameName(int colour);

    // --- targets, score and moves on screen (game/objectives) --------------------------
    // The target counters, the target intro and the flyers to the counters.
    TargetBoard& targetBoard() { return targetBoard_; }
    const TargetBoard& targetBoard() const { return targetBoard_; }
    // The score and moves labels, the progress bar and its stars.
    ScoreBar& scoreBar() { return scoreBar_; }
    const ScoreBar& scoreBar() const { return scoreBar_; }
    // What the level started from (its file's counts and target score), and the level
    // shared, for pictures that count on it after the scene has gone.
    const model::LevelStart& levelStart() const { return start_; }
    std::shared_ptr<model::Level> sharedLevel() const { return level_; }
    // Collects the level items that reached row 0 (after the board settles), and takes
    // the picture of one collected off the board.
    void collectItemsInBottomRow();
    void showItemCollected(const model::Event& collected);

    // --- level end, result panels, host -----------------------------------------------
    // The level-end flow and its state (game/levelend/level_end.h).
    LevelEnd& levelEnd() { return levelEnd_; }
    const LevelEnd& levelEnd() const { return levelEnd_; }

    // --- per-level state --------------------------------------------------------------
    // The number of the level this scene plays.
    int levelNumber() const { return start_.number; }
    // Ticks since the board was last touched or changed; at kIdleTicksForCheck the idle
    // check runs (hint, re-deal, level end) when it is due.
    int idleTicks = 0;
    bool idleCheckDue = false;
    // Gravity's go-ahead: the next still tick runs a gravity pass (allowGravity raises it).
    bool gravityGoAhead = false;
    // The level model this scene plays; the piece and cell records are views of its cells.
    model::Level& level() { return *level_; }
    const model::Level& level() const { return *level_; }
    // The moves left of the level being played (no level: a count nobody reads).
    static int& movesLeft();

    // The gameplay root that built this level.
    Controller* root = nullptr;
    // The player's progress (stars raised as they are earned, a win recorded) and settings.
    isles::PlayerProgress& progress;
    isles::PlayerSettings& settings;
    // The level is being played (not yet won or lost).
    bool isLevelActive = true;
    // Score so far (the level's).
    int& score;
    // Banners and rays (z 2 of the gameplay root); the target intro's layer.
    engine::Layer* effectLayer = nullptr;
    engine::Layer* panelLayer = nullptr;
    // The top boards (score, targets, moves) and their layer (nullptr without them).
    engine::RefPtr<GamePlayPanels> gamePanels;
    engine::Layer* panelsLayer() const;
    // The current clearing comes from a player swap (not a cascade); the level's.
    bool& swapMade;
    // Colour of the last swap's match, or the partner colour of a colour-bomb swap.
    int& bombColor;
    // The exchange animation a special swap runs before its combination.
    engine::RefPtr<engine::FiniteTimeAction> pendingSwapAction;
    // The tutorial's two arrows, shade and hint picture (null when none is shown).
    engine::Sprite* tutorialArrowA = nullptr;
    engine::Sprite* tutorialArrowB = nullptr;
    engine::Sprite* tutorialShade = nullptr;
    engine::Sprite* tutorialHint = nullptr;
    // Stars not yet earned in this play (the level's).
    std::array<bool, 3>& starPending;
    // The last gravity pass moved pieces but left visible holes because the reservoir ran
    // dry (a big clear, slides into a blocked column): the settle call-back asks for
    // another pass once the reservoir has been refilled.
    bool refillPending = false;
    // The move bonus is turning moves into specials (each costs a move); the level's.
    bool& moveBonusActive;

    // The records of the level's cells: its piece views (colour, special, picture) and
    // its cell views (ground and covers), rows 0..15, and the layer the board is drawn in.
    BoardGrid<Candy*> pieceRecords{};
    BoardGrid<Tiles*> cellRecords{};
    engine::Layer* gamePlayLayer = nullptr;

    // --- board and shared game state --------------------------------------------------
    static BlockerCodes stones;
    // The number of the level the latest gameplay root plays (a scene plays its own,
    // levelNumber()).
    static int currentLevelNumber;
    // The level being played (the one GameScene alive), or nullptr.
    static GameScene* current;
    // The level being played's piece and cell records and its board layer; nullptr when
    // no level is being played or the cell is off the board.
    static Candy* pieceAt(int row, int column);
    static Tiles* cellAt(int row, int column);
    static engine::Layer* boardLayer();

    // Input switch for the whole application (the engine's single dispatcher).
    static void setInputEnabled(bool on);
    static bool isInputEnabled();
    // The end of a gesture on the level being played: the selected piece is let go and
    // the one-swap lock opens, so the next touch starts afresh.
    static void endGesture();
    // The one way the gameplay plays an effect, when the settings' sound is on: once,
    // not looping, pitch 1, centred (pan 0), gain 1. The second form is for call-backs that may
    // run after the scene has gone.
    void playEffect(const std::string& file) const { playEffect(settings, file); }
    static void playEffect(const isles::PlayerSettings& settings, const std::string& file);

private:
    // This level's end: the idle check's last step, the bonus and the result panels.
    LevelEnd levelEnd_{*this};
    // The hint search and the re-deal.
    Hints hints_{*this};
    // What this level owns, so that a level ending while the next one is being set up
    // releases its own records and leaves the next level's alone.
    engine::RefPtr<engine::Layer> ownLayer_;
    // The children a tick holds while it runs; kept between ticks for its capacity.
    std::vector<engine::RefPtr<engine::Node>> tickHold_;
    std::vector<Candy*> ownedCandies_;
    std::vector<Tiles*> ownedTiles_;
    // Listens on ownLayer_; goes before it, taking its listener along.
    BoardTouch boardTouch_;
    // The target board and the score bar (game/objectives) draw on this scene's layers.
    TargetBoard targetBoard_{*this};
    ScoreBar scoreBar_{*this};
};
