// The few separate boxes that cover what changed in a frame: boxes that overlap or nearly
// touch join, and past a handful the two whose union adds the least area join, so two
// effects in far corners are redrawn as two small boxes, not one box over the board.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct AreaBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x0 <= x1, y0 <= y1
    float area() const { return (x1 - x0) * (y1 - y0); }
};

class DamageAreas {
public:
    // More boxes than this cost more in redraw passes than they save in pixels.
    static constexpr std::size_t kMaxBoxes = 8;
    // Boxes closer than `joinGap` join: quads of one effect make one box.
    explicit DamageAreas(float joinGap = 0.0f) : joinGap_(joinGap) {}

    void add(AreaBox box);
    void clear() { boxes_.clear(); }
    bool empty() const { return boxes_.empty(); }
    const std::vector<AreaBox>& boxes() const { return boxes_; }

private:
    // Joins `box` with every box it touches, then keeps it.
    void absorb(AreaBox box);
    float joinGap_;
    std::vector<AreaBox> boxes_;
};

} // namespace engine
