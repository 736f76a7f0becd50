#include "platform/host/desktop/sdl_view.h"

#include "platform/base/log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace desktop {

// The aspects are compared by cross-multiplying. Usable 1920x1000 with design 768x1136 gives
// 2181120 > 768000, so the height binds and the width is floor(768 * 1000 / 1136) = 676. A side
// that is zero or negative in either size returns the design size unchanged.
engine::Size fitWindowSize(const engine::Size& usable, const engine::Size& design) {
    if (design.width <= 0 || design.height <= 0 || usable.width <= 0 || usable.height <= 0) {
        return design;
    }
    // The bound side takes the whole usable length; the other follows the aspect.
    if (usable.width * design.height > usable.height * design.width) {
        return {std::max(1.0f, std::floor(design.width * usable.height / design.height)),
                usable.height};
    }
    return {usable.width, std::max(1.0f, std::floor(design.height * usable.width / design.width))};
}

SdlView* SdlView::create(const std::string& name, const engine::Size& windowSize,
                         const engine::GLContextAttrs& attrs) {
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

    engine::Size size = windowSize;
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect usable{0, 0, 768, 1136};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            usable = {0, 0, 768, 1136};
        }
        // Leave room for the title bar and the panels around the usable area.
        size = fitWindowSize(engine::Size(float(usable.w), float(usable.h) * 0.92f),
                             engine::Director::getInstance()->getDesignResolutionSize());
    }

    auto* view = new SdlView();
    view->setViewName(name);
    view->window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     int(size.width), int(size.height),
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                                         SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (view->window_ == nullptr) {
        engine::log(std::string("desktop: cannot open the window: ") + SDL_GetError());
        view->release();
        return nullptr;
    }
    view->context_ = SDL_GL_CreateContext(view->window_);
    if (view->context_ == nullptr) {
        engine::log(std::string("desktop: cannot make an OpenGL ES 2 context: ") + SDL_GetError());
        view->release();
        return nullptr;
    }
    SDL_GL_MakeCurrent(view->window_, view->context_);
    if (SDL_GL_SetSwapInterval(1) != 0) {
        engine::logDebug("desktop: vsync is not available; frames are paced by the clock");
    }
    const PresentChoice choice = parsePresentChoice(std::getenv("SWEET_ISLES_PRESENT"));
    if (!choice.error.empty()) {
        engine::log("desktop: " + choice.error);
    }
    view->presenter_.attach(view->window_, choice.forceSwap);
    engine::logDebug(std::string("desktop: frames presented: ") +
                     presentModeName(view->presenter_.mode()));
    view->refreshFrameSize();
    view->noteWindowMoved();
    return view;
}

bool SdlView::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test also holds for the mode
    // toggleFullscreen sets.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlView::toggleFullscreen() {
    const bool full = !isFullscreen();
    if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::log(std::string("desktop: cannot switch fullscreen: ") + SDL_GetError());
    }
    refreshFrameSize();
}

