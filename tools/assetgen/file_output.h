// Writing generated files into the asset root: folders made on demand, text and bytes
// written whole, pictures saved, and every failure reported on one log line.
#pragma once

#include "tools/assetgen/canvas.h"

#include <string>
#include <vector>

namespace assetgen {

bool makeParentDirs(const std::string& path);
bool writeTextFile(const std::string& path, const std::string& text);
bool writeBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes);
bool copyFile(const std::string& from, const std::string& to);
bool savePng(const Canvas& picture, const std::string& path);
bool saveJpeg(const Canvas& picture, const std::string& path);

} // namespace assetgen
