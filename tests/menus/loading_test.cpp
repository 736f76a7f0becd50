// The start-up path on the headless clock: launch configuration, the loading bar's
// frame-by-frame filling, the preload, the single fade to the next scene, and the
// frame loop stopping in the background.
#include "menus/game_application.h"
#include "menus/loading.h"
#include "tests/platform/store/store_test_files.h"

#include "platform/assets/animation.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/ref.h"
#include "platform/engine/director.h"
#include "platform/engine/headless_loop.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/loading_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Launches the whole application on a headless loop and follows it from the loading screen to the
// world map, frame by frame. The fixture's start method clears the shared engine state, points it
// at an asset folder and launches; tests call it again to launch with other stored settings or
// other assets. The shipped assets are found through ISLES_ASSETS or, when that is unset, by a
// search. Loading has two conditions, a full bar after 100 frames and a finished preload, and the
// fade begins once both hold. The director, caches, store and audio are shared singletons, so
// tests that change stored values or files put them back.
std::string assetRoot() {
    const char* env = std::getenv("ISLES_ASSETS");
    return env != nullptr ? std::string(env) : engine::FileUtils::locateAssetRoot("");
}

// Each test begins with a launched application whose loop has not been stepped, so frame counts in
// the tests start at 1.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override { start(assetRoot()); }

    // Scenes go first and caches after them, so nothing loaded from an earlier root survives into
    // this launch. The asset root and the bare search path must be set before launching, because
    // the launch adds its own paths and puts up the first scene. A failed assertion in here ends
    // only this helper, not the test that called it.
    void start(const std::string& root) {
        engine::Director::reset();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::AnimationCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setAssetRoot(root);
        engine::FileUtils::getInstance()->setSearchPaths({""});
        GameApplication::setStartLevel(0);
        app_ = std::make_unique<GameApplication>();
        app_->initGLContextAttrs();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }

    // The director is reset before the pool is drained, so nodes released by it are gone before
    // the caches are emptied. The application goes last because it holds the settings the screens
    // were launched with.
    void TearDown() override {
        engine::Director::reset();
        engine::AutoreleasePool::drain();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::AnimationCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        app_.reset();
    }

    // The loading layer while its scene is the running one, else nullptr.
    static Loading* loadingLayer() {
        // During a fade the running scene is the transition, which has no child called "loading",
        // so callers get null from the fade's first frame on.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene == nullptr) {
            return nullptr;
        }
        return dynamic_cast<Loading*>(scene->getChildByName("loading"));
    }

    // Name of the root layer of the running scene ("" while a fade runs).
    static std::string screenName() {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = director->getRunningScene();
        // The empty name during a fade is what lets the tests wait for a screen to settle:
        // "worldmap" can't be returned before the transition has ended.
        if (scene == nullptr || director->isInTransition() || scene->getChildren().empty()) {
            return "";
        }
        return scene->getChildren().front()->getName();
    }

    std::unique_ptr<GameApplication> app_;
    engine::HeadlessLoop loop_;
};

