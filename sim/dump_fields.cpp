// The dump members that gameplay features add beyond the built-in ones: register them
// here ("targets", "stars", "progress", ...), each writing one JSON value, e.g.
//     harness.addDumpField("stars", [](sim::DumpWriter& w) { w.Int(...); });
#include "game/core/game_scene.h"
#include "game/objectives/special_target_sprite.h"
#include "sim/level_harness.h"

namespace sim {

void addGameDumpFields(LevelHarness& harness) {
    // The three target slots as [kind, remaining], null for an empty slot; null
    // outside a level.
    harness.addDumpField("targets", [&harness](DumpWriter& w) {
        const GameScene* game = harness.game();
        if (!game) {
            w.Null();
            return;
        }
        w.StartArray();
        for (const auto& slot : game->targetBoard().slots()) {
            if (!slot) {
                w.Null();
                continue;
            }
            w.StartArray();
            w.Int(slot->kind);
            w.Int(slot->remaining);
            w.EndArray();
        }
        w.EndArray();
    });
    // Which of the three stars this play has earned so far.
    harness.addDumpField("stars", [&harness](DumpWriter& w) {
        const GameScene* game = harness.game();
        if (!game) {
            w.Null();
            return;
        }
        w.StartArray();
        for (bool pending : game->starPending) {
            w.Bool(!pending);
        }
        w.EndArray();
    });
    // The progress bar's fill in percent (score x 50 / target score).
    harness.addDumpField("progress", [&harness](DumpWriter& w) {
        const GameScene* game = harness.game();
        if (!game) {
            w.Null();
            return;
        }
        w.Double(double(game->scoreBar().percent()));
    });
}

} // namespace sim
