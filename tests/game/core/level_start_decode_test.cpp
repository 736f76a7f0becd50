// A level's start decodes its board's pictures on the background worker while its
// entry fade runs: no frame of the start decodes a picture itself (each such decode
// stalled the frame that built the board by 20 ms or more).
#include "core_fixture.h"

#include "platform/engine/director.h"
#include "platform/render/texture_decoding.h"

#include <string>
#include <vector>

namespace coretest {
namespace {

class LevelStartTest : public CoreTest {};

TEST_F(LevelStartTest, NoFrameOfALevelStartDecodesAPictureItself) {
    struct Case {
        const char* what;
        std::vector<int> before; // levels played first in the same process
        int level;
    };
    const std::vector<Case> cases = {
        {"the first level", {}, 8},
        {"a level after another", {12}, 8},
        {"the same level again", {8}, 8},
        {"a tutorial level", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.reset();
        harness.emplace();
        for (int level : c.before) {
            ASSERT_TRUE(harness->startLevel(level));
            harness->wait(3.0);
        }
        // Each frame that decoded a picture itself, with how many.
        std::string stalls;
        std::uint64_t seen = engine::picturesDecodedByFrames();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameObserver([&] {
            const std::uint64_t now = engine::picturesDecodedByFrames();
            if (now != seen) {
                stalls += " frame " + std::to_string(director->getTotalFrames()) + ": " +
                          std::to_string(now - seen);
            }
            seen = now;
        });
        const bool started = harness->startLevel(c.level);
        harness->wait(3.0); // the target intro comes and goes
        director->setFrameObserver(nullptr);
        ASSERT_TRUE(started);
        EXPECT_TRUE(stalls.empty()) << "pictures decoded by" << stalls;
    }
}

} // namespace
} // namespace coretest