void SdlView::noteWindowMoved() {
    if (isFullscreen()) {
        return; // the windowed place stays what it was before
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

WindowState SdlView::placement() const {
    WindowState state = windowed_;
    if (placing_) { // quit before the window manager placed us: the place stays the saved one
        state.x = placing_->wanted.x;
        state.y = placing_->wanted.y;
    }
    state.fullscreen = isFullscreen();
    return state;
}

void SdlView::restorePlacement(const WindowState& saved, bool keepSize) {
    std::vector<ScreenRect> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) {
            screens.push_back({r.x, r.y, r.w, r.h});
        }
    }
    WindowState state = saved;
    if (keepSize) {
        SDL_GetWindowSize(window_, &state.width, &state.height);
    }
    const bool onScreen = fitsScreens(state, screens);
    SDL_SetWindowSize(window_, state.width, state.height);
    if (onScreen) {
        moveClientTo({state.x, state.y});
    } else {
        engine::log("desktop: the saved window place is off every screen; the window is centred");
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    noteWindowMoved();
    if (state.fullscreen) {
        toggleFullscreen();
    }
    refreshFrameSize();
}

namespace {

constexpr Uint32 kExtentsMs = 500; // how long the window manager gets to tell its frame size
constexpr Uint32 kSettleMs = 500;  // ... and to act on a move
constexpr Uint32 kStillMs = 100;   // a moved window that stays put this long has settled
constexpr int kAsks = 2;

} // namespace

void SdlView::moveClientTo(WindowPoint wanted) {
    placing_ = Placing{};
    placing_->wanted = wanted;
    placing_->asked = wanted;
    placing_->since = SDL_GetTicks();
}

void SdlView::followPlacement() {
    // The saved place is the client's (SDL reports the client's corner). SDL takes the
    // frame off a move only once the window manager has told it the frame's size; a move
    // before that puts the frame, not the window, at the asked point, and the window
    // creeps by its border and title launch after launch. So the first ask waits (a
    // little) for the frame's size, and a miss is taken off a second ask. Frames go on
    // meanwhile: the window may hop once as it opens, the game never waits.
    if (!placing_) {
        return;
    }
    Placing& p = *placing_;
    const Uint32 now = SDL_GetTicks();
    WindowPoint at;
    SDL_GetWindowPosition(window_, &at.x, &at.y);
    if (p.asks == 0) {
        int top = 0, left = 0, bottom = 0, right = 0;
        const bool framed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                            (top | left | bottom | right) != 0;
        if (!framed && now - p.since < kExtentsMs) {
            return;
        }
    } else {
        // After an ask: wait until the window has moved and stayed put, or for long enough.
        p.moved = p.moved || !(at == p.before);
        if (!(at == p.last)) {
            p.last = at;
            p.stillSince = now;
        }
        const bool settled = p.moved && now - p.stillSince >= kStillMs;
        if (!settled && now - p.askedAt < kSettleMs) {
            return;
        }
        if (at == p.wanted || p.asks >= kAsks) {
            if (!(at == p.wanted)) {
                engine::logDebug(
                    "desktop: the window manager keeps the window off its saved place");
            }
            // The move events of the hops may come in any order: keep where it ended.
            placing_.reset();
            noteWindowMoved();
            return;
        }
        p.asked = nextWindowAsk(p.wanted, p.asked, at);
    }
    ++p.asks;
    p.before = at;
    p.last = at;
    p.moved = false;
    p.askedAt = now;
    p.stillSince = now;
    SDL_SetWindowPosition(window_, p.asked.x, p.asked.y);
}

SdlView::~SdlView() {
    // The context goes first, while the window it was made for still exists.
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

void SdlView::refreshFrameSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A zero drawable size becomes 1, so code dividing by the frame size never gets zero from
    // here.
    setFrameSize(engine::Size(float(std::max(1, w)), float(std::max(1, h))));
}

engine::Vec2 SdlView::windowToFramePixels(const engine::Vec2& windowPoint) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const engine::Size frame = getFrameSize();
    // A window 800 points wide with a 1600 pixel frame gives a scale of 2, so x = 100 becomes 200.
    // A window side of zero falls back to a scale of 1.
    const float sx = ww > 0 ? frame.width / float(ww) : 1.0f;
    const float sy = wh > 0 ? frame.height / float(wh) : 1.0f;
    return {windowPoint.x * sx, windowPoint.y * sy};
}

void SdlView::present() {
    // The hook draws into the back buffer, so it has to run before the presenter shows that
    // buffer.
    if (beforeSwap_) {
        beforeSwap_();
    }
    engine::WindowArea area;
    // The whole frame is the default; the source is asked only when the back buffer still holds
    // the last picture, as a partial area means nothing otherwise.
    area.any = area.whole = true;
    if (presentArea_ && presenter_.keepsPicture()) {
        area = presentArea_();
    }
    const engine::Size frame = getFrameSize();
    if (!presenter_.present(area, int(frame.width), int(frame.height)) && pictureLost_) {
        pictureLost_();
    }
    ++presented_;
}

} // namespace desktop
