// The generated asset set against its manifest: the committed manifest is the one the
// generator describes, every name on it resolves through the engine's file utilities
// with the game's search paths, the asset root holds exactly those files, and every
// frame, animation, particle file and font loads through the engine's own readers.
#include "tools/assetgen/catalogue.h"

#include "platform/assets/animation.h"
#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/ref.h"
#include "platform/nodes/label.h"
#include "platform/nodes/particle_system.h"
#include "platform/nodes/sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ISLES_ASSETS wins whenever it is set, so a run can point the tests at another asset tree;
// without it the engine locates the root.
std::string assetRoot() {
    const char* env = std::getenv("ISLES_ASSETS");
    return env != nullptr ? std::string(env) : engine::FileUtils::locateAssetRoot("");
}

// Section name -> names, in file order.
using Manifest = std::map<std::string, std::vector<std::string>>;

// Blank lines and lines starting with # are skipped, a [name] line opens a section, and any other
// line is a name under the latest header. Nothing is trimmed, so a trailing space would become
// part of a name. Names keep file order, while the map orders the sections by key.
Manifest parseManifest(const std::string& text) {
    Manifest m;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The empty check above makes front() and back() valid here. Dropping one character at
        // either end turns "[files]", 7 characters, into substr(1, 5), "files".
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // Indexing alone creates the entry, so a header with no names below it still yields an
            // empty section.
            m[section];
            continue;
        }
        m[section].push_back(line);
    }
    return m;
}

// Binary mode keeps line endings as they are on disk, which the exact comparison with the
// generator's text needs. A file that cannot be opened gives an empty string, so the failure
// surfaces in the caller's assertions.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const Manifest& committedManifest() {
    // Parsed once, on first use, and kept until the program ends, so the references that section()
    // hands out stay valid across tests.
    static const Manifest m =
        parseManifest(readFile(std::string(ISLES_SOURCE_DIR) + "/tools/assetgen/manifest.txt"));
    return m;
}

// An unknown name gives a shared empty list instead of a failure. A loop over that list would
// check nothing and pass, which is why several tests first assert that their section is not empty.
const std::vector<std::string>& section(const std::string& name) {
    static const std::vector<std::string> none;
    const auto it = committedManifest().find(name);
    return it == committedManifest().end() ? none : it->second;
}

// The size test has to come first: the subtraction is unsigned and would wrap for a string shorter
// than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class GeneratedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = assetRoot();
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setAssetRoot(root_);
        // The engine's default path, then the two the game appends at launch.
        fu->setSearchPaths({"", "res", "res/panelccs"});
        // The caches are shared by the whole process, so entries left by an earlier test could
        // hide a file that no longer loads.
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::AnimationCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        // Starting from an empty list lets a test that ends by checking missingAssets() put any
        // entry down to its own loads.
        engine::clearMissingAssets();
    }
    void TearDown() override {
        // The pool is drained ahead of the caches, so objects still waiting in it go before the
        // frames and textures are dropped.
        engine::AutoreleasePool::drain();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::AnimationCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::clearMissingAssets();
    }

    // Takes the .plist files under res/assets/, leaving out those with "animatio" in the path,
    // which the animation test loads afterwards. It returns void because ASSERT_TRUE needs that; a
    // failure there leaves this helper, not the calling test.
    static void loadAtlases() {
        for (const std::string& name : section("files")) {
            if (name.rfind("res/assets/", 0) == 0 && endsWith(name, ".plist") &&
                name.find("animatio") == std::string::npos) {
                ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name))
                    << name;
            }
        }
    }

    std::string root_;
};

TEST(Manifest, CommittedManifestMatchesWhatTheGeneratorWrites) {
    // A name added to or dropped from the generator without updating the manifest (or
    // the other way round) fails here; regenerate with isles-assetgen --manifest.
    const std::string committed =
        readFile(std::string(ISLES_SOURCE_DIR) + "/tools/assetgen/manifest.txt");
    // The whole text is compared, so comments, blank lines and the order of names count as well as
    // the names themselves.
    EXPECT_EQ(committed, assetgen::manifestText());
}

