// Textures by file name, decoded once and shared. "Remove unused textures" drops every
// texture no node holds any more.
#pragma once

#include "platform/render/texture.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Resolves through FileUtils; nullptr (reported once as missing) when not found
    // or not decodable.
    Texture2D* addImage(const std::string& name);
    // Registers a texture made in memory (tests, generated fonts) under a key.
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeUnusedTextures();
    // Sends every atlas picture that no node holds, only this cache and the frames cut
    // from it, back to its file (Texture2D::unload), except those in `keep`: the
    // atlas of a scene left behind stops costing its decoded or uploaded size, and is
    // decoded again when a scene draws it. Returns how many.
    std::size_t unloadPicturesNoNodeHolds(const std::vector<Texture2D*>& keep);
    // The same for one picture, atlas or not, once what showed it is gone (the level
    // intro's panel): true when it went back to its file.
    bool unloadIfNoNodeHolds(Texture2D* texture);
    void removeAllTextures();
    std::size_t textureCount() const { return textures_.size(); }
    // Every cached texture (a holder keeps them past removeUnusedTextures).
    std::vector<RefPtr<Texture2D>> allTextures() const;

private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

} // namespace engine
