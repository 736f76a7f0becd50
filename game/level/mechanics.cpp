// Telling a level's mechanics from its start.
#include "game/level/mechanics.h"

#include "game/level/targets.h"

namespace model {

// Scans the start twice, first the cell codes with their blockers, then the target counts. Both
// scans only switch flags on, so repeats change nothing and items found in either mark the same
// mechanic. Tutorial levels return the empty set before either scan.
MechanicSet mechanicsOf(const LevelStart& start) {
    MechanicSet found{};
    if (start.number <= kLastTutorialLevel) {
        return found;
    }
    auto mark = [&found](Mechanic m) { found[static_cast<std::size_t>(index(m))] = true; };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int kind = start.kinds[r][c];
            // Item codes 6 to 8 pass the ice test too (2 and up): without the exclusion, a 7 would
            // mark Ice and miss the item branch.
            if (hasIceUnder(kind) && !isItem(kind)) {
                mark(Mechanic::Ice);
            } else if (kind == kFrozen) {
                mark(Mechanic::Frozen);
            } else if (kind == kChained) {
                mark(Mechanic::Chained);
            } else if (hasLayersOver(kind)) {
                mark(Mechanic::Layered);
            } else if (isItem(kind)) {
                mark(Mechanic::Items);
            }
            // Blockers have 8 rows, the grid 16: reservoir rows would index past their end.
            if (r < kVisibleRows) {
                const int blocker = start.blockers[r][c];
                if (isStoneCode(blocker)) {
                    mark(Mechanic::Stones);
                } else if (blocker == kCollectBadge) {
                    mark(Mechanic::Badges);
                }
            }
        }
    }
    for (int kind = 1; kind <= kTargetKinds; ++kind) {
        // Kinds count from 1, so kind 1 reads counts[0].
        if (start.counts[static_cast<std::size_t>(kind - 1)] == 0) {
            continue;
        }
        if (isItemKind(kind)) {
            mark(Mechanic::Items);
        } else if (kind >= kTargetLineLine) {
            mark(Mechanic::Combination);
        }
    }
    return found;
}

} // namespace model
