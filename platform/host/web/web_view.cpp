/*
 * Binds an SDL window and its OpenGL ES 2 context to the page's canvas and keeps the canvas's
 * pixel buffer in step with its CSS size. create() sets the context attributes, opens the window,
 * makes the context and ends with a first refreshFrameSize(). The CSS size stored there is also
 * the divisor in windowToFramePixels(), so points convert correctly only after a refresh has
 * followed the latest resize.
 */
#include "platform/host/web/web_view.h"

#include "platform/base/log.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace web {

namespace {
constexpr const char* kCanvas = "#canvas";
}

WebView* WebView::create(const std::string& name, const engine::GLContextAttrs& attrs) {
    // SDL reads these attributes when it makes the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    auto* view = new WebView();
    view->setViewName(name);
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    // At least 1, so that a canvas without a layout never gives a window of size zero.
    view->cssWidth_ = std::max(1.0, w);
    view->cssHeight_ = std::max(1.0, h);
    // Resizable: SDL follows the canvas's CSS size when the browser window changes.
    view->window_ = SDL_CreateWindow(
        name.c_str(), 0, 0, int(view->cssWidth_), int(view->cssHeight_),
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (view->window_ == nullptr) {
        engine::log(std::string("web: no canvas to draw on: ") + SDL_GetError());
        // The destructor frees whatever was made so far, here nothing and below the window.
        view->release();
        return nullptr;
    }
    view->context_ = SDL_GL_CreateContext(view->window_);
    if (view->context_ == nullptr) {
        engine::log(std::string("web: this browser gives no WebGL: ") + SDL_GetError());
        view->release();
        return nullptr;
    }
    SDL_GL_MakeCurrent(view->window_, view->context_);
    view->refreshFrameSize();
    return view;
}

WebView::~WebView() {
    // The context goes before the window it was made for.
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

bool WebView::refreshFrameSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    cssWidth_ = std::max(1.0, w);
    cssHeight_ = std::max(1.0, h);
    // A page zoomed out below 1 still gets one pixel per CSS point. With 400 by 300 points, a
    // ratio of 2.5 gives a frame of 1000 by 750.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int pw = std::max(1, int(std::lround(cssWidth_ * ratio)));
    const int ph = std::max(1, int(std::lround(cssHeight_ * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    // Setting a canvas's size clears it even when the size is the same, so an unchanged one is
    // left alone.
    if (cw != pw || ch != ph) {
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
    }
    const engine::Size frame{float(pw), float(ph)};
    const engine::Size before = getFrameSize();
    setFrameSize(frame);
    // Compared with the view's last frame size, not the canvas's, so a change is reported even if
    // the canvas already had the new size.
    return before.width != frame.width || before.height != frame.height;
}

engine::Vec2 WebView::windowToFramePixels(const engine::Vec2& point) const {
    const engine::Size frame = getFrameSize();
    // At 400 CSS points and 1000 frame pixels across, x = 100 becomes 250.
    return {point.x * float(frame.width / cssWidth_), point.y * float(frame.height / cssHeight_)};
}

} // namespace web
