/*
 * Each frame's redrawn boxes are clipped to the frame, merged into a short list and returned as
 * the part to copy to the window, while the same part gathers in pending_ until takePresentArea
 * hands it over and clears it. A stale or unkept window makes the whole area the answer instead.
 * planCopy clears stale_, so one whole copy settles the doubt.
 */
#include "platform/render/gles2/window_picture.h"

#include "platform/render/damage_areas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Boxes that do not meet get size zero, never negative: x 0..10 against bounds starting at 20
// gives x0 20, x1 10 and width 0, which addBox drops.
PixelBox clampTo(const PixelBox& box, const PixelBox& bounds) {
    const int x0 = std::max(box.x, bounds.x), y0 = std::max(box.y, bounds.y);
    const int x1 = std::min(box.x + box.width, bounds.x + bounds.width);
    const int y1 = std::min(box.y + box.height, bounds.y + bounds.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void WindowPicture::setKept(bool kept) {
    if (kept != kept_) {
        kept_ = kept;
        stale_ = true;
    }
}

void addBox(std::vector<PixelBox>& boxes, const PixelBox& box) {
    if (box.empty()) {
        return;
    }
    // The list is rebuilt on every call because one new box may join several old ones. Corners go
    // in, not sizes.
    DamageAreas areas;
    for (const PixelBox& b : boxes) {
        areas.add({float(b.x), float(b.y), float(b.x + b.width), float(b.y + b.height)});
    }
    areas.add({float(box.x), float(box.y), float(box.x + box.width), float(box.y + box.height)});
    boxes.clear();
    for (const AreaBox& a : areas.boxes()) {
        // Whole pixels in, whole pixels out: the float corners are exact.
        const int x0 = int(std::lround(a.x0)), y0 = int(std::lround(a.y0));
        boxes.push_back({x0, y0, int(std::lround(a.x1)) - x0, int(std::lround(a.y1)) - y0});
    }
}

WindowArea WindowPicture::planCopy(bool redrawnWhole, const std::vector<PixelBox>& redrawn,
                                   const PixelBox& frame) {
    WindowArea copy;
    if (!kept_ || stale_ || redrawnWhole) {
        copy.any = copy.whole = true;
        stale_ = false;
    } else {
        for (const PixelBox& r : redrawn) {
            addBox(copy.boxes, clampTo(r, frame));
        }
        copy.any = !copy.boxes.empty();
    }
    if (copy.whole) {
        pending_.any = pending_.whole = true;
        // Whole outranks boxes: the list is dropped, and boxes of later frames are ignored until
        // the pending area is taken.
        pending_.boxes.clear();
    } else if (copy.any && !pending_.whole) {
        for (const PixelBox& b : copy.boxes) {
            addBox(pending_.boxes, b);
        }
        pending_.any = true;
    }
    return copy;
}

void WindowPicture::drewOverWindow() {
    pending_.any = pending_.whole = true;
    pending_.boxes.clear();
    stale_ = true;
}

WindowArea WindowPicture::takePresentArea() {
    WindowArea area = pending_;
    pending_ = WindowArea{};
    if (!kept_) {
        // A window that does not keep its picture is always presented whole.
        area.any = area.whole = true;
    }
    return area;
}

} // namespace engine