TEST(Manifest, ListsEveryNumberedFamilyOverItsWholeRange) {
    // Both calls return the same cached vector, so the two iterators form a valid range.
    std::set<std::string> frames(section("frames").begin(), section("frames").end());
    std::set<std::string> files(section("files").begin(), section("files").end());
    // The format takes one number, first and last are both included, and the flag picks the
    // section to search: frames when true, files when false.
    struct Family {
        const char* format;
        int first, last;
        bool frame;
    };
    const std::vector<Family> families = {
        {"simple%d.png", 1, 5, true},
        {"row%d.png", 1, 5, true},
        {"column%d.png", 1, 5, true},
        {"tandl_%d.png", 1, 5, true},
        {"stone_%d.png", 1, 29, true},
        {"target_%d.png", 1, 22, true},
        {"special_%d.png", 6, 8, true},
        {"tile_%d.png", 1, 14, true},
        {"ice_%d.png", 2, 5, true},
        {"ice%d.png", -3, -1, true},
        {"levelpage_%d.png", 0, 3, true},
        {"world%d.png", 1, 4, true},
        {"explosion%d.png", 0, 2, true},
        {"res/sprite/%d.png", -1, 5, false},
        {"res/particle/effect%d.png", 1, 3, false},
        {"res/sound/final star %d.ogg", 1, 3, false},
    };
    for (const Family& f : families) {
        for (int i = f.first; i <= f.last; ++i) {
            char name[64];
            // A negative number brings its own minus sign: "ice%d.png" with -3 gives "ice-3.png",
            // a different family from "ice_2.png".
            std::snprintf(name, sizeof name, f.format, i);
            EXPECT_EQ((f.frame ? frames : files).count(name), 1u) << name;
        }
    }
    EXPECT_EQ(frames.count("12.png"), 1u) << "the colour bomb frame";
    for (const char* colour : {"orange", "yellow", "purple", "blue", "red"}) {
        EXPECT_EQ(files.count(std::string("res/particle/") + colour + ".plist"), 1u) << colour;
    }
}

TEST_F(GeneratedAssets, EveryFileNameResolvesThroughTheSearchPaths) {
    ASSERT_FALSE(section("files").empty());
    for (const char* sec : {"files", "support"}) {
        for (const std::string& name : section(sec)) {
            const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
            EXPECT_FALSE(full.empty()) << sec << ": " << name << " does not resolve";
        }
    }
}

TEST_F(GeneratedAssets, AssetRootHoldsExactlyTheManifestFiles) {
    // Every generated file is on the manifest and every manifest file was generated; the
    // level files copied from the repository are not the generator's.
    std::set<std::string> expected;
    for (const char* sec : {"files", "support"}) {
        for (const std::string& name : section(sec)) {
            const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
            if (!full.empty()) {
                // The resolved path is stored rather than the manifest name, because a name may be
                // found through any search path: "x.png" found under res counts as "res/x.png".
                // Names that do not resolve are left to the test above.
                expected.insert(fs::relative(full, root_).generic_string());
            }
        }
    }
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        const std::string rel = fs::relative(entry.path(), root_).generic_string();
        // The walk also visits directories, which are not outputs. The generic form has forward
        // slashes on every platform, so the "Level/" prefix test and the set comparisons hold.
        if (entry.is_regular_file() && rel.rfind("Level/", 0) != 0) {
            written.insert(rel);
        }
    }
    // Keeping the two differences apart lets a failure say which side is wrong; the sets are
    // sorted, so the first name reported is the same on each run.
    std::vector<std::string> unlisted, missing;
    for (const std::string& f : written) {
        if (!expected.count(f)) {
            unlisted.push_back(f);
        }
    }
    for (const std::string& f : expected) {
        if (!written.count(f)) {
            missing.push_back(f);
        }
    }
    EXPECT_TRUE(unlisted.empty()) << "written but not on the manifest, first: "
                                  << (unlisted.empty() ? "" : unlisted.front());
    EXPECT_TRUE(missing.empty()) << "on the manifest but not written, first: "
                                 << (missing.empty() ? "" : missing.front());
    // The generator's own list of outputs agrees with the files on disk.
    std::set<std::string> outputs;
    for (const assetgen::Job& job : assetgen::allJobs()) {
        outputs.insert(job.outputs.begin(), job.outputs.end());
    }
    EXPECT_EQ(outputs, written);
}

