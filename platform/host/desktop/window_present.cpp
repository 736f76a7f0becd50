/*
 * Chooses how a finished frame reaches the screen, then delivers each frame that way. Attaching
 * starts from plain swaps, then tries GLX and, failing that, EGL; a probe changes the mode only
 * after its last check has passed, so a failed one leaves plain swaps in force. Presenting follows
 * the chosen mode and remembers the frame size, because a resize needs a real swap even where
 * parts are normally copied. The window-system functions are looked up at run time in libraries
 * the process already holds.
 */
#include "platform/host/desktop/window_present.h"

#include "platform/base/log.h"

#include <dlfcn.h>

#include <cstring>

namespace desktop {

namespace {

// Values from the GLX and EGL headers, so no window-system header is needed here.
constexpr int kGlxScreen = 0x800C;
constexpr int kEglDraw = 0x3059;
constexpr int kEglSwapBehavior = 0x3093;
constexpr int kEglBufferPreserved = 0x3094;

// A library the process has already loaded (SDL loads the window-system GL library
// itself), or nullptr; nothing new is loaded.
void* loadedLibrary(const char* name) {
    // The handle is not closed, so the library stays loaded for as long as function pointers taken
    // from it are in use.
    return dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
}

// A missing name gives a null pointer, so callers check every result before the first call.
template <typename F> F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

// Matches whole words in a space-separated list, since a plain substring search would also accept
// a longer name. Looking for "GLX_A" in "GLX_AB GLX_A", the first hit fails the end test and the
// second one counts. A null list has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + n, name)) {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[n] == '\0' || p[n] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

} // namespace

PresentChoice parsePresentChoice(const char* value) {
    PresentChoice choice;
    // An unset variable arrives as null and counts the same as "auto".
    if (value == nullptr || *value == '\0' || std::strcmp(value, "auto") == 0) {
        return choice;
    }
    if (std::strcmp(value, "swap") == 0) {
        choice.forceSwap = true;
        return choice;
    }
    // The error leaves forceSwap false, so a value such as "copy" is reported and the window still
    // picks its mode.
    choice.error = std::string("SWEET_ISLES_PRESENT wants \"auto\" or \"swap\", not \"") + value +
                   "\"; the window picks";
    return choice;
}

const char* presentModeName(PresentMode mode) {
    switch (mode) {
    case PresentMode::Swap:
        return "whole frames swapped";
    case PresentMode::CopySubBuffer:
        return "changed part copied (GLX_MESA_copy_sub_buffer)";
    case PresentMode::PreservedSwap:
        return "swapped, back buffer preserved (EGL)";
    }
    return "?";
}

void WindowPresenter::attach(SDL_Window* window, bool forceSwap) {
    window_ = window;
    mode_ = PresentMode::Swap;
    // Taking the size now keeps the first present from looking like a resize.
    SDL_GL_GetDrawableSize(window, &width_, &height_);
    if (!forceSwap && !attachGlx()) {
        attachEgl();
    }
}

bool WindowPresenter::attachGlx() {
    // The context is SDL's only if GLX reports it as current: SDL may be on EGL.
    void* gl = loadedLibrary("libGL.so.1");
    if (gl == nullptr) {
        return false;
    }
    using GetContext = void* (*)();
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
    using GetProc = void* (*)(const unsigned char*);
    // The signatures above are written out by hand: display and context pass as plain pointers,
    // the drawable as an unsigned long.
    auto getContext = symbol<GetContext>(gl, "glXGetCurrentContext");
    auto getDisplay = symbol<GetDisplay>(gl, "glXGetCurrentDisplay");
    auto getDrawable = symbol<GetDrawable>(gl, "glXGetCurrentDrawable");
    auto queryContext = symbol<QueryContext>(gl, "glXQueryContext");
    auto queryExtensions = symbol<QueryExtensions>(gl, "glXQueryExtensionsString");
    auto getProc = symbol<GetProc>(gl, "glXGetProcAddressARB");
    if (getContext == nullptr || getDisplay == nullptr || getDrawable == nullptr ||
        queryContext == nullptr || queryExtensions == nullptr || getProc == nullptr) {
        return false;
    }
    void* context = getContext();
    if (context == nullptr || context != SDL_GL_GetCurrentContext()) {
        return false;
    }
    void* display = getDisplay();
    int screen = 0;
    // glXQueryContext returns zero for success, the reverse of the EGL query further down.
    if (display == nullptr || queryContext(display, context, kGlxScreen, &screen) != 0) {
        return false;
    }
    // The extension list has to be asked first, because glXGetProcAddressARB may return a non-null
    // pointer even for a function the driver does not support.
    if (!hasExtension(queryExtensions(display, screen), "GLX_MESA_copy_sub_buffer")) {
        return false;
    }
    copySubBuffer_ = reinterpret_cast<CopySubBuffer>(
        getProc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    if (copySubBuffer_ == nullptr) {
        return false;
    }
    glxDisplay_ = display;
    // Display and drawable are read once, here, and every later copy uses them. This is why the
    // window's context must be current during attach.
    glxDrawable_ = getDrawable();
    mode_ = PresentMode::CopySubBuffer;
    return true;
}

bool WindowPresenter::attachEgl() {
    void* egl = loadedLibrary("libEGL.so.1");
    if (egl == nullptr) {
        return false;
    }
    using GetContext = void* (*)();
    using GetDisplay = void* (*)();
    using GetSurface = void* (*)(int);
    using SurfaceAttrib = unsigned (*)(void*, void*, int, int);
    using QuerySurface = unsigned (*)(void*, void*, int, int*);
    auto getContext = symbol<GetContext>(egl, "eglGetCurrentContext");
    auto getDisplay = symbol<GetDisplay>(egl, "eglGetCurrentDisplay");
    auto getSurface = symbol<GetSurface>(egl, "eglGetCurrentSurface");
    auto surfaceAttrib = symbol<SurfaceAttrib>(egl, "eglSurfaceAttrib");
    auto querySurface = symbol<QuerySurface>(egl, "eglQuerySurface");
    if (getContext == nullptr || getDisplay == nullptr || getSurface == nullptr ||
        surfaceAttrib == nullptr || querySurface == nullptr) {
        return false;
    }
    void* context = getContext();
    if (context == nullptr || context != SDL_GL_GetCurrentContext()) {
        return false;
    }
    void* display = getDisplay();
    void* surface = getSurface(kEglDraw);
    if (display == nullptr || surface == nullptr) {
        return false;
    }
    // Refused (false) when the surface's config cannot preserve; the query confirms.
    surfaceAttrib(display, surface, kEglSwapBehavior, kEglBufferPreserved);
    int behaviour = 0;
    // The query alone decides, so the result of the request above is not looked at. Zero means the
    // query failed.
    if (querySurface(display, surface, kEglSwapBehavior, &behaviour) == 0 ||
        behaviour != kEglBufferPreserved) {
        return false;
    }
    mode_ = PresentMode::PreservedSwap;
    return true;
}

bool WindowPresenter::present(const engine::WindowArea& area, int frameWidth, int frameHeight) {
    const bool resized = frameWidth != width_ || frameHeight != height_;
    // The new size is stored before any return, so one resize is reported once and the next
    // present at that size copies again.
    width_ = frameWidth;
    height_ = frameHeight;
    // Both swap modes end here and ignore the area. True does not promise a kept picture in plain
    // Swap mode; keepsPicture answers that.
    if (mode_ != PresentMode::CopySubBuffer) {
        SDL_GL_SwapWindow(window_);
        return true;
    }
    if (resized) {
        SDL_GL_SwapWindow(window_);
        return false;
    }
    if (!area.any) {
        return true; // the screen already shows this frame
    }
    if (area.whole) {
        copySubBuffer_(glxDisplay_, glxDrawable_, 0, 0, frameWidth, frameHeight);
    } else {
        // Boxes are passed on unchanged, so they must be in pixels counted from the window's
        // lower-left corner, as GLX expects.
        for (const engine::PixelBox& box : area.boxes) {
            copySubBuffer_(glxDisplay_, glxDrawable_, box.x, box.y, box.width, box.height);
        }
    }
    return true;
}

} // namespace desktop
