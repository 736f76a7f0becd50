#include "platform/assets/texture_cache.h"

#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/image.h"
#include "platform/assets/sprite_frame.h"

#include <algorithm>
#include <memory>

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        return it->second.get();
    }
    // A texture already made for the file the name was found at needs no look at the disk.
    if (const std::string* known = FileUtils::getInstance()->rememberedPath(name)) {
        if (auto it = textures_.find(*known); it != textures_.end()) {
            return it->second.get();
        }
    }
    if (wasReportedMissing(AssetKind::Image, name)) {
        return nullptr; // already logged; not read again
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        reportMissingAsset(AssetKind::Image, name);
        return nullptr;
    }
    // Two names reaching one file ("arrow.png", "res/arrow.png") share one texture.
    if (auto it = textures_.find(path); it != textures_.end()) {
        return it->second.get();
    }
    // Only the header is looked at now, and the bytes are not kept: the pixels are
    // decoded from the file when a scene first draws the picture (or something reads them
    // back), and read from it again after an unload. Decodes run before a scene shows or
    // on the background worker, never in the middle of play.
    std::optional<ImageSize> size;
    if (auto bytes = FileUtils::getInstance()->getDataFromFile(path)) {
        size = readImageSize(*bytes, path);
    }
    if (!size) {
        reportMissingAsset(AssetKind::Image, name);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithSource(
        size->width, size->height,
        [path](std::vector<std::uint8_t>& rgba) {
            std::string error;
            auto bytes = FileUtils::readFileBytes(path, error);
            if (!bytes) {
                return "its file cannot be read again (" + error + ")";
            }
            if (std::optional<Image> image = decodeImageQuietly(*bytes, error)) {
                rgba = std::move(image->rgba);
            }
            return error;
        },
        path);
    textures_[path] = texture;
    texture->release(); // the cache's RefPtr holds the one reference left
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) {
        textures_[key] = texture;
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    if (auto it = textures_.find(name); it != textures_.end()) {
        return it->second.get();
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (auto it = textures_.find(path); !path.empty() && it != textures_.end()) {
        return it->second.get();
    }
    return nullptr;
}

std::vector<RefPtr<Texture2D>> TextureCache::allTextures() const {
    std::vector<RefPtr<Texture2D>> out;
    out.reserve(textures_.size());
    for (const auto& [name, texture] : textures_) {
        out.push_back(texture);
    }
    return out;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t TextureCache::unloadPicturesNoNodeHolds(const std::vector<Texture2D*>& keep) {
    const SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    std::size_t unloaded = 0;
    for (const auto& [name, texture] : textures_) {
        Texture2D* t = texture.get();
        const std::size_t cut = frames->framesOf(t);
        if (cut == 0 || std::size_t(t->referenceCount()) != 1u + cut ||
            std::find(keep.begin(), keep.end(), t) != keep.end()) {
            continue;
        }
        unloaded += t->unload() ? 1u : 0u;
    }
    return unloaded;
}

bool TextureCache::unloadIfNoNodeHolds(Texture2D* texture) {
    if (texture == nullptr) {
        return false;
    }
    const bool cached =
        std::any_of(textures_.begin(), textures_.end(),
                    [texture](const auto& entry) { return entry.second.get() == texture; });
    const std::size_t holders =
        (cached ? 1u : 0u) + SpriteFrameCache::getInstance()->framesOf(texture);
    if (!cached || std::size_t(texture->referenceCount()) != holders) {
        return false;
    }
    return texture->unload();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace engine
