// Writes what a player does as a scenario script: the seed and the level the play
// starts with, then every touch, drag, release and back key with the frames between
// them, so isles-sim and the desktop game's --script replay the play frame for frame.
// Touches are screen points ("press X Y"); in a window that crops the design they are
// board cells ("touch R C") where they land on the board.
#pragma once

#include "platform/base/types.h"
#include "platform/engine/events.h"

#include <cstdint>
#include <iosfwd>

namespace sim {

class PlayRecorder {
public:
    explicit PlayRecorder(std::ostream& out);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // The script's first lines. Call before the level starts (the seed is the
    // caller's to apply); nothing is written down until start().
    void writeHeader(std::uint32_t seed, int level);
    // From now on every touch and key handed to the director's dispatcher is written
    // down, timed by the director's frame count.
    void start();
    // The frames since the last input, a final "dump", and the dispatcher let go.
    void finish();

    // What the dispatcher hands over (public for the observer and the tests).
    void onTouch(engine::EventTouch::Code code, const engine::Vec2& at);
    void onKey(engine::KeyCode key, bool pressed);

private:
    void catchUpFrames();
    void writeDrag(const engine::Vec2& at);

    std::ostream& out_;
    bool recording_ = false;
    std::uint64_t lastFrame_ = 0;
    bool touching_ = false;
    engine::Vec2 down_; // where the finger went down
    engine::Vec2 last_; // where the replay's finger is now
};

} // namespace sim
