// The soak's board checks: legal swipes, a won level, a still board, settling fully,
// the invariants of a settled board and the shipped levels.
#include "sim/soak_checks.h"

#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/level/rules.h"
#include "game/match/live_board.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/assets/file_utils.h"
#include "platform/engine/director.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace sim {
namespace {

constexpr double kGravityWait = 0.4; // past the 0.32 s a match waits for gravity

std::string at(int r, int c) {
    return " at " + std::to_string(r) + "," + std::to_string(c);
}

// Callers use only the difference between two readings, so frames run before the first reading do
// not matter.
long framesSoFar() {
    return static_cast<long>(engine::Director::getInstance()->getTotalFrames());
}
} // namespace

// Runs frames until `done` holds, at most `seconds`; counts them into `frames`.
bool runFor(LevelHarness& harness, double seconds, long& frames,
            const std::function<bool()>& done) {
    const long start = framesSoFar();
    const bool ok = harness.loop().runUntil(done, seconds);
    // Frames are added on a timeout too. The soak writes this count into its "wait" lines, so a
    // failed wait must still be counted for the replay to stay in step.
    frames += framesSoFar() - start;
    return ok;
}

std::vector<SoakSwipe> legalSwipes(bool specials) {
    // The level's own swap rules decide; the order (each cell's right, then upper
    // neighbour, bottom row first) is the soak's, so its draws pick what they always did.
    const model::Board board = model::liveBoard();
    std::vector<SoakSwipe> out;
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            // Looking only right and up lists each pair once: (0,0) with (0,1) comes from (0,0) as
            // Right and not again from (0,1). The steps are never negative, so only the upper
            // bounds need a check.
            for (const auto& [dr, dc, dir] :
                 {std::tuple{0, 1, Direction::Right}, std::tuple{1, 0, Direction::Up}}) {
                const int r2 = r + dr, c2 = c + dc;
                if (r2 >= isles::kVisibleRows || c2 >= isles::kColumns) {
                    continue;
                }
                const model::SwapKind kind =
                    model::classifySwap(board, model::at(r, c), model::at(r2, c2));
                const bool plainPair = model::isPlainColour(board[r][c].color) &&
                                       model::isPlainColour(board[r2][c2].color);
                // With `specials` the level's legality rule decides alone. Without it the swap
                // must be a match between two plain colours, so a match that moves a level item is
                // left out.
                const bool take =
                    specials ? model::isLegalSwap(board, model::at(r, c), model::at(r2, c2))
                             : kind == model::SwapKind::Match && plainPair;
                if (take) {
                    out.push_back({r, c, dir});
                }
            }
        }
    }
    return out;
}

bool levelWon() {
    const GameScene* game = GameScene::current;
    // A score equal to the target is enough; without a scene nothing is won.
    if (game == nullptr || game->score < game->level().targetScore) {
        return false;
    }
    const TargetBoard::Slots& slots = game->targetBoard().slots();
    // An empty slot counts as met, so a level with no targets is won on score alone.
    return std::all_of(slots.begin(), slots.end(),
                       [](const auto& slot) { return !slot || slot->remaining == 0; });
}

bool boardStill() {
    engine::Layer* layer = GameScene::boardLayer();
    // Input stays off once the level is won, so the win is accepted in its place; otherwise a won
    // board could never count as still.
    if (layer == nullptr || (!GameScene::isInputEnabled() && !levelWon())) {
        return false;
    }
    // Idle waits are part of the total, so a larger total means some other action is running: 1
    // running and 1 idle wait passes, 2 running and 1 idle wait does not.
    if (layer->getNumberOfRunningActions() >
        layer->getNumberOfRunningActionsByTag(isles::kTagIdleWait)) {
        return false;
    }
    for (engine::Node* child : layer->getChildren()) {
        std::size_t moving = child->getNumberOfRunningActions();
        for (const int tag : {isles::kTagHintFirst, isles::kTagHintSecond, isles::kTagTargetFlight,
                              isles::kTagItemArrowBob}) {
            // The count is unsigned, so the min keeps it from wrapping below zero. With 3 actions,
            // one a hint and one an arrow bob, 1 is left and the board is not still.
            moving -= std::min(moving, child->getNumberOfRunningActionsByTag(tag));
        }
        if (moving > 0) {
            return false;
        }
    }
    return true;
}

