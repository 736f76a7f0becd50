// Missing-asset reporting. Every lookup of an image, frame, animation, font, particle
// file or sound that does not resolve is logged once per name and counted here; in
// strict mode (tests) the test harness fails when the list is not empty.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class AssetKind { Image, Frame, Animation, Font, Particle, Sound, Level, Other };

// Logs "missing <kind> '<name>'" once per kind and name, and records it.
void reportMissingAsset(AssetKind kind, const std::string& name);
const std::vector<std::string>& missingAssets();
void clearMissingAssets();
void setStrictAssets(bool strict);
bool isStrictAssets();

} // namespace engine
