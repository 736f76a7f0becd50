// The web page's drawing surface: the page's canvas as an SDL window with a WebGL 1
// (OpenGL ES 2) context. The canvas fills the viewport; its frame size is its CSS size
// times the device pixel ratio, so the game is drawn at the screen's own resolution.
#pragma once

#include "platform/engine/application.h"
#include "platform/engine/director.h"

#include <SDL.h>

#include <string>

namespace web {

class WebView : public engine::View {
public:
    // Makes the context on the canvas; nullptr (with a log line) when the browser gives
    // no WebGL. Returns one reference.
    static WebView* create(const std::string& name, const engine::GLContextAttrs& attrs);
    ~WebView() override;

    // Follows the canvas's CSS size and the device pixel ratio (after a resize or a
    // rotation); true when the frame size changed.
    bool refreshFrameSize();
    // Canvas CSS points to frame pixels.
    engine::Vec2 windowToFramePixels(const engine::Vec2& point) const;
    // The browser shows the frame when the animation-frame callback returns: nothing to
    // swap, only counted.
    void present() override { ++presented_; }
    unsigned long presentedFrames() const { return presented_; }

private:
    WebView() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    double cssWidth_ = 0, cssHeight_ = 0;
    unsigned long presented_ = 0;
};

} // namespace web
