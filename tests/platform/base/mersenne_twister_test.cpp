// The shared random source must give std::mt19937's sequence exactly: every replay,
// scenario dump and bot report was recorded with it.
#include "platform/base/mersenne_twister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

TEST(MersenneTwister, FollowsTheStandardEngineThroughDrawsSkipsAndDistributions) {
    // Skips around the 624-word regeneration: none, one short, exactly, one past, several.
    const std::vector<unsigned long long> skips = {0, 1, 17, 623, 624, 625, 1247, 1248, 5000};
    for (const std::uint32_t seed : {0u, 1u, 5489u, 0xdeadbeefu, 0xffffffffu}) {
        SCOPED_TRACE(seed);
        std::mt19937 standard(seed);
        engine::MersenneTwister own(seed);
        for (int round = 0; round < 40; ++round) {
            const unsigned long long skip = skips[std::size_t(round) % skips.size()];
            standard.discard(skip);
            own.discard(skip);
            ASSERT_EQ(own(), standard()) << "round " << round << " after skipping " << skip;
        }
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_int_distribution<int> colour(1, 6);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(unit(own), unit(standard));
            ASSERT_EQ(colour(own), colour(standard));
        }
        std::vector<int> a(64), b(64);
        std::iota(a.begin(), a.end(), 0);
        b = a;
        std::shuffle(a.begin(), a.end(), standard);
        std::shuffle(b.begin(), b.end(), own);
        EXPECT_EQ(b, a);
        EXPECT_EQ(own(), standard());
    }
}

TEST(MersenneTwister, ReseedingStartsTheSequenceAgain) {
    engine::MersenneTwister own(7);
    const auto first = own();
    own.discard(10000);
    own.seed(7);
    EXPECT_EQ(own(), first);
}

} // namespace
