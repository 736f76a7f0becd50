// The desktop drawing surface: an SDL2 window with an OpenGL ES 2 context made with
// the application's colour, depth and stencil bits, vsync on, titled with the view
// name. Its frame size is the window's drawable size in pixels. Where the window keeps
// its picture between presents, only the part that changed is presented.
#pragma once

#include "platform/engine/application.h"
#include "platform/engine/director.h"
#include "platform/host/desktop/window_present.h"
#include "platform/host/desktop/window_state.h"

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

namespace desktop {

// How the design area meets a desktop window of any shape, windowed or fullscreen: the
// whole of it, scaled to fit and centred between black bars, so no button is cut off
// and a tap lands on what it is drawn over.
inline constexpr engine::ResolutionPolicy kDesignPolicy = engine::ResolutionPolicy::ShowAll;

// The largest window with the design's aspect that fits inside the usable screen area.
engine::Size fitWindowSize(const engine::Size& usable, const engine::Size& design);

class SdlView : public engine::View {
public:
    // Opens the window; nullptr (with a log line) when the window or the context cannot
    // be made. A zero size picks fitWindowSize of the screen. Returns one reference.
    static SdlView* create(const std::string& name, const engine::Size& windowSize,
                           const engine::GLContextAttrs& attrs);
    ~SdlView() override;

    SDL_Window* window() const { return window_; }
    Uint32 windowId() const { return SDL_GetWindowID(window_); }
    // Reads the drawable size into the frame size (after a resize).
    void refreshFrameSize();
    // Window points to drawable pixels (high-density screens differ).
    engine::Vec2 windowToFramePixels(const engine::Vec2& windowPoint) const;

    // Fullscreen on the desktop's own resolution, or back to the window (F11).
    void toggleFullscreen();
    bool isFullscreen() const;
    // Where the window stands and how big it is while not fullscreen; kept up to date
    // by noteWindowMoved (call it on move and resize events).
    void noteWindowMoved();
    WindowState placement() const;
    // Puts the window where a saved state says, when that still lies on a screen
    // (the size only when `keepSize` is false), and fullscreen if it was.
    void restorePlacement(const WindowState& saved, bool keepSize);
    // Call once a frame: checks where the window manager put a restored window, and asks
    // again (at most twice) when it missed the saved place. Never waits.
    void followPlacement();

    // Runs `beforeSwap` (overlay, screenshot), then puts the frame on screen: the part
    // `presentArea` says changed, or the whole frame when the window cannot keep its
    // picture (or no source is set).
    void present() override;
    void setBeforeSwap(std::function<void()> hook) { beforeSwap_ = std::move(hook); }
    void setPresentArea(std::function<engine::WindowArea()> source) {
        presentArea_ = std::move(source);
    }
    // Called when a present left the back buffer without its picture (after a resize).
    void setPictureLost(std::function<void()> hook) { pictureLost_ = std::move(hook); }
    // Whether the back buffer keeps its picture from one present to the next.
    bool keepsPicture() const { return presenter_.keepsPicture(); }
    PresentMode presentMode() const { return presenter_.mode(); }
    // Counts presented frames, so the loop can tell whether the director presented.
    unsigned long presentedFrames() const { return presented_; }

private:
    SdlView() = default;
    // Asks for the window's client area's corner at `wanted`; followPlacement asks
    // again when the window manager placed it elsewhere.
    void moveClientTo(WindowPoint wanted);
    struct Placing {
        WindowPoint wanted, asked;
        WindowPoint before, last; // where an ask found the window, where it was last seen
        Uint32 since = 0;         // SDL ticks of the restore
        Uint32 askedAt = 0, stillSince = 0;
        bool moved = false;
        int asks = 0;
    };
    std::optional<Placing> placing_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::function<void()> beforeSwap_;
    std::function<engine::WindowArea()> presentArea_;
    std::function<void()> pictureLost_;
    WindowPresenter presenter_;
    WindowState windowed_;
    unsigned long presented_ = 0;
};

} // namespace desktop
