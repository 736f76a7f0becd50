// Decoding several pictures at once: their files are decoded side by side on worker
// threads that are joined before the call returns, so a scene about to show costs the
// longest of its decodes instead of their sum.
#pragma once

#include <vector>

namespace engine {

class Texture2D;

// Decodes every texture of the list still waiting for its first read (duplicates and
// nullptr are skipped). Failures are logged afterwards, on the calling thread, in the
// order of the list.
void decodeTextures(const std::vector<Texture2D*>& textures);

} // namespace engine
