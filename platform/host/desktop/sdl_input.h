// Desktop input: the mouse and the first finger on a touch screen become one-at-a-time
// touches in design coordinates, and Escape, Backspace and the phone back key become
// the engine's back key; everything goes through the director's event dispatcher.
#pragma once

#include "platform/engine/events.h"

#include <SDL.h>

#include <functional>

namespace desktop {

engine::KeyCode keyCodeFor(SDL_Keycode key);

// Turns SDL events into touches and keys. `toFramePixels` maps window points to frame
// pixels (y down); the director maps those to design coordinates.
class InputTranslator {
public:
    using ToFramePixels = std::function<engine::Vec2(const engine::Vec2& windowPoint)>;
    explicit InputTranslator(ToFramePixels toFramePixels);

    // true when the event was input (consumed here).
    bool handle(const SDL_Event& event);
    bool isTouching() const { return touching_; }
    // Ends a touch in flight (the window lost focus).
    void cancel();

private:
    void begin(const engine::Vec2& window);
    void move(const engine::Vec2& window);
    void end(const engine::Vec2& window);
    engine::Vec2 toDesign(const engine::Vec2& window) const;

    ToFramePixels toFramePixels_;
    engine::Touch touch_;
    bool touching_ = false;
    int nextId_ = 0;
    // While a finger leads, the mouse events SDL makes from it are ignored and the
    // other fingers are not delivered (one touch at a time).
    bool fingerLeads_ = false;
    SDL_FingerID finger_ = 0;
};

} // namespace desktop
