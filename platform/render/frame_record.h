// One frame's drawing as a list of commands (batches with their vertices, clip and
// scissor changes), kept so the next frame can be compared with it: a backend that
// keeps its last picture redraws only the areas where the two frames differ, or
// nothing at all when the board stands still.
#pragma once

#include "platform/base/types.h"
#include "platform/render/renderer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Texture2D;

struct FrameCommand {
    enum class Kind { Batch, ClipMask, ClipContent, EndClip, Scissor, NoScissor };
    Kind kind = Kind::Batch;
    Texture2D* texture = nullptr;
    std::uint64_t textureSerial = 0; // a texture freed and another made at its address differ
    BlendFunc blend;
    std::size_t firstVertex = 0, vertexCount = 0;
    float threshold = 0.0f;
    bool inverted = false;
    int depth = 0;
    Rect rect;
};

struct FrameRecord {
    Size framePixels;
    Rect viewportPixels, designRect;
    std::vector<FrameCommand> commands;
    std::vector<Vertex> vertices;

    void clear();
};

// What differs between two frames, in world (design) coordinates.
struct FrameDamage {
    bool everything = false; // the frames cannot be compared piece by piece
    bool any = false;        // false: the frames are the same
    // With `any` and not `everything`: separate boxes that hold everything that changed.
    std::vector<Rect> areas;
};

// Compares command by command and quad by quad. A quad that changed damages both where
// it was and where it is now; quads added or gone between the alike ends of a batch (a
// particle born or dead), and whole batches that come or go between alike commands,
// damage where they are or were. A clip or scissor that comes, goes or changes is
// everything.
FrameDamage compareFrames(const FrameRecord& before, const FrameRecord& now);

// Whether the quad of four vertices touches `area`.
bool quadTouches(const Vertex* quad, const Rect& area);

} // namespace engine
