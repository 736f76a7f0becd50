// Saving the drawn frame as a PNG: the numbered names F12 uses (screenshot-NNN.png,
// the first one not taken yet) and the write itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// "screenshot-000.png", "screenshot-001.png", ...: the first that does not exist in dir.
std::filesystem::path nextScreenshotPath(const std::filesystem::path& dir);
// Writes straight RGBA rows (top first) as a PNG; logs and returns false on failure.
bool saveScreenshot(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba);

} // namespace desktop
