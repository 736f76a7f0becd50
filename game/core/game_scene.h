// The state of the level being played: the board grids and shared game state (static),
// the per-level fields, the layers, and every gameplay operation. Each rule lives in
// the source file of its subject: the tick in game_scene.cpp, the board layout in
// board_layout.cpp, swapping in swap.cpp, clearing and gravity in game/match, specials
// in game/specials, targets and score in game/objectives, the level end in
// game/levelend.
#pragma once

#include "game/core/candy.h"
#include "game/core/constants.h"
#include "game/core/hint_candy.h"
#include "game/core/tiles.h"
#include "platform/engine/actions.h"
#include "platform/engine/node.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/loading_bar.h"

#include <array>
#include <string>
#include <vector>

class Controller;
class GamePlayPanels;
class SpecialTargetSprite;

// z-order of the next ice picture that ice() creates.
extern int candyZorder;
// Extra score for a piece cleared outside a player swap.
extern int insceseScore;

template <typename T> using BoardGrid = std::array<std::array<T, isles::kColumns>, isles::kRows>;
using StoneGrid = std::array<std::array<int, isles::kColumns>, isles::kVisibleRows>;

class GameScene : public engine::Layer {
public:
    // Builds the level's layers, panels, target intro, pieces and background on `root`
    // and schedules the tick.
    explicit GameScene(Controller* root);
    ~GameScene() override;

    // --- tick -------------------------------------------------------------------------
    // Every 0.02 s: on a still board, detection, refill, clearing, and the idle check.
    void tick(float dt);
    // A child of the gameplay layer runs an action other than the decorative kinds.
    static bool isBoardBusy();
    // (Re)schedules the tick on this level's gameplay layer under kTickKey: every
    // 0.02 s, first call 0.02 s from now. Unscheduling it holds the board.
    void scheduleTick();
    void stopTick();
    static constexpr const char* kTickKey = "detectmatchschedular";

    // --- board layout and starting board ------------------------------------------------
    void createBackGroundTile();
    void scene_draw();
    void stone();
    void bombAndSpecial();
    void ice();
    void showTutorial();

    // --- swipe and swap ---------------------------------------------------------------
    void swap(int rowDelta, int columnDelta);
    bool isMakeChain(int row0, int column0, int row1, int column1);
    // Runs pendingSwapAction, a 0.15 s delay, then the combination call-back.
    void runSpecialSequence(engine::FiniteTimeAction* combination);
    void colorBombCombination();
    void tlCombination();
    void lineCombination();

    // --- match clearing ---------------------------------------------------------------
    void removeMatchedCandy();
    void checkRemovingCandy(Candy* piece);
    void _resetCandyProprty(Candy* piece);
    void ice_remove(int row, int column);

    // --- gravity and refill -----------------------------------------------------------
    void fillTopRow(int unused);
    void objectFilling(engine::Layer* unused);
    void moveCandy(Candy* source, Candy* target);
    bool checkValidright(int row, int column);
    bool checkValidleft(int row, int column);
    int tileAtColumn(int row, int column);
    // Runs m x 0.15 s after a gravity pass: input back on while moves remain.
    void onBoardSettled();

    // --- hints and shuffle ------------------------------------------------------------
    HintCandy* hints();
    void hint_or_shuffle();
    void shuffle(bool showBanner);
    void rockHint();

    // --- special creation -------------------------------------------------------------
    void generateSpecialCandy(Candy* piece, std::string prefix, int kind, int colour);
    void generateSpecial(Candy* piece, std::string prefix, int kind, int colour);
    void specialGenerate(int item);
    void particle_run(engine::Node* sprite);
    void _handleSpecialCandy(int kind, int row, int column);
    void runSpecialBurst(engine::Sprite* sprite);
    void addSpecialGlow(engine::Sprite* sprite);

    // --- special effects --------------------------------------------------------------
    void _rowEliminatorAction(int row, int column);
    void _columnEliminatorAction(int row, int column);
    void _TLEliminatorAnimation(int row, int column, int up, int down);
    void _colorEliminatorAction(int row, int column, int colour, int mode);
    void fivematchANimation(int targetRow, int targetColumn, int bombRow, int bombColumn,
                            engine::FiniteTimeAction* arrival);
    void blast(int row, int column, int colour);
    static std::string getMatchSpriteName(int colour);