TEST_F(LoadingTest, LaunchReadsTheSoundSettingsAnOldStoreWithoutThemHasFullSound) {
    struct Case {
        const char* name;
        int soundOn, music, effects; // stored; -1: no key, as in a store from before
        bool wantOn;
        int wantMusic, wantEffects;
        float heardMusic, heardEffects;
    };
    // Volumes are stored as 0 to 100 and heard as 0 to 1, so 40 is heard as 0.4. Out-of-range
    // numbers are held to the limits: -5 gives 0 and 250 gives 100. Switching the sound off
    // silences only the effects; the music volume and both stored settings keep their values.
    const Case cases[] = {
        {"old store", -1, -1, -1, true, 100, 100, 1.0f, 1.0f},
        {"switched off", 0, -1, -1, false, 100, 100, 1.0f, 0.0f},
        {"switched on", 1, -1, -1, true, 100, 100, 1.0f, 1.0f},
        {"quieter", 1, 40, 70, true, 40, 70, 0.4f, 0.7f},
        {"off keeps the volumes", 0, 40, 70, false, 40, 70, 0.4f, 0.0f},
        {"damaged volumes", 1, -5, 250, true, 0, 100, 0.0f, 1.0f},
    };
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Deletes first in either case, so a key written by the previous case can't pass for this
    // one's.
    auto setOrDelete = [store](const char* key, int value, bool keep) {
        store->deleteKey(key);
        if (keep) {
            store->setIntegerForKey(key, value);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the launch made by SetUp or by the previous case, so the new values are in the
        // store before the next launch reads them.
        TearDown();
        setOrDelete("SoundOn", c.soundOn, c.soundOn >= 0);
        // Both volumes -1: no volume keys (a damaged store may hold any number).
        const bool oldVolumes = c.music == -1 && c.effects == -1;
        setOrDelete("MusicVolume", c.music, !oldVolumes);
        setOrDelete("EffectsVolume", c.effects, !oldVolumes);
        // No case expects 0.5, so a launch that fails to set one of the two volumes is caught.
        engine::Audio::get().setEffectsVolume(0.5f);
        engine::Audio::get().setMusicVolume(0.5f);
        start(assetRoot());
        EXPECT_EQ(app_->settings().soundOn, c.wantOn);
        EXPECT_EQ(app_->settings().musicVolume, c.wantMusic);
        EXPECT_EQ(app_->settings().effectsVolume, c.wantEffects);
        EXPECT_FLOAT_EQ(engine::Audio::get().getMusicVolume(), c.heardMusic);
        EXPECT_FLOAT_EQ(engine::Audio::get().getEffectsVolume(), c.heardEffects);
    }
    // The store outlives the test; without this, later launches would start with the damaged
    // volumes.
    for (const char* key : {"SoundOn", "MusicVolume", "EffectsVolume"}) {
        store->deleteKey(key);
    }
}

TEST_F(LoadingTest, LaunchSetsTheDrawingSurfaceFrameRateSearchPathsAndDesignSize) {
    const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);

    engine::Director* director = engine::Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Sweet Isles");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director->getDesignResolutionSize(), engine::Size(768, 1136));
    const std::vector<std::string> paths{"", "res", "res/panelccs"};
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), paths);
    ASSERT_NE(loadingLayer(), nullptr);
}

TEST_F(LoadingTest, SecondLaunchDoesNotStackSearchPathsTwice) {
    start(assetRoot());
    const std::vector<std::string> paths{"", "res", "res/panelccs"};
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), paths);
}

TEST_F(LoadingTest, BarFillsOnePercentPerFrameAndNeverPassesFull) {
    // The layer is looked up again in each frame, so a fade that started too early shows as null.
    // At frame 100 the bar is full and the loading scene is still the running one.
    for (int frame = 1; frame <= 100; ++frame) {
        loop_.step();
        Loading* layer = loadingLayer();
        ASSERT_NE(layer, nullptr) << "loading screen gone at frame " << frame;
        ASSERT_EQ(layer->progress, frame);
        ASSERT_NE(layer->loadingBar, nullptr);
        ASSERT_FLOAT_EQ(layer->loadingBar->getPercent(), float(frame));
    }
    EXPECT_TRUE(loadingLayer()->assetsLoaded);
}

TEST_F(LoadingTest, PreloadRunsOnceAfterItsDelayAndFillsTheCaches) {
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it has to be removed before that vector
    // goes out of scope.
    const int sink = engine::addLogSink([&](const std::string& line) { lines.push_back(line); });
    // One frame is about 0.017 s, short of the 0.02 s delay; three frames make 0.05 s, well past
    // it.
    loop_.step();
    EXPECT_FALSE(loadingLayer()->assetsLoaded) << "preload must wait for its 0.02 s delay";
    EXPECT_TRUE(loadingLayer()->isScheduled("Loading"));
    loop_.step(2);
    engine::removeLogSink(sink);
    EXPECT_TRUE(loadingLayer()->assetsLoaded);
    EXPECT_FALSE(loadingLayer()->isScheduled("Loading"));
    for (const char* frame : {"tile.png", "simple1.png"}) {
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr)
            << frame;
    }
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation("icebreak"), nullptr);
    // Any log line naming a .plist during the preload counts as a complaint, so the preload has to
    // read its sheets without a word.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(".plist"), std::string::npos) << "preload complained: " << line;
    }
}

