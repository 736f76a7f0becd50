/*
 * Checks the headless audio backend through the general audio interface: each test makes calls on
 * the installed backend and then reads back what it recorded. The fixture writes two small files,
 * adds a search path and installs a fresh backend, keeping a plain pointer to it for reading the
 * record. Missing files are judged by the id 0 and by the lines found in the log. The last test
 * does without the fixture and covers installing no backend.
 */
#include "tests/platform/assets/temp_assets.h"

#include "platform/audio/audio.h"
#include "platform/audio/headless/headless_audio.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::HeadlessAudio;
using testing_support::TempAssets;

class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.write("sound/no_match.ogg", "ogg");
        // This file can be found as "sound/menu.mp3" only through the search path added below,
        // while the other one needs no such prefix.
        assets.write("res/sound/menu.mp3", "mp3");
        engine::FileUtils::getInstance()->addSearchPath("res");
        auto backend = std::make_unique<HeadlessAudio>();
        // The pointer must be taken before the move. The installed backend owns the object from
        // then on, so the pointer is good until TearDown installs another.
        audio = backend.get();
        engine::Audio::install(std::move(backend));
    }
    void TearDown() override { engine::Audio::install(std::make_unique<HeadlessAudio>()); }
    TempAssets assets;
    HeadlessAudio* audio = nullptr;
};

TEST_F(HeadlessAudioTest, EveryCallIsRecordedInOrderWithItsParameters) {
    engine::AudioBackend& a = engine::Audio::get();
    const unsigned id1 = a.playEffect("sound/no_match.ogg", false, 1.0f, 1.0f, 1.0f);
    const unsigned id2 = a.playEffect("sound/no_match.ogg", true, 0.5f, -1.0f, 0.25f);
    a.playBackgroundMusic("sound/menu.mp3", true);
    a.pauseAllEffects();
    a.pauseBackgroundMusic();
    a.setEffectsVolume(0.0f);
    a.resumeAllEffects();
    a.resumeBackgroundMusic();
    a.setEffectsVolume(10.0f);
    a.stopAllEffects();
    a.stopBackgroundMusic();

    EXPECT_NE(id1, 0u);
    EXPECT_NE(id2, id1);
    const auto& calls = audio->calls();
    const std::vector<std::string> kinds{
        "effect",        "effect",      "music",  "pauseEffects", "pauseMusic", "volume",
        "resumeEffects", "resumeMusic", "volume", "stopEffects",  "stopMusic"};
    // Stops the test on a wrong count, as the loop and the fixed indices below would otherwise
    // read past the end.
    ASSERT_EQ(calls.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(calls[i].what, kinds[i]) << i;
    }
    EXPECT_EQ(calls[1].file, "sound/no_match.ogg");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FLOAT_EQ(calls[1].pitch, 0.5f);
    EXPECT_FLOAT_EQ(calls[1].pan, -1.0f);
    EXPECT_FLOAT_EQ(calls[1].gain, 0.25f);
    // The record keeps the name as the caller gave it, without the "res" prefix.
    EXPECT_EQ(calls[2].file, "sound/menu.mp3");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_FLOAT_EQ(calls[5].volume, 0.0f);
    EXPECT_FLOAT_EQ(calls[8].volume, 10.0f);
    EXPECT_FLOAT_EQ(a.getEffectsVolume(), 10.0f);
}

TEST_F(HeadlessAudioTest, MusicStateFollowsPauseResumeAndStop) {
    engine::AudioBackend& a = engine::Audio::get();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic(); // nothing was paused
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic("sound/menu.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.stopBackgroundMusic();
    a.resumeBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
}

TEST_F(HeadlessAudioTest, AFileThatDoesNotResolveIsRecordedButReportedOnce) {
    engine::AudioBackend& a = engine::Audio::get();
    EXPECT_EQ(a.playEffect("sound/absent.ogg", false, 1, 1, 1), 0u);
    EXPECT_EQ(a.playEffect("sound/absent.ogg", false, 1, 1, 1), 0u);
    a.playBackgroundMusic("sound/absent.mp3", true);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    // Failed calls count too: two effects and one music call give 3 records, yet each name is
    // logged once.
    EXPECT_EQ(audio->calls().size(), 3u);
    EXPECT_EQ(assets.linesWith("missing sound 'sound/absent.ogg'"), 1);
    EXPECT_EQ(assets.linesWith("missing sound 'sound/absent.mp3'"), 1);
}

TEST_F(HeadlessAudioTest, ASoundFoundOnceIsNotLookedForAgainUntilTheSearchPathsChange) {
    engine::AudioBackend& a = engine::Audio::get();
    EXPECT_NE(a.playEffect("sound/menu.mp3", false, 1, 1, 1), 0u); // under res/
    // Found once, the name is not looked for on the disk again while the paths stay.
    std::filesystem::remove(assets.path("res/sound/menu.mp3"));
    EXPECT_NE(a.playEffect("sound/menu.mp3", false, 1, 1, 1), 0u);
    engine::FileUtils::getInstance()->setSearchPaths({""});
    // The new paths force a fresh lookup, which fails because the file was deleted above. The two
    // earlier plays succeeded, so this is the first report.
    EXPECT_EQ(a.playEffect("sound/menu.mp3", false, 1, 1, 1), 0u);
    EXPECT_EQ(assets.linesWith("missing sound 'sound/menu.mp3'"), 1);
}

TEST(AudioTest, InstallingNothingLeavesAWorkingBackend) {
    engine::Audio::install(nullptr);
    engine::Audio::get().stopAllEffects();
    auto* headless = dynamic_cast<HeadlessAudio*>(&engine::Audio::get());
    ASSERT_NE(headless, nullptr);
    // The single record is the stopAllEffects call above, so the replacement backend started with
    // an empty record.
    EXPECT_EQ(headless->calls().size(), 1u);
}

} // namespace
