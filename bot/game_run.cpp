// Playing one game: the level starts through the harness (fade, target intro), the bot
// waits for a still board with input on, asks its policy for a swap and swipes it, and
// the game's own level end decides the result.
#include "bot/game_run.h"

#include "bot/seed_mix.h"
#include "game/core/game_scene.h"
#include "game/core/utility.h"
#include "game/match/live_board.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/assets/texture_cache.h"
#include "platform/engine/director.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

namespace bot {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStillFramesBeforeMove = 3; // spans at least one 0.02 s tick
// The idle check comes 1.6 s after the board settles and a re-deal takes a few seconds.
constexpr double kStuckSeconds = 30.0;

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A child of the gameplay layer runs an action the board waits for: the decorative
// kinds, the hint rocking and the tutorial arrows do not count.
bool boardBusy(const GameScene& g) {
    return engine::Director::getInstance()->getActionManager()->anyChildRunsUntagged(
        GameScene::boardLayer(),
        {isles::kTagTargetFlight, isles::kTagItemArrowBob, isles::kTagHintFirst,
         isles::kTagHintSecond},
        {g.tutorialArrowA, g.tutorialArrowB});
}

bool readyForMove(const GameScene& g) {
    return GameScene::isInputEnabled() && !engine::Director::getInstance()->isInTransition() &&
           !GameScene::gravityAllowed() && !boardBusy(g);
}

Goals goalsOf(const GameScene& g) {
    Goals goals;
    for (const auto& slot : g.targetBoard().slots()) {
        if (slot && slot->kind >= 1 && slot->kind <= isles::kTargetKinds) {
            goals.remaining[slot->kind] += slot->remaining;
        }
    }
    goals.movesLeft = GameScene::movesLeft();
    return goals;
}

sim::Direction directionOf(const Swap& s) {
    if (s.second.row == s.first.row + 1) {
        return sim::Direction::Up;
    }
    if (s.second.row == s.first.row - 1) {
        return sim::Direction::Down;
    }
    return s.second.column > s.first.column ? sim::Direction::Right : sim::Direction::Left;
}

std::string hintOf(const GameScene& g) {
    if (!g.level().hint) {
        return "";
    }
    const auto [a, b] = *g.level().hint;
    return ", the game's hint (" + std::to_string(a.row) + ", " + std::to_string(a.column) +
           ") with (" + std::to_string(b.row) + ", " + std::to_string(b.column) + ")";
}

// What the board was doing when a game was given up, for the report.
std::string stateOf(const GameScene* g) {
    if (!g) {
        return "no level";
    }
    int busy = 0;
    if (GameScene::boardLayer()) {
        for (const engine::Node* child : GameScene::boardLayer()->getChildren()) {
            busy += child->getNumberOfRunningActions() > 0 ? 1 : 0;
        }
    }
    return std::string("input ") + (GameScene::isInputEnabled() ? "on" : "off") + ", " +
           std::to_string(busy) + " pieces or effects running actions, gravity flag " +
           (GameScene::gravityAllowed() ? "up" : "down") + ", " +
           std::to_string(GameScene::movesLeft()) + " moves left, level " +
           (g->isLevelActive ? "active" : "over") + ", " +
           std::to_string(model::legalSwaps(model::liveBoard()).size()) + " legal swaps" +
           hintOf(*g);
}

int starsOf(const GameScene& g) {
    int n = 0;
    for (bool pending : g.starPending) {
        n += pending ? 0 : 1;
    }
    return n;
}

// Each policy's part of a game's seed (greedy and random keep the seeds they always had).
int policyNumber(Policy p) {
    switch (p) {
    case Policy::Greedy:
        return 1;
    case Policy::Random:
        return 2;
    case Policy::Search:
        return 3;
    case Policy::Player:
        return 4;
    }
    return 1;
}

} // namespace

std::uint32_t gameSeed(std::uint32_t seed, int level, Policy policy, int index) {
    return seedMix((static_cast<std::uint64_t>(seed) << 32) ^
                   (static_cast<std::uint64_t>(level) << 20) ^
                   (static_cast<std::uint64_t>(policyNumber(policy)) << 16) ^
                   static_cast<std::uint64_t>(index));
}

