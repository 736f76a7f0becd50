// The harness's event log between two takes is bounded: a long run that never dumps
// (the soak, a bot) used to grow by every sound and log line of every swipe.
#include "platform/base/log.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HarnessEventLog, ALongRunWithoutTakesKeepsTheNewestAndSaysHowManyWent) {
    sim::GameHarness harness;
    harness.takeEvents();
    const std::size_t max = sim::LevelHarness::kMaxPendingEvents;
    const std::size_t total = max * 2 + 7;
    for (std::size_t i = 0; i < total; ++i) {
        engine::log("line " + std::to_string(i));
        ASSERT_LE(harness.events().size(), max) << "after " << i;
    }
    const auto taken = harness.takeEvents();
    ASSERT_GE(taken.size(), 2u);
    const std::size_t kept = taken.size() - 1;
    EXPECT_EQ(taken.front(), "log " + std::to_string(total - kept) + " earlier events dropped");
    EXPECT_EQ(taken[1], "log line " + std::to_string(total - kept));
    EXPECT_EQ(taken.back(), "log line " + std::to_string(total - 1));
    // The count went out with that take; the next one starts clean.
    engine::log("after");
    const auto next = harness.takeEvents();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next.front(), "log after");
}

} // namespace
