// Match detection: scans the visible board for runs of three or more equal colours
// and sorts them into the shared lists clearing works from (threes, fours, five-plus
// runs, crossing T/L shapes), then switches input off and lets gravity run 0.32 s later.
#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/core/rirev_izova.h"
#include "game/core/utility.h"
#include "platform/engine/actions.h"

#include <algorithm>

std::vector<engine::RefPtr<Candy>> Utility::all_CandyMatches;
bool Utility::fill_Matrix = false;

namespace {

constexpr float kGravityDelay = 0.32f;
constexpr int kLastRunStart = isles::kColumns - 3; // a run of three must fit

Candy* pieceAt(int row, int column) {
    return GameScene::candy_List[row][column];
}

bool startsRun(const Candy* piece) {
    return piece && piece->color >= 1 && piece->color <= 5 && piece->sprite;
}

bool contains(const CandyRun& run, const Candy* piece) {
    return std::find(run.begin(), run.end(), piece) != run.end();
}

bool contains(const std::vector<engine::RefPtr<Candy>>& list, const Candy* piece) {
    return std::any_of(list.begin(), list.end(),
                       [piece](const engine::RefPtr<Candy>& p) { return p.get() == piece; });
}

// One scan line: `at(line, i)` gives the piece at position i of the line.
template <typename At> void scanLine(int line, At at, std::vector<engine::RefPtr<Candy>>& out) {
    int j = 0;
    while (j <= kLastRunStart) {
        Candy* first = at(line, j);
        const int c = first ? first->color : isles::kColorNone;
        if (!startsRun(first) || !at(line, j + 1) || at(line, j + 1)->color != c ||
            !at(line, j + 2) || at(line, j + 2)->color != c) {
            ++j;
            continue;
        }
        out.emplace_back(first);
        int k = j + 1;
        while (k < isles::kColumns && at(line, k) && at(line, k)->color == c) {
            out.emplace_back(at(line, k));
            ++k;
        }
        j = k; // the next run starts where this one stopped matching
    }
}

// Splits a scan-ordered match list into runs; `next` says whether b continues a's run.
template <typename Next>
void groupRuns(const std::vector<engine::RefPtr<Candy>>& list, Next next,
               std::vector<CandyRun>& shortRuns) {
    std::size_t i = 0;
    while (i < list.size()) {
        CandyRun run{list[i].get()};
        std::size_t k = i + 1;
        while (k < list.size() && list[k]->color == run.front()->color &&
               next(*list[k - 1], *list[k])) {
            run.push_back(list[k].get());
            ++k;
        }
        if (run.size() >= 5) {
            RirevIzova::ColorBombList.push_back(std::move(run));
        } else {
            shortRuns.push_back(std::move(run));
        }
        i = k;
    }
}

void moveFours(std::vector<CandyRun>& from, std::vector<CandyRun>& to) {
    auto four = [](const CandyRun& run) { return run.size() == 4; };
    std::copy_if(from.begin(), from.end(), std::back_inserter(to), four);
    from.erase(std::remove_if(from.begin(), from.end(), four), from.end());
}

} // namespace

void Utility::detectHorizontalMatches() {
    horizontalMatches.clear();
    for (int row = 0; row < isles::kVisibleRows; ++row) {
        scanLine(
            row, [](int r, int c) { return pieceAt(r, c); }, horizontalMatches);
    }
}

void Utility::detectVerticalMatches() {
    verticalMatches.clear();
    for (int column = 0; column < isles::kColumns; ++column) {
        scanLine(
            column, [](int c, int r) { return pieceAt(r, c); }, verticalMatches);
    }
}

void Utility::createhorizontalList(Utility u) {
    RirevIzova::candyhorizonatallist.clear();
    groupRuns(
        u.horizontalMatches,
        [](const Candy& a, const Candy& b) { return b.row == a.row && b.column == a.column + 1; },
        RirevIzova::candyhorizonatallist);
}

void Utility::createVerticalList(Utility u) {
    RirevIzova::candyverticalList.clear();
    groupRuns(
        u.verticalMatches,
        [](const Candy& a, const Candy& b) { return b.column == a.column && b.row == a.row + 1; },
        RirevIzova::candyverticalList);
}

void Utility::createTLlist(Candy* crossing) {
    auto& horizontal = RirevIzova::candyhorizonatallist;
    auto& vertical = RirevIzova::candyverticalList;
    std::size_t h = 0;
    while (h < horizontal.size()) {
        if (!contains(horizontal[h], crossing)) {
            ++h;
            continue;
        }
        RirevIzova::T_LCandyList.push_back(horizontal[h]);
        const std::size_t entry = RirevIzova::T_LCandyList.size() - 1;
        std::size_t v = 0;
        while (v < vertical.size()) {
            if (!contains(vertical[v], crossing)) {
                ++v;
                continue;
            }
            for (Candy* piece : vertical[v]) {
                if (piece == crossing) {
                    RirevIzova::specialCandyPositions.emplace_back(piece);
                } else {
                    RirevIzova::T_LCandyList[entry].push_back(piece);
                }
            }
            vertical.erase(vertical.begin() + static_cast<std::ptrdiff_t>(v));
        }
        horizontal.erase(horizontal.begin() + static_cast<std::ptrdiff_t>(h));
    }
}

void Utility::detectHorz_VertMatches() {
    all_CandyMatches.clear();
    RirevIzova::T_LCandyList.clear();
    RirevIzova::specialCandyPositions.clear();
    RirevIzova::row_Eliminator.clear();
    RirevIzova::column_Eliminator.clear();
    RirevIzova::ColorBombList.clear();

    Utility u;
    u.detectHorizontalMatches();
    u.detectVerticalMatches();

    if (!u.horizontalMatches.empty() || !u.verticalMatches.empty()) {
        GameScene::setInputEnabled(false);
        if (GameScene::gamePlayLayer) {
            GameScene::gamePlayLayer->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kGravityDelay),
                 engine::CallFunc::create([] { Utility::fill_Matrix = true; })}));
        }
        all_CandyMatches.insert(all_CandyMatches.end(), u.verticalMatches.begin(),
                                u.verticalMatches.end());
        all_CandyMatches.insert(all_CandyMatches.end(), u.horizontalMatches.begin(),
                                u.horizontalMatches.end());
    }

    createhorizontalList(u);
    createVerticalList(u);

    for (const engine::RefPtr<Candy>& piece : u.verticalMatches) {
        Candy* crossing = piece.get();
        if (!contains(u.horizontalMatches, crossing)) {
            continue;
        }
        if (RirevIzova::ColorBombList.empty()) {
            createTLlist(crossing);
            continue;
        }
        const std::size_t longRuns = RirevIzova::ColorBombList.size();
        for (std::size_t i = 0; i < longRuns; ++i) {
            if (!contains(RirevIzova::ColorBombList[i], crossing)) {
                createTLlist(crossing);
            }
        }
    }

    moveFours(RirevIzova::candyhorizonatallist, RirevIzova::row_Eliminator);
    moveFours(RirevIzova::candyverticalList, RirevIzova::column_Eliminator);
}
