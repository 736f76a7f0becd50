/*
 * Holds a short list of boxes, no two of them within the join gap of each other. A new box first
 * swallows its neighbours; if the list is then over its limit, the pair that is cheapest to join
 * is merged and goes through the same step, because the union may reach further boxes.
 */
#include "platform/render/damage_areas.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

AreaBox unite(const AreaBox& a, const AreaBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool near(const AreaBox& a, const AreaBox& b, float gap) {
    return a.x0 <= b.x1 + gap && b.x0 <= a.x1 + gap && a.y0 <= b.y1 + gap && b.y0 <= a.y1 + gap;
}

} // namespace

void DamageAreas::absorb(AreaBox box) {
    for (std::size_t i = 0; i < boxes_.size();) {
        if (near(boxes_[i], box, joinGap_)) {
            box = unite(box, boxes_[i]);
            // The order of boxes carries no meaning, so the last one fills the hole.
            boxes_[i] = boxes_.back();
            boxes_.pop_back();
            i = 0; // the grown box may now touch one already passed
            continue;
        }
        ++i;
    }
    boxes_.push_back(box);
}

void DamageAreas::add(AreaBox box) {
    absorb(box);
    if (boxes_.size() <= kMaxBoxes) {
        return;
    }
    std::size_t bestA = 0, bestB = 1;
    float bestWaste = std::numeric_limits<float>::max();
    for (std::size_t a = 0; a < boxes_.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes_.size(); ++b) {
            // Area the union covers beyond its two boxes: two 10 by 10 boxes side by side, 10
            // apart, give 300 - 100 - 100 = 100.
            const float waste =
                unite(boxes_[a], boxes_[b]).area() - boxes_[a].area() - boxes_[b].area();
            if (waste < bestWaste) {
                bestWaste = waste;
                bestA = a;
                bestB = b;
            }
        }
    }
    const AreaBox joined = unite(boxes_[bestA], boxes_[bestB]);
    boxes_.erase(boxes_.begin() + std::ptrdiff_t(bestB)); // bestB > bestA: erase it first
    boxes_.erase(boxes_.begin() + std::ptrdiff_t(bestA));
    // Two of nine boxes are gone, so at most eight remain.
    absorb(joined);
}

} // namespace engine
