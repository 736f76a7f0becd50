/*
 * Checks what sceneFor hands back for a destination with no factory installed: an empty scene, not
 * null, and one log line naming the destination. The same test body runs once for each entry in
 * the parameter list. A log sink set up before the body gathers the lines, and the teardown
 * removes it again.
 */
#include "game/core/navigation.h"

#include "platform/base/log.h"
#include "platform/base/ref.h"
#include "platform/engine/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Destination {
    const char* name;
    isles::Destination to;
};

class NavigationTest : public ::testing::TestWithParam<Destination> {
protected:
    void SetUp() override {
        // The sink captures this, so it must be removed before the fixture is destroyed, or later
        // log lines would go into a dead vector.
        sink = engine::addLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        engine::removeLogSink(sink);
        // Later harnesses install the menus again; nothing of this test stays installed.
        isles::installSceneFactory(GetParam().to, nullptr);
        engine::AutoreleasePool::drain();
    }

    int sink = 0;
    std::vector<std::string> lines;
};

TEST_P(NavigationTest, DestinationWithoutAFactoryGivesAnEmptySceneAndSaysSo) {
    isles::installSceneFactory(GetParam().to, nullptr);
    engine::Scene* scene = isles::sceneFor(GetParam().to);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(GetParam().name), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Destinations, NavigationTest,
                         ::testing::Values(Destination{"world map", isles::Destination::WorldMap},
                                           Destination{"level selection",
                                                       isles::Destination::LevelSelection}),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in a parameterised test's name, so the
                             // destination's own name cannot serve here.
                             return info.param.to == isles::Destination::WorldMap
                                        ? std::string("WorldMap")
                                        : std::string("LevelSelection");
                         });

} // namespace
