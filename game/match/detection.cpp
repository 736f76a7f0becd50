// Match detection: the board rules find the runs of three or more equal colours on the
// visible board and sort them (threes, fours, five-plus runs, crossing T/L shapes);
// this pass copies them into the shared lists clearing works from, switches input off
// and lets gravity run 0.32 s later.
#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/core/rirev_izova.h"
#include "game/core/utility.h"
#include "game/level/rules.h"
#include "game/match/live_board.h"
#include "platform/engine/actions.h"

std::vector<engine::RefPtr<Candy>> Utility::all_CandyMatches;
bool Utility::fill_Matrix = false;

namespace {

constexpr float kGravityDelay = 0.32f;

Candy* pieceAt(model::Pos p) {
    return GameScene::candy_List[p.row][p.column];
}

void copyRuns(const std::vector<model::Run>& from, std::vector<CandyRun>& to) {
    to.clear();
    to.reserve(from.size());
    for (const model::Run& run : from) {
        CandyRun& pieces = to.emplace_back();
        pieces.reserve(run.size);
        for (model::Pos p : run) {
            pieces.push_back(pieceAt(p));
        }
    }
}

template <typename List> void appendPieces(const std::vector<model::Pos>& from, List& to) {
    for (model::Pos p : from) {
        to.emplace_back(pieceAt(p));
    }
}

} // namespace

void Utility::createhorizontalList(const model::Matches& found) {
    copyRuns(found.threes, RirevIzova::candyhorizonatallist);
    copyRuns(found.rowEliminators, RirevIzova::row_Eliminator);
}

void Utility::createVerticalList(const model::Matches& found) {
    copyRuns(found.verticalThrees, RirevIzova::candyverticalList);
    copyRuns(found.columnEliminators, RirevIzova::column_Eliminator);
    copyRuns(found.colorBombs, RirevIzova::ColorBombList);
}

void Utility::createTLlist(const model::Matches& found) {
    copyRuns(found.shapes, RirevIzova::T_LCandyList);
    appendPieces(found.crossings, RirevIzova::specialCandyPositions);
}

void Utility::detectHorz_VertMatches() {
    detectOn(model::liveBoard());
}

void Utility::detectOn(const model::Board& board) {
    // The pass runs on every hint trial; its buffers are kept from one pass to the next.
    static model::Matches found;
    model::findMatches(board, found);
    showDetection(found);
}

void Utility::showDetection(const model::Matches& found) {
    all_CandyMatches.clear();
    RirevIzova::T_LCandyList.clear();
    RirevIzova::specialCandyPositions.clear();
    RirevIzova::row_Eliminator.clear();
    RirevIzova::column_Eliminator.clear();
    RirevIzova::ColorBombList.clear();

    if (found.any()) {
        GameScene::setInputEnabled(false);
        GameScene::allowGravityAfter(kGravityDelay);
        appendPieces(found.vertical, all_CandyMatches);
        appendPieces(found.horizontal, all_CandyMatches);
    }

    createhorizontalList(found);
    createVerticalList(found);
    createTLlist(found);
}
