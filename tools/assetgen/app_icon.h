// The game's icon for the desktop: three candies on a small island in a blue sea on a
// rounded square, drawn as paths at each size so the small ones stay crisp.
#pragma once

#include "tools/assetgen/canvas.h"

#include <array>
#include <string>

namespace assetgen {

// The sizes the desktop asks for, and where each is written under the asset root
// (the hicolor theme's layout, installed from there).
inline constexpr std::array<int, 3> kAppIconSizes = {48, 128, 256};
std::string appIconPath(int size);

Canvas appIconCanvas(int size);

} // namespace assetgen