    // --- targets and panels -----------------------------------------------------------
    void targetdrawongl(const int* values);
    void targetPanelLayer(engine::Layer* layer);
    void targetdraw(const int* values, engine::Layer* layer);
    void setTargetCandylabel(int kind, int row, int column);
    void specialcollect();
    void movesNbomb();

    // --- score, progress bar and stars ------------------------------------------------
    // Builds the score and moves labels and the progress bar with its star markers.
    void progressBar();
    // The score step for one cleared piece.
    void scoreStep(Candy* piece);
    void earnStar(int n);

    // --- level end, result panels, host -----------------------------------------------
    bool levelComplete();
    void check_level_completed_or_not();
    void lvlComplteteFinal();
    void specialCandiesRemove();
    void showContinueOffer();
    bool isVideoAvailable();
    void WatchRewardVideo();
    void callInterstitialAdd(engine::Ref* sender);
    void ResultPanel();
    void ResultFailPanel();
    void drawStar(engine::Layer* layer, bool flag);
    static std::string starValueToString(const int* values, int count);

    // --- per-level state --------------------------------------------------------------
    Controller* root = nullptr;
    bool isLevelActive = true;
    bool showItemArrows = false;
    int score = 0;
    float progressPercent = 0.0f;
    engine::Label* scoreLabel = nullptr;
    engine::Label* movesLabel = nullptr;
    std::array<engine::RefPtr<SpecialTargetSprite>, isles::kTargetSlots> targetSlots;
    std::array<engine::RefPtr<SpecialTargetSprite>, isles::kTargetSlots> introTargetSlots;
    engine::Layer* effectLayer = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::RefPtr<GamePlayPanels> gamePanels;
    bool swapMade = false;
    int bombColor = 0;
    engine::RefPtr<engine::FiniteTimeAction> pendingSwapAction;
    engine::Sprite* tutorialArrowA = nullptr;
    engine::Sprite* tutorialArrowB = nullptr;
    engine::Sprite* tutorialShade = nullptr;
    engine::Sprite* tutorialHint = nullptr;
    engine::Sprite* progressBack = nullptr;
    // The progress bar widget (the operation progressBar() builds it).
    engine::ui::LoadingBar* progressBarWidget = nullptr;
    std::array<bool, 3> starPending{true, true, true};
    std::array<engine::Sprite*, 3> starSprites{};
    engine::RefPtr<HintCandy> currentHint;
    bool resultPanelShown = false;
    // The last gravity pass moved pieces but left visible holes because the reservoir ran
    // dry (a big clear, slides into a blocked column): the settle call-back asks for
    // another pass once the reservoir has been refilled.
    bool refillPending = false;
    bool moveBonusActive = false;
    int praisePoints = 0;

    // --- board and shared game state --------------------------------------------------
    static BoardGrid<Candy*> candy_List;
    static BoardGrid<Tiles*> tile_Array;
    static StoneGrid stones;
    static engine::Layer* gamePlayLayer;
    static int currentLevelNumber;
    static bool moved;
    static int* touchedRow;
    static int* touchedColumn;
    static int swapFromRow, swapFromCol, swapToRow, swapToCol;
    static int hintcounter;
    static bool hintCheck;
    static bool _isVideoIsWatched_inthatLevel;
    // The level being played (the one GameScene alive), or nullptr.
    static GameScene* current;

    // Input switch for the whole application (the engine's single dispatcher).
    static void setInputEnabled(bool on);
    static bool isInputEnabled();
    // The end of a gesture: the selected piece is let go and the one-swap lock opens,
    // so the next touch starts afresh.
    static void endGesture();
    // Whether sound effects play (IslandPageView::soundVolume), and the one way the
    // gameplay plays an effect: once, not looping, pitch 1, pan 1, gain 1.
    static void playEffect(const std::string& file);

private:
    // What this level owns, so that a level ending while the next one is being set up
    // releases its own records and leaves the next level's alone.
    engine::RefPtr<engine::Layer> ownLayer_;
    std::vector<Candy*> ownedCandies_;
    std::vector<Tiles*> ownedTiles_;
};
