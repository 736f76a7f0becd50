// Decoding several pictures at once: side by side on worker threads joined before the
// call returns (a scene about to show costs the longest of its decodes instead of their
// sum), or on one background worker while frames go on (pictures shown a little later,
// which so cost no memory before then).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;

// Decodes every texture of the list still waiting for its first read (duplicates and
// nullptr are skipped). Failures are logged afterwards, on the calling thread, in the
// order of the list.
void decodeTextures(const std::vector<Texture2D*>& textures);

// Starts decoding every texture of the list still waiting, and not already under way,
// on the background worker, and returns at once. The worker runs its own copy of each
// picture's source and touches nothing else; the first read of a picture takes its
// pixels, waiting only if its decode has not finished. A failure is logged by that read.
void decodeTexturesInBackground(const std::vector<Texture2D*>& textures);
// Starts the background worker now rather than at its first batch (it then costs no
// thread creation in the frame that needs it). It runs a few nice levels below the frames.
void startBackgroundDecoder();
// Waits until the background worker has finished every batch posted so far.
void finishBackgroundDecodes();

// How many pictures were decoded, since the process began, by the thread that runs the
// frames (alone, or with helpers it waited for): each of them stalled its frame.
// Pictures the background worker decoded do not count, even when a frame waited for one.
std::uint64_t picturesDecodedByFrames();
// Notes one such decode (Texture2D::decode, decodeTextures).
void countPictureDecodedByFrame();

} // namespace engine
