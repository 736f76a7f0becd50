/*
 * Packs pictures onto one texture and describes the result in property lists. Atlas::write hands
 * the frame sizes to packRects, which sorts them and runs skylinePack once per candidate width,
 * keeping the best page. The placements come back in input order, so write can match them to its
 * frames by index while it copies pixels and emits the plist. animationPlist stands apart: it only
 * writes down frame names and timings that the caller supplies.
 */
#include "tools/assetgen/atlas.h"

#include "tools/assetgen/file_output.h"
#include "tools/assetgen/plist_writer.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <set>

namespace assetgen {

namespace {

// Bottom-left skyline packing at a fixed texture width: each rectangle goes where its
// top edge ends lowest (leftmost among equals), so small frames fill the space beside a
// tall one instead of starting a row of their own. Returns the height used or -1.
int skylinePack(const std::vector<PackSize>& sizes, const std::vector<std::size_t>& order,
                int width, int maxSide, int padding, std::vector<PackPlacement>& out) {
    struct Segment {
        int x, y, w; // the skyline is at height y over [x, x + w)
    };
    // Segments run left to right without gaps and together cover [0, width). The scans below rely
    // on that order.
    std::vector<Segment> skyline{{0, 0, width}};
    int used = 0;
    out.assign(sizes.size(), {});
    for (std::size_t i : order) {
        const int w = sizes[i].width + 2 * padding, h = sizes[i].height + 2 * padding;
        if (w > width) {
            return -1;
        }
        int bestY = -1, bestX = 0;
        for (std::size_t s = 0; s < skyline.size(); ++s) {
            const int x = skyline[s].x;
            // Later segments start further right, so none of them can hold the rectangle either.
            if (x + w > width) {
                break;
            }
            int y = 0;
            // The rectangle may span several segments and rests on the highest of them.
            for (std::size_t t = s; t < skyline.size() && skyline[t].x < x + w; ++t) {
                y = std::max(y, skyline[t].y);
            }
            // The strict comparison keeps the leftmost spot when two are equally low.
            if (bestY < 0 || y < bestY) {
                bestY = y;
                bestX = x;
            }
        }
        // The first segment starts at 0 and w fits the width, so a spot is found whenever this is
        // reached; in practice the height limit decides.
        if (bestY < 0 || bestY + h > maxSide) {
            return -1;
        }
        // The stored corner lies inside the padding. With a padding of 2, a frame keeps 2 pixels
        // from the edge and at least 4 from its neighbour.
        out[i] = {bestX + padding, bestY + padding};
        used = std::max(used, bestY + h);
        // The new top edge replaces whatever part of the skyline lies under it.
        std::vector<Segment> next;
        for (const Segment& seg : skyline) {
            const int end = seg.x + seg.w;
            if (end <= bestX || seg.x >= bestX + w) {
                next.push_back(seg);
                continue;
            }
            if (seg.x < bestX) {
                next.push_back({seg.x, seg.y, bestX - seg.x});
            }
            // bestX is the start of a segment, so just one overlapped segment passes this test and
            // the new top is added once.
            if (seg.x <= bestX) {
                next.push_back({bestX, bestY + h, w});
            }
            // The uncovered right part keeps its old height: a 20-wide rectangle at the left of a
            // flat 64-wide skyline leaves {20, 0, 44}.
            if (end > bestX + w) {
                next.push_back({bestX + w, seg.y, end - bestX - w});
            }
        }
        skyline.clear();
        // Neighbours at equal height are joined, so a flat stretch is one segment again and the
        // list stays short.
        for (const Segment& seg : next) {
            if (!skyline.empty() && skyline.back().y == seg.y) {
                skyline.back().w += seg.w;
            } else {
                skyline.push_back(seg);
            }
        }
    }
    return used;
}

// Rows are rounded up to a multiple of four; the width stays a power of two.
constexpr int kHeightStep = 4;

} // namespace

std::optional<PackResult> packRects(const std::vector<PackSize>& sizes, int maxSide, int padding) {
    // Tallest first, then widest, then input order: a total order, so stable output.
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) {
            return sizes[a].height > sizes[b].height;
        }
        return sizes[a].width > sizes[b].width;
    });
    std::optional<PackResult> best;
    // A width that is too narrow or grows too tall is skipped, so nullopt means that each width up
    // to maxSide failed.
    for (int width = 64; width <= maxSide; width *= 2) {
        std::vector<PackPlacement> placements;
        const int used = skylinePack(sizes, order, width, maxSide, padding, placements);
        if (used < 0) {
            continue;
        }
        // 61 used rows become (61 + 3) / 4 * 4 = 64. Empty input uses no rows, and the max keeps
        // the page one row high.
        const int height = std::max(1, (used + kHeightStep - 1) / kHeightStep * kHeightStep);
        if (height > maxSide) {
            continue;
        }
        // Smallest area wins; between equal areas the squarer page.
        const long long area = 1LL * width * height;
        const long long bestArea = best ? 1LL * best->width * best->height : 0;
        // 128 x 512 and 256 x 256 have equal areas, and the second replaces the first because its
        // longer side is shorter. On a full tie the narrower page, tried earlier, stays.
        if (!best || area < bestArea ||
            (area == bestArea && std::max(width, height) < std::max(best->width, best->height))) {
            best = PackResult{width, height, std::move(placements)};
        }
    }
    return best;
}

