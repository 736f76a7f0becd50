// The readers against the files the asset generator writes: every atlas, animation
// file, particle file and font of the built asset root loads without a complaint.
#include "platform/assets/animation.h"
#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"
#include "platform/base/ref.h"
#include "platform/nodes/label.h"
#include "platform/nodes/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Points the shared file and asset caches at the built asset root for one test and puts the root
// and the search paths back afterwards, so tests on temporary roots are not disturbed.
class GeneratedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = engine::FileUtils::getInstance();
        // Saved before anything is changed, for TearDown to restore.
        oldRoot = files->getAssetRoot();
        oldPaths = files->getSearchPaths();
        root = engine::FileUtils::locateAssetRoot("");
        files->setAssetRoot(root);
        files->setSearchPaths({"", "res", "res/panelccs"});
        // Emptied so that everything is really read from the built files and not found in memory.
        // The log sink comes last, so lines holds only what is logged from then on.
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::AnimationCache::getInstance()->removeAll();
        engine::clearMissingAssets();
        sink = engine::addLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The sink writes into this fixture, so it must be gone before the fixture is.
        engine::removeLogSink(sink);
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::AnimationCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::clearMissingAssets();
        engine::AutoreleasePool::drain(); // what the test made outside a frame
        files->setAssetRoot(oldRoot);
        files->setSearchPaths(oldPaths);
    }
    // Asset-root-relative names of the files with this extension whose text holds `key`.
    std::vector<std::string> filesWith(const std::string& ext, const std::string& key) const {
        std::vector<std::string> out;
        std::error_code ec;
        // With the error code, a root that cannot be opened gives no entries instead of an
        // exception.
        for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
            if (e.path().extension() != ext) {
                continue;
            }
            std::ifstream in(e.path());
            std::stringstream s;
            s << in.rdbuf();
            if (s.str().find(key) != std::string::npos) {
                out.push_back(fs::relative(e.path(), root).string());
            }
        }
        // Directories are walked in no fixed order; sorting keeps the order of loading the same on
        // every run.
        std::sort(out.begin(), out.end());
        return out;
    }
    engine::FileUtils* files = nullptr;
    std::string root, oldRoot;
    std::vector<std::string> oldPaths;
    std::vector<std::string> lines;
    int sink = -1;
};

TEST_F(GeneratedAssetsTest, EveryGeneratedAssetLoadsWithoutAComplaint) {
    // Without a built asset root there is nothing to check, so the test is skipped and not failed.
    if (!fs::is_directory(fs::path(root) / "res")) {
        GTEST_SKIP() << "no built asset root at " << root;
    }
    const auto animations = filesWith(".plist", "<key>animations</key>");
    std::vector<std::string> atlases; // animation entries have frame lists too
    for (const auto& f : filesWith(".plist", "<key>frames</key>")) {
        // An animation file also contains the frames key, so the files already known as animations
        // are taken out of the atlas list.
        if (std::find(animations.begin(), animations.end(), f) == animations.end()) {
            atlases.push_back(f);
        }
    }
    const auto particles = filesWith(".plist", "<key>maxParticles</key>");
    // Lower bounds, because the loops below would pass without checking anything if the lists were
    // empty.
    EXPECT_GE(atlases.size(), 5u);
    EXPECT_GE(animations.size(), 2u);
    EXPECT_GE(particles.size(), 1u);
    // Atlases go before animations, whose frames are looked up by name when they are added; the
    // other way round each frame would be reported missing.
    for (const auto& a : atlases) {
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(a)) << a;
    }
    EXPECT_GT(engine::SpriteFrameCache::getInstance()->frameCount(), 0u);
    for (const auto& a : animations) {
        EXPECT_TRUE(engine::AnimationCache::getInstance()->addAnimationsWithFile(a)) << a;
    }
    for (const auto& p : particles) {
        // The RefPtr keeps the object alive for the length of one pass.
        engine::RefPtr<engine::ParticleSystem> ps = engine::ParticleSystem::create(p);
        EXPECT_TRUE(ps) << p;
    }
    // A text .fnt file has a line beginning with "common ", which tells it from other files with
    // that extension.
    for (const auto& f : filesWith(".fnt", "common ")) {
        engine::RefPtr<engine::Label> label = engine::Label::createWithBMFont(f, "0123456789");
        ASSERT_TRUE(label) << f;
        // A label whose glyphs were not found would have no width.
        EXPECT_GT(label->getContentSize().width, 0) << f;
    }
    for (const auto& f : filesWith(".ttf", "")) {
        engine::RefPtr<engine::Label> label = engine::Label::createWithTTF("12", f, 35);
        ASSERT_TRUE(label) << f;
        EXPECT_GT(label->getContentSize().width, 0) << f;
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(engine::missingAssets().empty()) << engine::missingAssets().front();
    // Whatever was logged while loading counts as a failure, each line reported on its own so that
    // one run shows them all.
    for (const auto& l : lines) {
        ADD_FAILURE() << "log: " << l;
    }
}

} // namespace
