// Shared set-up of the libFuzzer targets: a quiet log, the built asset root and a
// private scratch folder for inputs that the code under test reads from a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {
class LevelHarness;
}

namespace fuzz {

// Quiet log, asset root ($ISLES_ASSETS or the build's own) with the game's search
// paths. Safe to call on every input; the work is done once.
void bootQuietly();
// Writes the input to `name` in the scratch folder and returns the absolute path.
std::string writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size);
std::string scratchPath(const std::string& name);
// Copies the built asset `asset` (a path under the asset root) into the scratch folder
// as `name`, once: a file that an input names beside itself (a font's page picture, an
// atlas's texture) is there, so the parser goes on past it.
void placeInScratch(const std::string& name, const std::string& asset);
// One level harness for the whole run (booting the engine per input would be slow).
sim::LevelHarness& sharedHarness();

} // namespace fuzz
