#include "platform/host/host_bridge.h"

#include <gtest/gtest.h>

namespace {

using engine::Host;
using engine::StandInHost;

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto h = std::make_unique<StandInHost>();
        host = h.get();
        Host::install(std::move(h));
    }
    void TearDown() override { Host::install(std::make_unique<StandInHost>()); }
    StandInHost* host = nullptr;
};

TEST_F(HostBridgeTest, TheStandInRecordsEachCallAndAnswersTheVideoQuestion) {
    std::vector<std::string> seen;
    host->setOnCall([&](const std::string& m) { seen.push_back(m); });
    EXPECT_FALSE(Host::callBool("isVideoAvailable"));
    host->setVideoAvailable(true);
    EXPECT_TRUE(Host::callBool("isVideoAvailable"));
    EXPECT_FALSE(Host::callBool("rateMe")); // only the video question says yes
    Host::callVoid("showRewardVideo");
    Host::callVoid("showInterstitial");
    const std::vector<std::string> expected{"isVideoAvailable", "isVideoAvailable", "rateMe",
                                            "showRewardVideo", "showInterstitial"};
    EXPECT_EQ(host->calls(), expected);
    EXPECT_EQ(seen, expected);
}

TEST_F(HostBridgeTest, CloseAppRunsTheHookAndOtherCallsDoNot) {
    int closed = 0;
    host->setOnClose([&] { ++closed; });
    for (const char* m : {"rateMe", "shareApp", "privacyPolicy", "showInterstitial"}) {
        Host::callVoid(m);
    }
    EXPECT_EQ(closed, 0);
    Host::callVoid("closeApp");
    EXPECT_EQ(closed, 1);
}

TEST_F(HostBridgeTest, AMethodWithAnUnknownSignatureIsSkipped) {
    bool result = true;
    EXPECT_FALSE(host->callStaticVoid("rateMe", "(I)V"));
    // The name is known, but the signature promises no result, so the call is refused and not
    // recorded.
    EXPECT_FALSE(host->callStaticBool("isVideoAvailable", "()V", result));
    EXPECT_TRUE(host->calls().empty());
}

TEST(HostTest, InstallingNothingLeavesTheStandIn) {
    Host::install(nullptr);
    Host::callVoid("rateMe");
    auto* standIn = dynamic_cast<StandInHost*>(&Host::get());
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->calls().size(), 1u);
}

} // namespace
