// The board's touch handler: one listener on the pieces' layer that finds the piece a
// finger went down on (the topmost piece picture under it, as drawn), keeps the selected
// cell and the gesture's one-swap lock, and draws a touched piece brightened until its
// finger moves or lifts. A click (a touch lifted without a swipe) picks a piece, which
// stays brightened, and a click on a neighbour swaps the two. The keyboard's cursor
// (arrow keys) marks a cell by tinting its piece; Enter or Space clicks there.
#pragma once

#include "game/level/board.h"
#include "platform/base/ref.h"
#include "platform/engine/events.h"

#include <memory>
#include <optional>
#include <vector>

class MySprite;

namespace engine {
class Node;
}

class BoardTouch {
public:
    BoardTouch() = default;
    ~BoardTouch();
    BoardTouch(const BoardTouch&) = delete;
    BoardTouch& operator=(const BoardTouch&) = delete;

    // Listens on `layer`, the parent of the piece pictures: asked where the pieces are
    // drawn, so above the gameplay root's swipe, and never swallowing.
    void listenOn(engine::Node* layer);

    // The cell of the piece a touch began on while nothing was selected.
    const std::optional<model::Pos>& selected() const { return selected_; }

    // The selection goes with its piece: the piece at `from` now stands on `to`; the
    // pieces of `a` and `b` traded cells; the piece at `at` left the board.
    void pieceMoved(model::Pos from, model::Pos to);
    void piecesExchanged(model::Pos a, model::Pos b);
    void pieceGone(model::Pos at);

    // A click ended on the board: picks the piece it began on, or, with a piece picked,
    // returns the cell to swap it with when the click was on a neighbour (and makes the
    // picked piece the selection). Any other click lets the picked piece go.
    std::optional<model::Pos> click();
    const std::optional<model::Pos>& picked() const { return picked_; }
    void unpick();

    // The keyboard's cursor: shown on the board's middle at the first arrow key, then
    // moved one cell that way, within the eight visible rows and columns.
    void moveCursor(int rowDelta, int columnDelta);
    const std::optional<model::Pos>& cursor() const { return cursor_; }
    // A click on the cursor's cell begins (the piece there becomes the selection).
    void selectAtCursor();

    // One swap per gesture: once asked for, no other until the gesture ends.
    bool swapLocked() const { return swapLocked_; }
    void lockSwap() { swapLocked_ = true; }
    // The end of a gesture: the selection is let go and the lock opens.
    void endGesture();

private:
    bool onBegan(const engine::Touch& touch);
    void onMovedOrLifted(const engine::Touch& touch, bool lifted);

    // A piece the touch began on. The piece's moves and lifts of that touch draw it
    // normally again; the handle tells whether the picture still exists.
    struct Claim {
        int touchId = 0;
        MySprite* piece = nullptr;
        std::weak_ptr<const bool> alive;
    };

    engine::Node* layer_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    std::optional<model::Pos> selected_;
    std::optional<model::Pos> picked_;
    std::optional<model::Pos> cursor_;
    // The piece drawn tinted under the cursor, while its picture lives.
    MySprite* tinted_ = nullptr;
    std::weak_ptr<const bool> tintedAlive_;
    bool swapLocked_ = false;
    std::vector<Claim> claims_;
};
