// Scanning the level set for each mechanic's first level.
#include "game/core/first_appearances.h"

#include "game/core/level_file.h"

#include <algorithm>

// Finds the first level in which each mechanic occurs. The scan reads levels 1 to levelCount in
// rising order, skips files that give no result, and builds a bare start from each of the others.
// note() then records the level for mechanics not seen before, and introducedBy() answers from
// that table.
FirstAppearances FirstAppearances::scan(int levelCount, const std::string& folder) {
    FirstAppearances found;
    for (int n = 1; n <= levelCount; ++n) {
        LevelFileRules rules;
        rules.tutorial = n <= model::kLastTutorialLevel;
        rules.quiet = true;
        const std::optional<LevelFile> file =
            readLevelFile(folder + std::to_string(n) + ".json", rules);
        if (!file) {
            continue;
        }
        // Only what the file itself gives: nothing here is dealt, so the shared random
        // source is left as it was.
        model::LevelStart start;
        start.number = n;
        if (file->cellCodes) {
            start.kinds = *file->cellCodes;
        }
        // Copies no more than both sides hold: surplus rows or columns are dropped, and short ones
        // leave the start's initial values.
        for (std::size_t r = 0; r < file->blockerRows.size() && r < start.blockers.size(); ++r) {
            const std::vector<int>& row = file->blockerRows[r];
            std::copy_n(row.begin(), std::min(row.size(), start.blockers[r].size()),
                        start.blockers[r].begin());
        }
        std::copy_n(file->targetCounts.begin(),
                    std::min(file->targetCounts.size(), start.counts.size()), start.counts.begin());
        found.note(n, model::mechanicsOf(start));
    }
    return found;
}

void FirstAppearances::note(int level, const model::MechanicSet& found) {
    for (std::size_t i = 0; i < first_.size(); ++i) {
        // Zero means not seen yet, so the first call wins: noted at 4 and again at 9, a mechanic
        // stays at 4.
        if (found[i] && first_[i] == 0) {
            first_[i] = level;
        }
    }
}

std::vector<model::Mechanic> FirstAppearances::introducedBy(int level) const {
    std::vector<model::Mechanic> brought;
    for (int i = 0; i < model::kMechanicCount; ++i) {
        // Without the check above zero, level 0 would match every mechanic never found.
        if (level > 0 && first_[static_cast<std::size_t>(i)] == level) {
            brought.push_back(static_cast<model::Mechanic>(i));
        }
    }
    return brought;
}
