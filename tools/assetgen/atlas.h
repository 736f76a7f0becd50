// Sprite-frame atlases: frames are packed into one texture with a deterministic skyline
// packer and written as a PNG plus the frame plist the engine reads, and the animation
// files that name those frames.
#pragma once

#include "tools/assetgen/canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kMaxAtlasSize = 2048;
inline constexpr int kAtlasPadding = 2; // transparent gap around every frame

struct PackSize {
    int width = 0, height = 0;
};
struct PackPlacement {
    int x = 0, y = 0; // top-left of the frame itself (padding outside it)
};
struct PackResult {
    int width = 0, height = 0;             // a power-of-two width; rows as needed
    std::vector<PackPlacement> placements; // in input order
};

// Places every rectangle without overlap (padding included) inside the smallest texture
// found: a power-of-two width and only the rows it needs (a multiple of four), since a
// picture costs its whole area in memory; no side above maxSide. The same input always gives the
// same result. nullopt when they do not fit.
std::optional<PackResult> packRects(const std::vector<PackSize>& sizes, int maxSide = kMaxAtlasSize,
                                    int padding = kAtlasPadding);

class Atlas {
public:
    void add(std::string name, Canvas picture);
    std::size_t size() const { return frames_.size(); }
    // Writes <dir>/<stem>.png and <dir>/<stem>.plist; false (with a log line) when the
    // frames do not fit, a name repeats, or a file cannot be written.
    bool write(const std::string& dir, const std::string& stem) const;

private:
    struct Frame {
        std::string name;
        Canvas picture;
    };
    std::vector<Frame> frames_;
};

struct AnimationSpec {
    std::string name;
    std::vector<std::string> frames;
    double delay = 0.05;
    int loops = 1;
};
std::string animationPlist(const std::vector<AnimationSpec>& animations);

} // namespace assetgen
