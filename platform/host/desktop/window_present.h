// Presents the desktop window's frame. Where the window's back buffer keeps its
// picture from one present to the next (Mesa's GLX_MESA_copy_sub_buffer, or an EGL
// surface with preserved swaps), only the part that changed needs to reach the screen.
#pragma once

#include "platform/render/gles2/window_picture.h"

#include <SDL.h>

#include <string>

namespace desktop {

enum class PresentMode {
    Swap,          // buffers are swapped; the back buffer is undefined after it
    CopySubBuffer, // the changed box is copied to the front; the back buffer stays
    PreservedSwap, // buffers are swapped and the back buffer keeps its picture
};

// What the environment variable SWEET_ISLES_PRESENT asks for: "" or "auto" lets the
// window pick; "swap" always swaps whole frames. Anything else is an error message.
struct PresentChoice {
    bool forceSwap = false;
    std::string error;
};
PresentChoice parsePresentChoice(const char* value);

class WindowPresenter {
public:
    // Needs the window's GL context current. Picks the cheapest mode the window system
    // offers; `forceSwap` keeps to plain swaps.
    void attach(SDL_Window* window, bool forceSwap);
    PresentMode mode() const { return mode_; }
    bool keepsPicture() const { return mode_ != PresentMode::Swap; }
    // Puts `area` of the back buffer on screen (all of it for a swap). Returns false
    // when the back buffer's picture is gone afterwards and the next frame must be
    // copied into it whole: the window was resized, and only a swap makes the window
    // system give the back buffer its new size.
    bool present(const engine::WindowArea& area, int frameWidth, int frameHeight);

private:
    bool attachGlx();
    bool attachEgl();
    SDL_Window* window_ = nullptr;
    PresentMode mode_ = PresentMode::Swap;
    int width_ = 0, height_ = 0; // the frame size last presented
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
    CopySubBuffer copySubBuffer_ = nullptr;
    void* glxDisplay_ = nullptr;
    unsigned long glxDrawable_ = 0;
};

const char* presentModeName(PresentMode mode);

} // namespace desktop
