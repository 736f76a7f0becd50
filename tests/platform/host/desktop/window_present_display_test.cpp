// What reaches the screen is what was drawn, when the window presents only the part
// that changed: frames drawn by the OpenGL ES 2 renderer into a real window, put on
// screen by the window's presenter and read back from the X server. Needs an X display
// (the present-parts CI check runs these under xvfb-run); without one they are skipped.
#include "platform/base/log.h"
#include "platform/engine/application.h"
#include "platform/host/desktop/sdl_view.h"
#include "platform/render/gles2/gles2_renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h> // brings in Xlib, whose macros must come after gtest
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 64;

struct Square {
    float x, y, side;
    engine::Color4B colour;
};

constexpr engine::Color4B kGround{40, 80, 120, 255};
constexpr engine::Color4B kRed{220, 30, 30, 255};
constexpr engine::Color4B kBlue{20, 20, 230, 255};

engine::Quad quadOf(const Square& s) {
    engine::Quad q;
    q.bl = {engine::Vec2(s.x, s.y), 0, 0, s.colour};
    q.br = {engine::Vec2(s.x + s.side, s.y), 1, 0, s.colour};
    q.tl = {engine::Vec2(s.x, s.y + s.side), 0, 1, s.colour};
    q.tr = {engine::Vec2(s.x + s.side, s.y + s.side), 1, 1, s.colour};
    return q;
}

// One frame: the ground, then the squares (design points = pixels, y up).
void draw(engine::Renderer& renderer, const std::vector<Square>& squares, bool ground = true,
          int side = kSide) {
    const engine::Rect all(0, 0, float(side), float(side));
    renderer.beginFrame(engine::Size(float(side), float(side)), all, all);
    if (ground) {
        renderer.drawQuad(quadOf({0, 0, float(side), kGround}), nullptr,
                          engine::BlendFunc::normal());
    }
    for (const Square& s : squares) {
        renderer.drawQuad(quadOf(s), nullptr, engine::BlendFunc::normal());
    }
    renderer.endFrame();
}

struct ReleaseView {
    void operator()(desktop::SdlView* v) const { v->release(); }
};

class WindowPresent : public ::testing::TestWithParam<bool> {
protected:
    // SDL's video starts once for all of them: started again at once it may not find
    // the X server and quietly draw offscreen instead.
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // scripts/ci-checks/present-parts.sh reads the view's "frames presented" line.
        engine::setDebugToStderr(true);
        videoUp_ = std::getenv("DISPLAY") != nullptr && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (videoUp_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        videoUp_ = false;
        engine::setDebugToStderr(false);
    }

    void SetUp() override {
        if (!videoUp_) {
            GTEST_SKIP() << "no X display";
        }
        if (GetParam()) {
            setenv("SWEET_ISLES_PRESENT", "swap", 1);
        } else {
            unsetenv("SWEET_ISLES_PRESENT");
        }
        view_.reset(desktop::SdlView::create("present test", engine::Size(kSide, kSide),
                                             engine::GLContextAttrs{}));
        unsetenv("SWEET_ISLES_PRESENT");
        ASSERT_NE(view_, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(view_->window(), &info))
            << SDL_GetError() << " (video driver " << SDL_GetCurrentVideoDriver() << ")";
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        display_ = info.info.x11.display;
        xwindow_ = info.info.x11.window;
        renderer_ = std::make_unique<engine::Gles2Renderer>();
        ASSERT_TRUE(renderer_->isReady());
        renderer_->setWindowKeepsPicture(view_->keepsPicture());
        view_->setPresentArea([this] {
            area_ = renderer_->takePresentArea();
            return area_;
        });
        view_->setPictureLost([this] { renderer_->invalidateWindow(); });
    }
    void TearDown() override {
        renderer_.reset();
        view_.reset();
    }

    // Presents what was drawn and returns it; afterwards the screen must show it.
    std::vector<std::uint32_t> presentDrawn(int side = kSide) {
        std::vector<std::uint32_t> drawn;
        const std::vector<std::uint8_t> rgba = renderer_->readPixels(side, side);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            drawn.push_back(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 |
                            rgba[i + 2]);
        }
        view_->present();
        return drawn;
    }
    std::vector<std::uint32_t> screen(int side = kSide) {
        glFinish();
        XSync(display_, False);
        XImage* image =
            XGetImage(display_, xwindow_, 0, 0, unsigned(side), unsigned(side), AllPlanes, ZPixmap);
        std::vector<std::uint32_t> shown;
        if (image == nullptr) {
            return shown;
        }
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                shown.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xffffffu);
            }
        }
        XDestroyImage(image);
        return shown;
    }
    // (x, y) in pixels from the top left of the screen's copy.
    static std::uint32_t at(const std::vector<std::uint32_t>& p, int x, int y, int side = kSide) {
        return p.at(std::size_t(y) * std::size_t(side) + std::size_t(x));
    }
    static std::uint32_t rgb(engine::Color4B c) {
        return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    }

    static inline bool videoUp_ = false;
    std::unique_ptr<desktop::SdlView, ReleaseView> view_;
    std::unique_ptr<engine::Gles2Renderer> renderer_;
    engine::WindowArea area_; // what the view last asked to present (kept pictures only)
    Display* display_ = nullptr;
    ::Window xwindow_ = 0;
};

