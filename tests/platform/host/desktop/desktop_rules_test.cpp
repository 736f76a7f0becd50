// Display-free rules of the desktop game: which keys are the back key, the first
// window size, stereo pan levels, numbered screenshot names and the overlay's line.
#include "platform/audio/sdl/sdl_mixer_audio.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/host/desktop/sdl_input.h"
#include "platform/host/desktop/sdl_view.h"
#include "platform/host/desktop/stats_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

TEST(DesktopKeys, EscapeBackspaceAndPhoneBackAreAllTheBackKey) {
    struct Case {
        SDL_Keycode key;
        engine::KeyCode want;
    };
    // Backspace goes back but Delete does not, and a key without a code of its own, such as a
    // letter, comes out as Other.
    const Case cases[] = {
        {SDLK_ESCAPE, engine::KeyCode::Back},  {SDLK_BACKSPACE, engine::KeyCode::Back},
        {SDLK_AC_BACK, engine::KeyCode::Back}, {SDLK_F3, engine::KeyCode::F3},
        {SDLK_F12, engine::KeyCode::F12},      {SDLK_a, engine::KeyCode::Other},
        {SDLK_DELETE, engine::KeyCode::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::keyCodeFor(c.key), c.want) << SDL_GetKeyName(c.key);
    }
}

TEST(FirstWindow, KeepsTheDesignAspectInsideTheScreen) {
    const engine::Size design(768, 1136);
    struct Case {
        engine::Size usable;
        engine::Size want;
    };
    // Fractions are dropped, not rounded: the second row gives 600 * 1136 / 768 = 887.5 and wants
    // 887, which keeps the window inside the screen.
    const Case cases[] = {
        {{1920, 1000}, {676, 1000}}, // height-bound: 768 * 1000 / 1136 = 676.05
        {{600, 2000}, {600, 887}},   // width-bound
        {{768, 1136}, {768, 1136}},
        {{0, 0}, {768, 1136}}, // unknown screen: the design size
    };
    for (const Case& c : cases) {
        const engine::Size got = desktop::fitWindowSize(c.usable, design);
        EXPECT_EQ(got, c.want) << c.usable.width << "x" << c.usable.height;
        // The design width belongs in the bound because of the unknown screen, where the usable
        // width is 0 but the answer is 768.
        EXPECT_LE(got.width, std::max(c.usable.width, design.width));
    }
}

TEST(StereoPan, CentreIsFullBothSidesAndTheEdgesSilenceTheFarSide) {
    struct Case {
        float pan;
        int left, right;
    };
    // The side the sound moves away from fades while the near side stays at 255: at 0.5 the left
    // gets 0.5 * 255 = 127.5, rounded to 128. Pans beyond 1 or -1 count as the edge. NaN counts as
    // centre; it fails every less-than and greater-than test, so a plain range check would let it
    // through.
    const Case cases[] = {
        {0.0f, 255, 255},
        {1.0f, 0, 255},
        {-1.0f, 255, 0},
        {0.5f, 128, 255},
        {5.0f, 0, 255},
        {-7.0f, 255, 0},
        {std::numeric_limits<float>::quiet_NaN(), 255, 255},
    };
    for (const Case& c : cases) {
        const desktop::StereoLevels l = desktop::panToLevels(c.pan);
        EXPECT_EQ(l.left, c.left) << c.pan;
        EXPECT_EQ(l.right, c.right) << c.pan;
    }
}

TEST(ScreenshotNames, NeverOverwriteAnEarlierScreenshot) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "isles-desktop-screenshot-names";
    // The folder has the same name on every run, so files left by an interrupted run would shift
    // the first number.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EXPECT_EQ(desktop::nextScreenshotPath(dir).filename(), "screenshot-000.png");
    // Each temporary stream closes at the end of its statement, so both files exist before the
    // next name is asked for.
    std::ofstream(dir / "screenshot-000.png") << "x";
    std::ofstream(dir / "screenshot-001.png") << "x";
    EXPECT_EQ(desktop::nextScreenshotPath(dir).filename(), "screenshot-002.png");
    std::filesystem::remove_all(dir);
}

TEST(ScreenshotNames, AFrameOfTheWrongSizeIsNotWritten) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "isles-desktop-short-frame.png";
    std::filesystem::remove(file);
    // A 4 by 4 frame has 16 pixels, so ten bytes are too few even at one byte each.
    EXPECT_FALSE(desktop::saveScreenshot(file.string(), 4, 4, std::vector<std::uint8_t>(10)));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(StatsOverlay, LineShowsTheThreeCounters) {
    engine::RenderStats s;
    s.drawCalls = 17;
    s.quads = 402;
    s.textureSwitches = 6;
    // 59.6 rounds up to 60, and a rate that is not a number prints as 0.
    EXPECT_EQ(desktop::statsLine(s, 59.6), "draws 17  quads 402  textures 6  60 fps");
    EXPECT_EQ(desktop::statsLine(s, std::nan("")), "draws 17  quads 402  textures 6  0 fps");
}

} // namespace
