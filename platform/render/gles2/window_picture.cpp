/*
 * Box arithmetic, and the window state that outlives a frame. The stale flag lasts until planCopy
 * orders a whole copy; the pending area grows with each plan until takePresentArea hands it out
 * and empties it, so frames planned between two takes are presented together.
 */
#include "platform/render/gles2/window_picture.h"

#include <algorithm>

namespace engine {

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelBox clampTo(const PixelBox& box, const PixelBox& bounds) {
    const int x0 = std::max(box.x, bounds.x), y0 = std::max(box.y, bounds.y);
    const int x1 = std::min(box.x + box.width, bounds.x + bounds.width);
    const int y1 = std::min(box.y + box.height, bounds.y + bounds.height);
    // Boxes that do not overlap give size zero, never negative; x 90 to 110 inside 0 to 100 gives
    // width 10.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void WindowPicture::setKept(bool kept) {
    if (kept != kept_) {
        kept_ = kept;
        // A change in either direction puts the window's picture in doubt.
        stale_ = true;
    }
}

WindowArea WindowPicture::planCopy(bool redrawnWhole, const PixelBox* redrawn,
                                   const PixelBox& frame) {
    WindowArea copy;
    if (!kept_ || stale_ || redrawnWhole) {
        copy.any = copy.whole = true;
        stale_ = false;
    } else if (redrawn != nullptr) {
        copy.box = clampTo(*redrawn, frame);
        copy.any = !copy.box.empty();
    }
    if (copy.whole) {
        pending_.any = pending_.whole = true;
    } else if (copy.any && !pending_.whole) {
        // The union may cover unchanged pixels: spans 0 to 10 and 50 to 60 become 0 to 60.
        pending_.box = pending_.any ? unite(pending_.box, copy.box) : copy.box;
        pending_.any = true;
    }
    return copy;
}

void WindowPicture::drewOverWindow() {
    pending_.any = pending_.whole = true;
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