TEST_P(WindowPresent, AMovedPieceLeavesNothingBehindOnScreen) {
    const bool kept = view_->keepsPicture();
    draw(*renderer_, {{8, 8, 10, kRed}});
    auto drawn = presentDrawn();
    EXPECT_TRUE(area_.whole || !kept);
    EXPECT_EQ(screen(), drawn);

    // Only the square moves: a window that keeps its picture presents just that part.
    draw(*renderer_, {{40, 40, 10, kRed}});
    drawn = presentDrawn();
    if (kept) {
        EXPECT_TRUE(area_.any);
        EXPECT_FALSE(area_.whole);
    }
    const auto shown = screen();
    EXPECT_EQ(shown, drawn);
    EXPECT_EQ(at(shown, 12, kSide - 12), rgb(kGround)) << "the square's old place";
    EXPECT_EQ(at(shown, 44, kSide - 44), rgb(kRed)) << "the square's new place";

    // Nothing changed: nothing to present, and the screen still shows the frame.
    draw(*renderer_, {{40, 40, 10, kRed}});
    drawn = presentDrawn();
    if (kept) {
        EXPECT_FALSE(area_.any);
    }
    EXPECT_EQ(screen(), drawn);
}

TEST_P(WindowPresent, TwoFarCornersMovingArePresentedApartAndLeaveNothingBehind) {
    const bool kept = view_->keepsPicture();
    const Square still{28, 28, 8, kBlue};
    draw(*renderer_, {{2, 2, 6, kRed}, still, {54, 54, 6, kRed}});
    presentDrawn();
    draw(*renderer_, {{4, 3, 6, kRed}, still, {52, 55, 6, kRed}});
    const auto drawn = presentDrawn();
    if (kept) {
        ASSERT_FALSE(area_.whole);
        EXPECT_EQ(area_.boxes.size(), 2u) << "two small parts, not the square between them";
    }
    const auto shown = screen();
    EXPECT_EQ(shown, drawn);
    EXPECT_EQ(at(shown, 2, kSide - 3), rgb(kGround)) << "the first square's old place";
    EXPECT_EQ(at(shown, 55, kSide - 60), rgb(kRed)) << "the second square's new place";
    EXPECT_EQ(at(shown, 32, kSide - 32), rgb(kBlue)) << "the square that stood still";
}

TEST_P(WindowPresent, AnOverlayIsGoneFromTheScreenOnceItIsNoLongerDrawn) {
    draw(*renderer_, {{8, 8, 10, kRed}});
    presentDrawn();
    draw(*renderer_, {{8, 8, 10, kRed}});
    renderer_->setClearOnBegin(false);
    draw(*renderer_, {{30, 30, 20, kBlue}}, false);
    renderer_->setClearOnBegin(true);
    auto drawn = presentDrawn();
    auto shown = screen();
    EXPECT_EQ(shown, drawn);
    EXPECT_EQ(at(shown, 40, kSide - 40), rgb(kBlue));

    // The game's frame is unchanged, but the overlay's pixels must be painted over.
    draw(*renderer_, {{8, 8, 10, kRed}});
    drawn = presentDrawn();
    shown = screen();
    EXPECT_EQ(shown, drawn);
    EXPECT_EQ(at(shown, 40, kSide - 40), rgb(kGround));
}

TEST_P(WindowPresent, AWindowThatLostItsPictureIsPresentedWhole) {
    draw(*renderer_, {{8, 8, 10, kRed}});
    presentDrawn();
    // As when the window is uncovered: the frame is the same, the screen's copy is not.
    renderer_->invalidateWindow();
    draw(*renderer_, {{8, 8, 10, kRed}});
    const auto drawn = presentDrawn();
    EXPECT_TRUE(area_.whole || !view_->keepsPicture());
    EXPECT_EQ(screen(), drawn);
}

TEST_P(WindowPresent, AResizedWindowShowsAllOfItsNewFrame) {
    draw(*renderer_, {{8, 8, 10, kRed}});
    presentDrawn();
    draw(*renderer_, {{8, 8, 10, kRed}});
    presentDrawn();

    constexpr int kBigger = 96;
    SDL_SetWindowSize(view_->window(), kBigger, kBigger);
    XSync(display_, False);
    view_->refreshFrameSize();
    renderer_->invalidateWindow(); // as the size-change event does
    ASSERT_EQ(view_->getFrameSize().width, float(kBigger));
    // The frame the new size arrives in, then the same picture again: the second one
    // must reach every pixel of the larger window.
    draw(*renderer_, {{70, 70, 10, kRed}}, true, kBigger);
    presentDrawn(kBigger);
    draw(*renderer_, {{70, 70, 10, kRed}}, true, kBigger);
    const auto drawn = presentDrawn(kBigger);
    const auto shown = screen(kBigger);
    EXPECT_EQ(shown, drawn);
    EXPECT_EQ(at(shown, 75, kBigger - 75, kBigger), rgb(kRed));
    EXPECT_EQ(at(shown, 2, 2, kBigger), rgb(kGround));
}

INSTANTIATE_TEST_SUITE_P(PresentModes, WindowPresent, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? std::string("WholeSwaps")
                                            : std::string("WindowsChoice");
                         });

} // namespace
