// The dump members that gameplay features add beyond the built-in ones: register them
// here ("targets", "stars", "progress", ...), each writing one JSON value, e.g.
//     harness.addDumpField("stars", [](sim::DumpWriter& w) { w.Int(...); });
#include "sim/level_harness.h"

namespace sim {

void addGameDumpFields(LevelHarness& harness) {
    (void)harness;
}

} // namespace sim
