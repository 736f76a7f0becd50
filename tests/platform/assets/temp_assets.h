// Test support: a throw-away asset root in a temporary folder with small files written
// by the test (pictures, atlases, fonts, particle files), the engine's caches emptied
// around each test, and a capture of the log lines.
#pragma once

#include "platform/assets/animation.h"
#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/image.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"
#include "platform/base/ref.h"
#include "platform/nodes/particle_system.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

class TempAssets {
public:
    TempAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("isles-w-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        auto* files = engine::FileUtils::getInstance();
        oldRoot_ = files->getAssetRoot();
        oldPaths_ = files->getSearchPaths();
        files->setAssetRoot(root_.string());
        files->setSearchPaths({""});
        clearCaches();
        sink_ = engine::addLogSink([this](const std::string& line) { lines_.push_back(line); });
        engine::setLogToStderr(false);
    }
    ~TempAssets() {
        engine::removeLogSink(sink_);
        engine::setLogToStderr(true);
        clearCaches();
        // Objects the test made outside a frame are still in the pool; let them go now
        // rather than with the process, where the leak checker counts them.
        engine::AutoreleasePool::drain();
        auto* files = engine::FileUtils::getInstance();
        files->setAssetRoot(oldRoot_);
        files->setSearchPaths(oldPaths_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    static void clearCaches() {
        engine::AnimationCache::getInstance()->removeAll();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::ParticleSystem::purgeDefinitions();
        engine::clearMissingAssets();
    }

    const std::filesystem::path& root() const { return root_; }
    std::string path(const std::string& name) const { return (root_ / name).string(); }

    void write(const std::string& name, const std::string& text) const {
        const auto p = root_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A w x h PNG of one straight RGBA colour.
    void png(const std::string& name, int w, int h, std::uint8_t r = 255, std::uint8_t g = 255,
             std::uint8_t b = 255, std::uint8_t a = 255) const {
        std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = a;
        }
        pngPixels(name, w, h, px);
    }
    void pngPixels(const std::string& name, int w, int h,
                   const std::vector<std::uint8_t>& straightRgba) const {
        const auto p = root_ / name;
        std::filesystem::create_directories(p.parent_path());
        engine::writePng(p.string(), w, h, straightRgba);
    }
    // An atlas plist in the documented layout: frames as {name, x, y, w, h}.
    struct Frame {
        std::string name;
        int x, y, w, h;
    };
    void atlas(const std::string& plistName, const std::string& textureName,
               const std::vector<Frame>& frames) const {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                        "<dict>\n<key>frames</key>\n<dict>\n";
        for (const Frame& f : frames) {
            const std::string wh = "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}";
            s += "<key>" + f.name + "</key><dict><key>frame</key><string>{{" + std::to_string(f.x) +
                 "," + std::to_string(f.y) + "}," + wh +
                 "}</string><key>rotated</key><false/><key>offset</key><string>{0,0}</string>"
                 "<key>sourceSize</key><string>" +
                 wh + "</string></dict>\n";
        }
        s += "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
             "<key>textureFileName</key><string>" +
             textureName + "</string></dict>\n</dict>\n</plist>\n";
        write(plistName, s);
    }

    const std::vector<std::string>& lines() const { return lines_; }
    // Log lines that contain `part`.
    int linesWith(const std::string& part) const {
        return int(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }

private:
    std::filesystem::path root_;
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
    std::vector<std::string> lines_;
    int sink_ = -1;
};

} // namespace testing_support