GameResult playGame(const GameSetup& setup) {
    GameResult result;
    const double cpuStart = cpuNow();
    sim::HarnessOptions options;
    options.seed = setup.seed;
    options.draw = setup.draw;
    options.storeInMemory = true;
    sim::GameHarness harness(options);
    std::mt19937 rng(setup.seed);

    if (!harness.startLevelFile(setup.levelFile, setup.level)) {
        result.problem = "level " + std::to_string(setup.level) + " (" + setup.levelFile +
                         ") could not be loaded";
        for (const std::string& e : harness.takeEvents()) {
            if (e.rfind("log ", 0) == 0) {
                result.problem += ": " + e.substr(4);
            }
        }
        result.cpuSeconds = cpuNow() - cpuStart;
        return result;
    }
    result.loaded = true;
    if (setup.journal != nullptr && harness.game() != nullptr) {
        harness.game()->level().keepJournal(setup.journal);
    }

    engine::Director* director = engine::Director::getInstance();
    const double start = director->getTotalTime();
    const int maxFrames = static_cast<int>(setup.maxGameSeconds / kFrame);
    bool stopped = false;
    int still = 0;
    double stuckSince = -1;
    for (int frame = 0;; ++frame) {
        if (frame > maxFrames) {
            result.hung = true;
            result.problem = "level " + std::to_string(setup.level) + " hung: no result after " +
                             std::to_string(static_cast<int>(setup.maxGameSeconds)) +
                             " game seconds (" + std::to_string(result.movesPlayed) +
                             " moves played, seed " + std::to_string(setup.seed) + "; " +
                             stateOf(harness.game()) + ")";
            break;
        }
        GameScene* g = harness.game();
        if (!g) {
            result.hung = true;
            result.problem =
                "level " + std::to_string(setup.level) + ": the gameplay scene went away";
            break;
        }
        if (!g->isLevelActive) {
            if (!stopped) {
                stopped = true;
                result.movesLeft = GameScene::movesLeft();
            }
            if (!g->levelEnd().levelComplete()) {
                result.score = g->score;
                result.stars = starsOf(*g);
                break;
            }
            if (g->levelEnd().resultPanelShown) {
                result.won = true;
                result.score = g->score;
                result.stars = starsOf(*g);
                break;
            }
            harness.step(1);
            continue;
        }
        // A level already won waits for the game's idle check rather than spend moves.
        const bool waiting = g->levelEnd().levelComplete() || GameScene::movesLeft() <= 0;
        still = !waiting && readyForMove(*g) ? still + 1 : 0;
        if (still < kStillFramesBeforeMove) {
            harness.step(1);
            continue;
        }
        still = 0;
        if (setup.keepBoards) {
            result.boards.push_back(model::liveBoard());
        }
        // The policies that play ahead choose on a copy of the level the scene plays.
        const bool ahead = setup.policy == Policy::Search || setup.policy == Policy::Player;
        const std::optional<Swap> swap =
            ahead ? chooseOnLevel(g->level(), setup.policy, setup.search, rng)
                  : choose(model::liveBoard(), goalsOf(*g), setup.policy, rng);
        if (!swap) {
            // No move: the game's idle check re-deals the board. A board that stays
            // without a move is stuck; the game is given up well before its bound.
            if (stuckSince < 0) {
                stuckSince = director->getTotalTime();
            } else if (director->getTotalTime() - stuckSince > kStuckSeconds) {
                result.hung = true;
                result.problem =
                    "level " + std::to_string(setup.level) + " stuck: no legal swap for " +
                    std::to_string(static_cast<int>(kStuckSeconds)) +
                    " game seconds and no re-deal (" + std::to_string(result.movesPlayed) +
                    " moves played, seed " + std::to_string(setup.seed) + "; " + stateOf(g) + ")";
                break;
            }
            harness.step(1);
            continue;
        }
        stuckSince = -1;
        harness.swipe(swap->first.row, swap->first.column, directionOf(*swap));
        result.swaps.push_back(*swap);
        ++result.movesPlayed;
        frame += 3;
    }
    // Every game boots a fresh harness, and a level start drops the textures no node
    // holds: the worker keeps every picture decoded so far, so the next game does not
    // decode the same images again (nothing is drawn headless, nothing else changes).
    if (GameScene* g = harness.game()) {
        result.finalState = model::stateOf(g->level());
        g->level().keepJournal(nullptr);
    }
    static std::vector<engine::RefPtr<engine::Texture2D>> kept;
    kept = engine::TextureCache::getInstance()->allTextures();
    result.gameSeconds = director->getTotalTime() - start;
    result.cpuSeconds = cpuNow() - cpuStart;
    return result;
}

} // namespace bot
