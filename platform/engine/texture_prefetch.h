// Decoding a scene's pictures before its first frame: the scene is visited into a
// renderer that only notes the textures it would draw, and those are decoded together
// (see texture_decoding.h), so no frame stalls on a decode when the scene shows.
#pragma once

#include <vector>

namespace engine {

class Node;
class Texture2D;

// The textures visiting `root` would draw now, each once, in drawing order.
std::vector<Texture2D*> texturesDrawnBy(Node* root);
// Decodes the ones of them, and of `more`, that are still waiting for their first read;
// nothing where frames are never drawn (Director::areFramesDrawn).
void decodeTexturesDrawnBy(Node* root, const std::vector<Texture2D*>& more = {});

} // namespace engine