TEST_F(GeneratedAssets, EveryFrameIsInTheAtlasesAndNothingElse) {
    loadAtlases();
    const auto& frames = section("frames");
    ASSERT_FALSE(frames.empty());
    for (const std::string& name : frames) {
        engine::SpriteFrame* f =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_GT(f->getRect().size.width, 0) << name;
        EXPECT_GT(f->getRect().size.height, 0) << name;
    }
    // Frame names are unique on the manifest, so equal counts mean equal sets.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->frameCount(), frames.size());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(engine::missingAssets().empty()) << engine::missingAssets().front();
}

TEST_F(GeneratedAssets, EveryAnimationLoadsWithFramesFromTheAtlases) {
    // The animation files name frames from the atlases, so the atlases have to be loaded first.
    loadAtlases();
    for (const std::string& name : section("files")) {
        if (name.find("animatio") != std::string::npos) {
            EXPECT_TRUE(engine::AnimationCache::getInstance()->addAnimationsWithFile(name)) << name;
        }
    }
    ASSERT_FALSE(section("animations").empty());
    for (const std::string& name : section("animations")) {
        engine::Animation* a = engine::AnimationCache::getInstance()->getAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_GE(a->getFrames().size(), 2u) << name;
        EXPECT_GT(a->getDuration(), 0.2f) << name;
    }
    EXPECT_TRUE(engine::missingAssets().empty()) << engine::missingAssets().front();
}

TEST_F(GeneratedAssets, PicturesParticlesAndFontsLoadThroughTheEngine) {
    int pictures = 0, particles = 0;
    for (const std::string& name : section("files")) {
        if (name.rfind("res/assets/", 0) == 0) {
            continue; // atlases and animation files have their own tests
        }
        // Other kinds of file, such as the sounds, match neither branch and are not loaded here.
        if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
            engine::Sprite* s = engine::Sprite::create(name);
            ASSERT_NE(s, nullptr) << name;
            EXPECT_GT(s->getContentSize().width, 0) << name;
            ++pictures;
        } else if (endsWith(name, ".plist")) {
            engine::ParticleSystem* p = engine::ParticleSystem::create(name);
            ASSERT_NE(p, nullptr) << name;
            EXPECT_GT(p->getTotalParticles(), 0) << name;
            ++particles;
        }
    }
    // These counts keep the loop from passing on a short list. The particle count is exact, so
    // adding or removing a particle file means changing it here.
    EXPECT_GT(pictures, 40);
    EXPECT_EQ(particles, 12);
    // The loop skips res/assets/, so the bitmap font is loaded explicitly. Ten digits wider than
    // 100 in total means they average more than 10 each.
    engine::Label* score = engine::Label::createWithBMFont("res/assets/score.fnt", "1234567890");
    ASSERT_NE(score, nullptr);
    EXPECT_GT(score->getContentSize().width, 100);
    engine::Label* number = engine::Label::createWithTTF("48", "fonts/ariblk.ttf", 35);
    ASSERT_NE(number, nullptr);
    EXPECT_GT(number->getContentSize().width, 10);
    EXPECT_TRUE(engine::missingAssets().empty()) << engine::missingAssets().front();
}

} // namespace