bool settleFully(LevelHarness& harness, double maxSeconds, long* frames) {
    long spent = 0;
    bool settled = false;
    // `waited` adds up only the gravity waits. The limit therefore applies to each search for
    // stillness and, separately, to the sum of these waits, and the whole call can run longer than
    // `maxSeconds`.
    for (double waited = 0; waited < maxSeconds && !settled; waited += kGravityWait) {
        if (!runFor(harness, maxSeconds, spent, boardStill)) {
            break;
        }
        const long before = framesSoFar();
        harness.wait(kGravityWait);
        spent += framesSoFar() - before;
        // A match may start during the wait; the board is then no longer still and the loop goes
        // round again.
        settled = boardStill();
    }
    // The frames are handed over on failure as well, so the caller's count covers all that was
    // run.
    if (frames != nullptr) {
        *frames += spent;
    }
    return settled;
}

std::string gridInvariantBreak(bool fullBoard) {
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Candy* piece = GameScene::pieceAt(r, c);
            // This comes first because every later check reads through the record.
            if (piece == nullptr) {
                return "no record" + at(r, c);
            }
            if (piece->row != r || piece->column != c) {
                return "record names another cell" + at(r, c);
            }
            if (piece->color == isles::kColorEmpty && piece->sprite) {
                return "empty cell keeps a picture" + at(r, c);
            }
            // The soak passes false here and leaves empty visible cells to settledBoardBreak,
            // which objects only to those a piece could fall into.
            if (fullBoard && r < isles::kVisibleRows && piece->color == isles::kColorEmpty) {
                return "visible cell left empty on a full board" + at(r, c);
            }
            // Every still tick refills the reservoir, so a settled one has no holes.
            if (r >= isles::kVisibleRows && GameScene::cellAt(r, c)->kind != 0 &&
                piece->color < 1) {
                return "reservoir cell left unfilled" + at(r, c);
            }
            // The remaining checks concern the picture, so a record without one has passed.
            if (!piece->sprite) {
                continue;
            }
            if (piece->sprite->boardRow != r || piece->sprite->boardColumn != c) {
                return "sprite names another cell" + at(r, c);
            }
            if (piece->sprite->getParent() != GameScene::boardLayer()) {
                return "sprite is not on the gameplay layer" + at(r, c);
            }
            const engine::Vec2 centre = Utility::cellCentre(r, c);
            // Only visible rows are held to their position, within half a unit on each axis: 0.4
            // off passes, 0.6 off is a break.
            if (r < isles::kVisibleRows &&
                (std::fabs(piece->sprite->getPositionX() - centre.x) > 0.5f ||
                 std::fabs(piece->sprite->getPositionY() - centre.y) > 0.5f)) {
                return "sprite is not on its cell" + at(r, c);
            }
        }
    }
    return "";
}

std::string settledBoardBreak() {
    if (const auto hole = model::holeUnderFallingPiece(model::liveBoard())) {
        return "hole under a piece free to fall" + at(hole->row, hole->column);
    }
    model::Matches lines;
    model::findMatches(model::liveBoard(), lines);
    // Horizontal lines are looked at first, so when both kinds stand, the horizontal one is
    // reported.
    for (const auto* found : {&lines.horizontal, &lines.vertical}) {
        if (!found->empty()) {
            return "line of three left standing" + at(found->front().row, found->front().column);
        }
    }
    return "";
}

std::vector<int> shippedLevels() {
    std::vector<int> out;
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int n = 1; n <= isles::kLevelCount; ++n) {
        // Missing numbers are skipped rather than ending the search: files 1 and 3 alone give {1,
        // 3}.
        if (files->isFileExist("Level/" + std::to_string(n) + ".json")) {
            out.push_back(n);
        }
    }
    return out;
}
} // namespace sim
