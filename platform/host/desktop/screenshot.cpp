/*
 * Picks a free numbered file name for a screenshot and writes a frame's pixels to a PNG, logging
 * the outcome.
 */
#include "platform/host/desktop/screenshot.h"

#include "platform/assets/image.h"
#include "platform/base/log.h"

#include <cstdio>
#include <system_error>

namespace desktop {

std::filesystem::path nextScreenshotPath(const std::filesystem::path& dir) {
    constexpr int kMaxNumbered = 100000;
    for (int n = 0; n < kMaxNumbered; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%03d.png", n);
        std::error_code ec;
        const std::filesystem::path candidate = dir / name;
        // The error_code form does not throw; if the lookup fails it reports false and the
        // candidate is returned, leaving the write to report the trouble.
        if (!std::filesystem::exists(candidate, ec)) {
            return candidate;
        }
    }
    return dir / "screenshot-overflow.png";
}

bool saveScreenshot(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba) {
    // Four bytes a pixel: 1280 by 720 needs 3686400. The casts come before the multiplication so
    // it cannot overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        engine::log("screenshot: nothing to save in \"" + path + "\" (no frame drawn)");
        return false;
    }
    if (!engine::writePng(path, width, height, rgba)) {
        engine::log("screenshot: cannot write \"" + path + "\"");
        return false;
    }
    engine::log("screenshot: saved \"" + path + "\" (" + std::to_string(width) + "x" +
                std::to_string(height) + ")");
    return true;
}

} // namespace desktop
