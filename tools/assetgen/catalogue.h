// The whole asset set as data: every picture file, atlas with its frames, animation
// file, particle file, font and sound the game names, each with the place it is written
// to under the asset root and the function that makes it. Generation, the contact sheet
// and the tests all read this one list.
#pragma once

#include "tools/assetgen/atlas.h"
#include "tools/assetgen/canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Where a name the game asks for is written: names already under "res/" as they stand,
// every other name under "res/" (found there through the "res" search path), so that
// no two files can answer the same name.
std::string placeOf(const std::string& name);

struct PictureSpec {
    std::string name; // the name the game asks for (image file or frame)
    std::function<Canvas()> draw;
};

struct AtlasSpec {
    std::string plist; // e.g. "res/assets/gameplayimages.plist"
    std::vector<PictureSpec> frames;
};

struct AnimationFileSpec {
    std::string plist;
    std::vector<AnimationSpec> animations;
};

// Picture files loaded by name (PNG, or JPEG when the name ends in ".jpg").
const std::vector<PictureSpec>& imageFiles();
// Pictures that only other files refer to (particle textures): written at their path.
const std::vector<PictureSpec>& supportImages();
const std::vector<AtlasSpec>& atlases();
const std::vector<AnimationFileSpec>& animationFiles();

// One unit of generation: the files it writes (relative to the asset root) and the
// step that writes them. Units are independent, so they may run on several threads.
struct Job {
    std::vector<std::string> outputs;
    std::function<bool(const std::string& root)> run;
};
std::vector<Job> allJobs();

// The manifest text: every name the game asks for, grouped as files, frames and
// animations, plus the files only other files refer to.
std::string manifestText();

// Writes the whole set under root with `threads` workers; false when any job failed
// (each failure has logged its own line).
bool generateAll(const std::string& root, int threads);

} // namespace assetgen
