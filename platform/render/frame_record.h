// One frame's drawing as a list of commands (batches with their vertices, clip and
// scissor changes), kept so the next frame can be compared with it: a backend that
// keeps its last picture redraws only the area where the two frames differ, or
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

// Compares command by command and quad by quad. The commands must be alike but for
// batches met or left between alike ones and batches of another length: a quad that
// changed damages both where it was and where it is now; quads added or gone between
// the alike ends of a batch (a particle born or dead) damage where they are or were.
// Any other difference (a clip, a scissor, a texture in place of another with quads
// around) is everything.
FrameDamage compareFrames(const FrameRecord& before, const FrameRecord& now);

// Whether the quad of four vertices touches `area`.
bool quadTouches(const Vertex* quad, const Rect& area);

} // namespace engine
