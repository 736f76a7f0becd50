/*
 * Turns SDL mouse, finger and key events into the engine's touch and key events. One touch exists
 * at a time: whichever of the left mouse button or a finger goes down first owns it, and the other
 * is ignored until it ends. begin, move, end and cancel keep that state and dispatch the shared
 * touch object, while handle decides which events reach them. Positions pass from window
 * coordinates through frame pixels to design coordinates.
 */
#include "platform/host/desktop/sdl_input.h"

#include "platform/engine/director.h"

#include <utility>

namespace desktop {

// Several keys fold into one code, so the game cannot tell Escape from Backspace. Keys not listed
// become Other and are still dispatched.
engine::KeyCode keyCodeFor(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return engine::KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::KeyCode::Enter;
    case SDLK_SPACE:
        return engine::KeyCode::Space;
    case SDLK_F3:
        return engine::KeyCode::F3;
    case SDLK_F12:
        return engine::KeyCode::F12;
    case SDLK_LEFT:
        return engine::KeyCode::Left;
    case SDLK_RIGHT:
        return engine::KeyCode::Right;
    case SDLK_UP:
        return engine::KeyCode::Up;
    case SDLK_DOWN:
        return engine::KeyCode::Down;
    default:
        return engine::KeyCode::Other;
    }
}

InputTranslator::InputTranslator(ToFramePixels toFramePixels)
    : toFramePixels_(std::move(toFramePixels)) {}

engine::Vec2 InputTranslator::toDesign(const engine::Vec2& window) const {
    // With no conversion function, window coordinates are taken as frame pixels unchanged.
    const engine::Vec2 pixel = toFramePixels_ ? toFramePixels_(window) : window;
    return engine::Director::getInstance()->convertFramePixelToDesign(pixel);
}

void InputTranslator::begin(const engine::Vec2& window) {
    if (touching_) {
        return;
    }
    // The flag changes before the dispatch here and in end and cancel, so a listener that calls
    // back into the translator meets the new state.
    touching_ = true;
    touch_.startAt(nextId_++, toDesign(window));
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(
        engine::EventTouch::Code::Began, &touch_);
}

void InputTranslator::move(const engine::Vec2& window) {
    if (!touching_) {
        return;
    }
    // Keeping the id marks this as the same touch; only begin hands out a new one.
    touch_.setTouchInfo(touch_.getId(), toDesign(window));
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(
        engine::EventTouch::Code::Moved, &touch_);
}

void InputTranslator::end(const engine::Vec2& window) {
    if (!touching_) {
        return;
    }
    touching_ = false;
    touch_.setTouchInfo(touch_.getId(), toDesign(window));
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(
        engine::EventTouch::Code::Ended, &touch_);
}

// Ends the touch at its last known position. Clearing fingerLeads_ gives the mouse its turn again
// and makes later events of the old finger count for nothing.
void InputTranslator::cancel() {
    if (!touching_) {
        return;
    }
    touching_ = false;
    fingerLeads_ = false;
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(
        engine::EventTouch::Code::Cancelled, &touch_);
}

// True means the event belongs to this class, even when it was ignored; false leaves it to the
// caller.
bool InputTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a finger as a mouse with this id; passing those on would handle the
        // same tap twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || fingerLeads_ ||
            event.button.button != SDL_BUTTON_LEFT) {
            return true;
        }
        begin({float(event.button.x), float(event.button.y)});
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || fingerLeads_) {
            return true;
        }
        move({float(event.motion.x), float(event.motion.y)});
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || fingerLeads_ ||
            event.button.button != SDL_BUTTON_LEFT) {
            return true;
        }
        end({float(event.button.x), float(event.button.y)});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        SDL_Window* window = SDL_GetWindowFromID(f.windowID);
        // If the event's window cannot be found, the one under the mouse is used. With neither,
        // the size stays 0 and the position becomes (0, 0).
        if (window == nullptr) {
            window = SDL_GetMouseFocus();
        }
        int ww = 0, wh = 0;
        if (window != nullptr) {
            SDL_GetWindowSize(window, &ww, &wh);
        }
        // Finger positions are normalised to the window.
        const engine::Vec2 at{f.x * float(ww), f.y * float(wh)};
        if (event.type == SDL_FINGERDOWN) {
            // A second finger, or a finger while the mouse button is held, starts nothing, and its
            // later events fail the id test below.
            if (!touching_) {
                fingerLeads_ = true;
                finger_ = f.fingerId;
                begin(at);
            }
        } else if (fingerLeads_ && f.fingerId == finger_) {
            if (event.type == SDL_FINGERMOTION) {
                move(at);
            } else {
                end(at);
                fingerLeads_ = false;
            }
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key sends repeated downs; only the first press and the release are passed on.
        if (event.key.repeat != 0) {
            return true;
        }
        engine::Director::getInstance()->getEventDispatcher()->dispatchKey(
            keyCodeFor(event.key.keysym.sym), event.type == SDL_KEYDOWN);
        return true;
    }
    default:
        return false;
    }
}

} // namespace desktop
