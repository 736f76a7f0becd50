// What the level's operations say happened, one plain event at a time, in the order it
// happened: the scene animates them (sounds, pictures, flyers) and the bot counts them.
// An operation hands each event to its sink as it happens, so a view that shows it at
// once sees the board as the rules left it at that moment.
#pragma once

#include "game/level/board.h"
#include "game/level/hits.h"

#include <cstdint>
#include <vector>

namespace model {

enum class EventKind : std::uint8_t {
    Hit,            // `hit` says what one hit did to a cell or a stone beside it
    HitEnded,       // a hit that landed is over (the blockers are drawn again)
    Booked,         // one thing towards target kind `value`, collected at `at`
    Scored,         // a cleared piece scored; `value` is the score now
    StarLit,        // star `value` (1..3) is reached
    Fired,          // the special `special` at `at` goes off; `colour` is its colour
    SpecialMade,    // the piece at `at` is now special `special` of colour `colour`; `remade`:
                    // it was a special already (fired first) and gets a new picture
    SpecialGiven,   // a special made without a match (`value` the score now); `mode` 1: the
                    // move bonus spent a move on it; `remade`: the piece was a special
                    // already and keeps its kind
    BadgeAttached,  // a collect badge code went onto the piece at `at`
    ItemPlaced,     // a new level item `value` stands at `at` (the top row)
    NoRoomForItem,  // item `value` is asked for but the top row has no piece to take it
    ItemCollected,  // the level item `value` at `at` (the bottom row) is collected
    Dealt,          // a new piece of colour `colour` waits in the reservoir at `at`
    Detected,       // a detection pass ran on the still board (`value`: the cells of its runs)
    MatchesCleared, // clearing starts on what one detection pass found (`value` runs)
    Fell,           // a piece moved from `from` to `at` in a gravity pass
    GravityHeld,    // gravity waits `seconds` while an effect plays
    RaySent,        // a colour bomb's ray from `from` to the piece at `at`; it lands later
};

struct Event {
    EventKind kind = EventKind::Hit;
    Pos at;
    Pos from;
    int special = 0;
    int colour = 0;
    int value = 0;
    int mode = 0; // RaySent: what the ray does when it lands (see Level::rayLands)
    float seconds = 0.0f;
    bool remade = false;
    HitEvent hit;
};

// Where an operation's events go.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void on(const Event& event) = 0;
};

// Keeps every event (tests, the bot's look-ahead).
class EventLog : public EventSink {
public:
    void on(const Event& event) override { events.push_back(event); }
    std::vector<Event> events;
};

// Drops every event.
class NoEvents : public EventSink {
public:
    void on(const Event&) override {}
};

} // namespace model