TEST_F(LoadingTest, FadesToTheWorldMapOnceAndSettlesThere) {
    // At frame 99 the preload is long done, so the bar alone holds the fade back; frame 100 fills
    // it.
    loop_.step(99);
    EXPECT_FALSE(loadingLayer()->isLeaving());
    loop_.step();
    EXPECT_TRUE(loadingLayer()->isLeaving());
    // The fade takes 0.2 s; a hand-over asked again every frame would keep restarting it.
    const bool settled = loop_.runUntil([] { return screenName() == "worldmap"; }, 0.5);
    EXPECT_TRUE(settled) << "still on '" << screenName() << "'";
    // Stays on for another half second to show that no second hand-over replaces the world map.
    loop_.advance(0.5);
    EXPECT_EQ(screenName(), "worldmap");
}

TEST_F(LoadingTest, LatePreloadStartsTheFadeOnTheFirstFrameAfterIt) {
    Loading* layer = loadingLayer();
    layer->unschedule("Loading"); // hold the preload back past the full bar
    // Fifty frames past the full bar: progress has to stop at 100 and the screen has to stay,
    // because the preload has not run.
    loop_.step(150);
    ASSERT_EQ(loadingLayer(), layer);
    EXPECT_EQ(layer->progress, 100);
    EXPECT_FLOAT_EQ(layer->loadingBar->getPercent(), 100.0f);
    EXPECT_FALSE(layer->isLeaving());
    layer->preload();
    loop_.step();
    EXPECT_TRUE(layer->isLeaving());
    EXPECT_TRUE(loop_.runUntil([] { return screenName() == "worldmap"; }, 0.5));
}

TEST_F(LoadingTest, BackgroundFreezesTheBarAndForegroundResumesIt) {
    loop_.step(30);
    app_->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // These steps must neither move the bar nor be made up later: ten frames after the return it
    // stands at 40, not 240.
    loop_.step(200);
    ASSERT_NE(loadingLayer(), nullptr);
    EXPECT_EQ(loadingLayer()->progress, 30);
    app_->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    loop_.step(10);
    EXPECT_EQ(loadingLayer()->progress, 40);
}

// A phone may end a program in the background without another call: a save still on
// the writer thread when the call-in comes must be on the disk when it returns.
TEST_F(LoadingTest, GoingToTheBackgroundPutsTheLastSaveOnTheDisk) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "isles-loading-background-save";
    std::filesystem::remove_all(dir);
    const std::string file = (dir / "store.xml").string();
    testing_support::GatedFiles files;
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The gated layer is put in before the store is opened, so the writes to this file pass
    // through it.
    store->setFileLayer(&files);
    store->open(file);
    // The gate is closed before the value is saved, and the wait below returns once the writer
    // thread stands at it. Without that wait the gate could open before the save arrived, and
    // there would be no unfinished write for the background call to wait for.
    files.hold();
    store->setIntegerForKey("unlockValue", 7);
    ASSERT_TRUE(store->flush());
    files.waitUntilHeld();
    // The gate is opened from a second thread because the call below has to block until the write
    // is done; opening it afterwards on this thread would never be reached.
    std::thread disk([&files] { files.letGo(); }); // the disk catches up meanwhile
    app_->applicationDidEnterBackground();
    // Read before the helper thread is joined: the entry has to be on the disk because the call
    // returned, not because the test waited.
    EXPECT_NE(testing_support::readWholeFile(file).find("<entry key=\"unlockValue\">7</entry>"),
              std::string::npos);
    // The thread uses the gate, and a thread destroyed unjoined ends the program, so it is joined
    // before anything is taken down.
    disk.join();
    // The store moves off the file first and then drops the gated layer, which is a local object
    // and must not be used after the test.
    store->open("");
    store->setFileLayer(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(LoadingTest, PreloadDecodesNoAtlasAndTheWorldMapsAreReadyBeforeItShows) {
    // Gives false for an unknown frame as well, which is why the loop below first asserts that
    // each frame exists.
    const auto decoded = [](const char* frame) {
        engine::SpriteFrame* f =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return f != nullptr && f->getTexture()->isDecoded();
    };
    loop_.step(3);
    ASSERT_TRUE(loadingLayer()->assetsLoaded);
    for (const char* frame : {"tile.png", "world1.png", "island_cloud.png"}) {
        ASSERT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr);
        EXPECT_FALSE(decoded(frame)) << frame << ": decoded by the preload";
    }
    // 3 + 98 frames: the hand-over is asked for in frame 100 and the transition is running in
    // frame 101. The world map's pictures must be decoded by then.
    loop_.step(98); // frame 101: the fade to the world map begins
    ASSERT_TRUE(engine::Director::getInstance()->isInTransition());
    EXPECT_TRUE(decoded("world1.png"));
    EXPECT_TRUE(decoded("island_cloud.png"));
    EXPECT_FALSE(decoded("tile.png")) << "the board's atlas waits for a level";
}

