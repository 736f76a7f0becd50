// Missing-asset reporting. Every lookup of an image, frame, animation, font, particle
// file or sound that does not resolve is logged once per name and counted here; in
// strict mode (tests) every new entry is also handed to the strict hook, which a test
// harness sets to fail the running test, so a missing asset cannot slip through.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class AssetKind { Image, Frame, Animation, Font, Particle, Sound, Level, Other };

// Logs "missing <kind> '<name>'" once per kind and name, and records it.
void reportMissingAsset(AssetKind kind, const std::string& name);
const std::vector<std::string>& missingAssets();
// Whether the name has been reported: loaders skip re-reading a file already found
// broken, so a bad asset the game asks for every frame costs one log line, not many.
bool wasReportedMissing(AssetKind kind, const std::string& name);
void clearMissingAssets();
void setStrictAssets(bool strict);
bool isStrictAssets();
// Called with the log line of each newly missing asset while strict mode is on.
void setStrictAssetHook(std::function<void(const std::string&)> hook);

} // namespace engine
