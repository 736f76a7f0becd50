// Display-free rules of the desktop game: which keys are the back key, the first
// window size, stereo pan levels, numbered screenshot names and the overlay's line.
#include "platform/audio/sdl/sdl_mixer_audio.h"
#include "platform/base/ref.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/host/desktop/sdl_input.h"
#include "platform/host/desktop/sdl_view.h"
#include "platform/host/desktop/stats_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

// Three keys share one code, so the game handles "back" in one place. Delete is not among them
// although it is close to Backspace; like the letter a, it comes out as Other.
TEST(DesktopKeys, EscapeBackspaceAndPhoneBackAreAllTheBackKey) {
    struct Case {
        SDL_Keycode key;
        engine::KeyCode want;
    };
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

// The tighter side sets the scale. For 600 x 2000 that is the width: 600 / 768 = 0.78125, and 1136
// * 0.78125 = 887.5, of which the fraction is dropped to give 887.
TEST(FirstWindow, KeepsTheDesignAspectInsideTheScreen) {
    const engine::Size design(768, 1136);
    struct Case {
        engine::Size usable;
        engine::Size want;
    };
    const Case cases[] = {
        {{1920, 1000}, {676, 1000}}, // height-bound: 768 * 1000 / 1136 = 676.05
        {{600, 2000}, {600, 887}},   // width-bound
        {{768, 1136}, {768, 1136}},
        {{0, 0}, {768, 1136}}, // unknown screen: the design size
    };
    for (const Case& c : cases) {
        const engine::Size got = desktop::fitWindowSize(c.usable, design);
        EXPECT_EQ(got, c.want) << c.usable.width << "x" << c.usable.height;
        // The design width is allowed as well because an unknown screen of 0 x 0 yields the design
        // size, which is wider than 0.
        EXPECT_LE(got.width, std::max(c.usable.width, design.width));
    }
}

// The side panned to stays at 255 and the other falls in step with the pan: at 0.5 the left gets
// 255 * 0.5 = 127.5, rounded to 128. Values beyond 1 and -1 count as the edge, so 5 acts like 1.
// NaN, which a plain clamp can let through, counts as the centre.
TEST(StereoPan, CentreIsFullBothSidesAndTheEdgesSilenceTheFarSide) {
    struct Case {
        float pan;
        int left, right;
    };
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
    // Files left by an earlier run would raise the first number, so the folder starts out empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EXPECT_EQ(desktop::nextScreenshotPath(dir).filename(), "screenshot-000.png");
    std::ofstream(dir / "screenshot-000.png") << "x";
    std::ofstream(dir / "screenshot-001.png") << "x";
    // With 000 and 001 taken the next free number is 002. The names alone decide, as the files
    // hold just an "x" and no picture.
    EXPECT_EQ(desktop::nextScreenshotPath(dir).filename(), "screenshot-002.png");
    std::filesystem::remove_all(dir);
}

TEST(ScreenshotNames, AFrameOfTheWrongSizeIsNotWritten) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "isles-desktop-short-frame.png";
    // A file left from an earlier run would fail the check below even if nothing was written now.
    std::filesystem::remove(file);
    // A 4 x 4 frame has 16 pixels, so 10 bytes are too few even at one byte a pixel.
    EXPECT_FALSE(desktop::saveScreenshot(file.string(), 4, 4, std::vector<std::uint8_t>(10)));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(StatsOverlay, LineShowsTheThreeCounters) {
    engine::RenderStats s;
    s.drawCalls = 17;
    s.quads = 402;
    s.textureSwitches = 6;
    EXPECT_EQ(desktop::statsLine(s, 59.6), "draws 17  quads 402  textures 6  60 fps");
    // NaN has to be caught before it is turned into a whole number, as C++ leaves that conversion
    // undefined; it shows as 0. The ordinary rate is rounded, 59.6 to 60.
    EXPECT_EQ(desktop::statsLine(s, std::nan("")), "draws 17  quads 402  textures 6  0 fps");
}

} // namespace

// Windows of many shapes show the whole design and a click lands on the design point
// drawn under it: the map's settings button, a level button, the board's top row, the
// design's corners.
TEST(WindowShapes, TheWholeDesignShowsAndClicksLandWhereTheyAreDrawn) {
    // The director is shared by the whole process. It is reset here and again at the end, so
    // neither earlier tests nor later ones mix with this view and listener.
    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    auto* view = new engine::View();
    director->setOpenGLView(view);
    // Gives up the reference that came with new. The director keeps the view from here on, so the
    // plain pointer stays good until the reset at the end.
    view->release();
    engine::Vec2 landed;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&landed](engine::Touch* touch, engine::Event*) {
        landed = touch->getLocation();
        return false;
    };
    // A fixed priority needs no node, and this test makes none.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    desktop::InputTranslator input(nullptr); // window points are frame pixels here

    const engine::Size design(768, 1136);
    const engine::Size shapes[] = {{384, 568},  {900, 500}, {1280, 1000}, {1920, 1080},
                                   {500, 1400}, {640, 640}, {768, 1136}};
    const engine::Vec2 points[] = {{600, 1050}, {192, 756}, {384, 900}, {1, 1}, {767, 1135}};
    for (const engine::Size& shape : shapes) {
        SCOPED_TRACE(std::to_string(int(shape.width)) + "x" + std::to_string(int(shape.height)));
        view->setFrameSize(shape);
        // The fit comes from the frame and the design size together, so both are set for each
        // shape before the viewport is read.
        director->setDesignResolutionSize(design.width, design.height, desktop::kDesignPolicy);
        EXPECT_EQ(director->getVisibleSize(), design) << "part of the game is cut off";
        const engine::Rect drawn = director->getViewportInPixels();
        // One scale serves both axes. If width and height were stretched differently, the y checks
        // below would fail.
        const float scale = drawn.size.width / design.width;
        EXPECT_GE(drawn.minX(), -0.01f);
        EXPECT_GE(drawn.minY(), -0.01f);
        EXPECT_LE(drawn.maxX(), shape.width + 0.01f);
        EXPECT_LE(drawn.maxY(), shape.height + 0.01f);
        for (const engine::Vec2& p : points) {
            // Where p is drawn, in window pixels (y down).
            const float x = drawn.origin.x + p.x * scale;
            // The viewport counts y from the bottom and the window from the top. In the 384 x 568
            // window the scale is 0.5, so the point (600, 1050) is clicked at x = 300, y = 568 -
            // 525 = 43.
            const float y = shape.height - (drawn.origin.y + p.y * scale);
            SDL_Event click{};
            click.type = SDL_MOUSEBUTTONDOWN;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.x = int(std::lround(x));
            click.button.y = int(std::lround(y));
            input.handle(click);
            // Ends this touch, so that the next point starts a new one and sets `landed` again.
            click.type = SDL_MOUSEBUTTONUP;
            input.handle(click);
            // Rounding the click to whole pixels moves it by up to half a pixel. The tolerance is
            // one pixel in design units, so it grows as the window shrinks: 2 units at a scale of
            // 0.5.
            EXPECT_NEAR(landed.x, p.x, 1.0f / scale) << p.x << "," << p.y;
            EXPECT_NEAR(landed.y, p.y, 1.0f / scale) << p.x << "," << p.y;
        }
    }
    // The handler writes to the local `landed`, so the dispatcher holding it is dropped before the
    // function returns.
    engine::Director::reset();
    engine::AutoreleasePool::drain(); // the listener made here
}
