// The first level, in the order a player meets them, that brings each mechanic: read
// once from the level set itself, so a level set laid out anew teaches each mechanic
// where it now first appears.
#pragma once

#include "game/level/mechanics.h"

#include <array>
#include <string>
#include <vector>

class FirstAppearances {
public:
    // Reads "<folder>1.json" to "<folder><levelCount>.json" through the asset search
    // paths, each as the level it is; a file that is missing or not a level brings
    // nothing and is passed over in silence (playing it says why).
    static FirstAppearances scan(int levelCount, const std::string& folder = "Level/");

    // The first level bringing `m`; 0 when no level does.
    int firstLevelWith(model::Mechanic m) const {
        return first_[static_cast<std::size_t>(model::index(m))];
    }
    // The mechanics level `level` is the first to bring, in the order of Mechanic.
    std::vector<model::Mechanic> introducedBy(int level) const;

    // Records that `level` brings `found`, unless an earlier level brought it already
    // (levels are noted in order; a scan does this).
    void note(int level, const model::MechanicSet& found);

private:
    std::array<int, model::kMechanicCount> first_{};
};