TEST_F(LoadingTest, ABrokenAtlasPictureIsNamedAndTheWorldMapStillComes) {
    // The shipped assets, linked into a temporary root, with the world map's atlas
    // picture replaced by one whose header is whole and whose pixel data is not.
    const std::filesystem::path real = assetRoot();
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("isles-loading-broken-atlas-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::filesystem::path atlas = "res/assets/worlds.png";
    // A directory is visited before its contents, so the folder for each link already exists. The
    // atlas gets no link: writing the damaged copy through one would overwrite the real asset.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(real)) {
        const std::filesystem::path rel = std::filesystem::relative(entry.path(), real);
        if (entry.is_directory()) {
            std::filesystem::create_directories(root / rel);
        } else if (rel != atlas) {
            std::filesystem::create_symlink(entry.path(), root / rel);
        }
    }
    auto bytes = engine::FileUtils::getInstance()->getDataFromFile((real / atlas).string());
    ASSERT_TRUE(bytes.has_value());
    std::string broken(bytes->begin(), bytes->end());
    // Changes the bytes after the first IDAT tag and stops before the last twelve, which are the
    // closing IEND chunk. XOR with a non-zero value alters each byte it touches, while the header
    // with the picture's size stays readable.
    for (std::size_t i = broken.find("IDAT") + 4; i < broken.size() - 12; ++i) {
        broken[i] = char(broken[i] ^ 0x5a);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the launch reads it.
    std::ofstream(root / atlas, std::ios::binary) << broken;

    std::vector<std::string> lines;
    // Added before the launch, so a message logged during start-up is counted too.
    const int sink = engine::addLogSink([&](const std::string& line) { lines.push_back(line); });
    start(root.string());
    // The bar takes 100 frames, about 1.7 s, and the fade 0.2 s, so 3 s leaves room without hiding
    // a screen that hangs.
    const bool reached = loop_.runUntil([] { return screenName() == "worldmap"; }, 3.0);
    engine::removeLogSink(sink);
    EXPECT_TRUE(reached) << "still on '" << screenName() << "'";
    const std::string named = "image '" + (root / atlas).string() + "': unreadable PNG";
    // Only lines that begin with the message count, and there must be exactly one: the failure has
    // to be reported, but not again each time the picture is asked for.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(named, 0) == 0; }),
              1);
    // Removes the links themselves, not the assets they point to.
    std::filesystem::remove_all(root);
}

TEST_F(LoadingTest, MissingAssetsStillReachTheWorldMapWithoutCrashing) {
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "isles-loading-empty-assets";
    std::filesystem::create_directories(empty);
    // The launch itself must succeed with nothing to load, since start asserts it; the preload
    // then has to count as finished or the fade would never begin.
    start(empty.string());
    ASSERT_NE(loadingLayer(), nullptr);
    EXPECT_TRUE(loop_.runUntil([] { return screenName() == "worldmap"; }, 3.0));
}

} // namespace