// Canvas cannot be copied, so the caller gives the picture up. A repeated name is accepted here
// and refused only by write.
void Atlas::add(std::string name, Canvas picture) {
    frames_.push_back({std::move(name), std::move(picture)});
}

bool Atlas::write(const std::string& dir, const std::string& stem) const {
    std::set<std::string> names;
    std::vector<PackSize> sizes;
    for (const Frame& f : frames_) {
        // Checked before anything is drawn or saved, so a repeated name leaves no files behind.
        if (!names.insert(f.name).second) {
            std::fprintf(stderr, "assetgen: %s: frame name '%s' appears twice\n", stem.c_str(),
                         f.name.c_str());
            return false;
        }
        sizes.push_back({f.picture.width(), f.picture.height()});
    }
    const std::optional<PackResult> packed = packRects(sizes);
    if (!packed) {
        std::fprintf(stderr, "assetgen: %s: frames do not fit in %d x %d\n", stem.c_str(),
                     kMaxAtlasSize, kMaxAtlasSize);
        return false;
    }
    Canvas texture(packed->width, packed->height);
    PlistWriter p;
    p.beginDict();
    p.key("frames");
    p.beginDict();
    // Frames listed by name so the plist reads the same whatever order they were added.
    std::vector<std::size_t> byName(frames_.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(),
              [&](std::size_t a, std::size_t b) { return frames_[a].name < frames_[b].name; });
    for (std::size_t i : byName) {
        const Frame& f = frames_[i];
        const PackPlacement& at = packed->placements[i];
        texture.blit(f.picture, at.x, at.y);
        // Frames are packed whole, without trimming, so the same size serves as frame and
        // sourceSize and the offset stays zero.
        const std::string size = "{" + std::to_string(f.picture.width()) + "," +
                                 std::to_string(f.picture.height()) + "}";
        p.key(f.name);
        p.beginDict();
        p.key("frame");
        p.string("{{" + std::to_string(at.x) + "," + std::to_string(at.y) + "}," + size + "}");
        // The packer does not turn rectangles.
        p.key("rotated");
        p.boolean(false);
        p.key("offset");
        p.string("{0,0}");
        p.key("sourceSize");
        p.string(size);
        p.endDict();
    }
    p.endDict();
    p.key("metadata");
    p.beginDict();
    p.key("format");
    p.integer(2);
    p.key("textureFileName");
    p.string(stem + ".png");
    p.key("size");
    p.string("{" + std::to_string(packed->width) + "," + std::to_string(packed->height) + "}");
    p.endDict();
    p.endDict();
    // The plist is written only once the PNG is saved.
    return savePng(texture, dir + "/" + stem + ".png") &&
           writeTextFile(dir + "/" + stem + ".plist", p.finish());
}

// Animations and their frames keep the caller's order. Frame names are not checked against an
// atlas here, so they must match the names given to Atlas::add.
std::string animationPlist(const std::vector<AnimationSpec>& animations) {
    PlistWriter p;
    p.beginDict();
    p.key("animations");
    p.beginDict();
    for (const AnimationSpec& a : animations) {
        p.key(a.name);
        p.beginDict();
        p.key("frames");
        p.beginArray();
        for (const std::string& f : a.frames) {
            p.string(f);
        }
        p.endArray();
        p.key("delay");
        p.real(a.delay);
        p.key("loops");
        p.integer(a.loops);
        p.endDict();
    }
    p.endDict();
    p.key("properties");
    p.beginDict();
    p.key("format");
    p.integer(1);
    p.endDict();
    p.endDict();
    return p.finish();
}

} // namespace assetgen
