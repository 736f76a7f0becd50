// One piece record per board cell: the view of one cell of the level model. Its colour
// and special are the model cell's own (references into it); it adds the moves its
// sprite plays while the board settles, its sprite and its collect badge, and keeps the
// cell's "shown" and "badge" flags in step with them. The grid GameScene::pieceRecords
// holds one Candy per cell for the whole level.
#pragma once

#include "game/level/level.h"
#include "platform/base/ref.h"
#include "platform/engine/actions.h"
#include "platform/nodes/sprite.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class MySprite;

// A picture that tells a flag of the model's cell whether it is there: the piece is on
// the board exactly while it has its sprite, the badge exactly while it has its picture.
template <typename T> class ShownPicture {
public:
    explicit ShownPicture(bool* shown) : shown_(shown) {}
    // Swapping two records' pictures (std::swap) copies through a temporary: it holds the
    // picture, never writes a flag.
    ShownPicture(const ShownPicture& o) : picture_(o.picture_), shown_(o.shown_) {}
    ShownPicture& operator=(const ShownPicture& o) { return set(o.picture_); }
    ShownPicture& operator=(T* p) { return set(engine::RefPtr<T>(p)); }
    ShownPicture& operator=(const engine::RefPtr<T>& p) { return set(p); }
    ShownPicture& operator=(std::nullptr_t) { return set(nullptr); }

    void reset() { set(nullptr); }
    T* get() const { return picture_.get(); }
    T* operator->() const { return picture_.get(); }
    explicit operator bool() const { return static_cast<bool>(picture_); }
    bool operator==(const T* p) const { return picture_.get() == p; }
    operator engine::RefPtr<T>() const { return picture_; }

private:
    ShownPicture& set(engine::RefPtr<T> p) {
        picture_ = std::move(p);
        *shown_ = static_cast<bool>(picture_);
        return *this;
    }
    engine::RefPtr<T> picture_;
    bool* shown_;
};

class Candy : public engine::Ref {
    // The model cell this record shows: the level's, or a cell of its own for a record
    // made outside a level. Declared first: the references below are bound to it.
    std::shared_ptr<model::Level> level_;
    model::Cell ownCell_;
    model::Cell& cell_;

public:
    // Colour 0 gives no sprite; colours 1..5 a plain piece sprite at the cell's centre.
    // Without a level the record shows a cell of its own.
    Candy(int color, int row, int column);
    Candy(std::shared_ptr<model::Level> level, int color, int row, int column);
    // The view of a cell of a level that has started: what stands there gets its picture
    // (a plain piece, a level item, a stone); the cell itself is left as it is (its badge
    // picture comes when the board is drawn).
    Candy(std::shared_ptr<model::Level> level, int row, int column);
    ~Candy() override;

    // "simple" + image_Name[color - 1]: the plain frame of the current colour (1..5).
    std::string plainFrameName() const;
    // Same colour, row and column.
    bool isSamePiece(const Candy& other) const;
    // Takes the piece's picture off the board, and the swipe's selection with it when it
    // is this piece of the level being played.
    void dropSprite();
    // Whether this record is a view of a cell of `level`.
    bool belongsTo(const model::Level& level) const { return level_.get() == &level; }

    static const std::array<std::string, 5> image_Name;

    // The model cell as the rules see it, and the level it belongs to (none for a
    // record made without a level).
    const model::Cell& cell() const { return cell_; }
    model::Level* level() const { return level_.get(); }

    int row = 0;
    int column = 0;
    int& color;
    int& specialType;
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> fallActions;
    ShownPicture<MySprite> sprite;
    ShownPicture<engine::Sprite> collectMarker;
};

// An ordered run of pieces (plain references to the board's records).
using CandyRun = std::vector<Candy*>;
