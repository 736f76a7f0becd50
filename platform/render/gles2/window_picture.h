// What the window's own picture holds, for a renderer that draws into a kept offscreen
// picture: which part of that picture to copy to the window this frame, and which part
// of the window then differs from what was last presented. Plain bookkeeping, no GL.
#pragma once

#include <vector>

namespace engine {

// Frame-pixel box (GL convention: origin bottom-left).
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelBox& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool empty() const { return width <= 0 || height <= 0; }
};

// The part of `box` inside `bounds`.
PixelBox clampTo(const PixelBox& box, const PixelBox& bounds);

// A part of the window: nothing, a few separate boxes, or all of it.
struct WindowArea {
    bool any = false;
    bool whole = false;
    std::vector<PixelBox> boxes; // with `any` and not `whole`; they do not overlap
};

class WindowPicture {
public:
    // Whether the window's back buffer keeps its picture from one present to the next.
    // Without it every frame is copied whole.
    void setKept(bool kept);
    bool kept() const { return kept_; }
    // The window lost its picture (uncovered, resized, another drawing went over it):
    // the next frame is copied whole.
    void invalidate() { stale_ = true; }
    // Whether the window's picture is in doubt (then the next frame goes to it whole).
    bool stale() const { return stale_; }

    // This frame redrew the boxes `redrawn` of the kept picture (none when it is
    // unchanged, `redrawnWhole` for all of it) inside a window of `frame`. Returns what
    // to copy from the kept picture to the window, and adds it to what is to be presented.
    WindowArea planCopy(bool redrawnWhole, const std::vector<PixelBox>& redrawn,
                        const PixelBox& frame);
    // Something was drawn straight over the window (an overlay): present all of it, and
    // copy all of the kept picture next frame so the overlay does not stay behind.
    void drewOverWindow();
    // What of the window changed since the last call, then forgets it.
    WindowArea takePresentArea();

private:
    bool kept_ = false;
    bool stale_ = true;
    WindowArea pending_;
};

// Adds `box` to `boxes` as DamageAreas does: joined with any it overlaps or touches, and
// no more than a handful kept.
void addBox(std::vector<PixelBox>& boxes, const PixelBox& box);

} // namespace engine
