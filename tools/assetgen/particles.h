// Particle emitter files and their textures: the creation burst and the lasting glow of
// specials, the five colour splashes (short bursts that end by themselves), the star
// sparkle, the button sparkle, the two fireworks and the endless snow on the maps.
#pragma once

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

#include <string>
#include <vector>

namespace assetgen {

struct Emitter {
    int maxParticles = 50;
    double duration = -1; // seconds; -1 endless
    int emitterType = 0;  // 0 gravity, 1 radius
    double life = 1, lifeVar = 0;
    double angle = 90, angleVar = 0;
    double speed = 0, speedVar = 0;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0,
           rotatePerSecondVar = 0;
    double sourceVarX = 0, sourceVarY = 0;
    double startSize = 20, startSizeVar = 0, finishSize = 0, finishSizeVar = 0;
    double rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;
    Rgba startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Rgba finishColor{1, 1, 1, 0}, finishColorVar{0, 0, 0, 0};
    int blendSource = 770, blendDestination = 1; // additive by default
    std::string texture;
    double emissionRate = 0; // 0: not written (maxParticles / life)
};

std::string emitterPlist(const Emitter& e);

struct ParticleFile {
    std::string path; // relative to the asset root
    Emitter emitter;
};
// Every particle file the game names, with texture names relative to each file.
std::vector<ParticleFile> particleFiles();

enum class ParticleTexture { Dot, Star, Spark, Snow };
Canvas particleTextureCanvas(ParticleTexture which);
// The three burst pictures "res/particle/effect1.png".."effect3.png".
Canvas burstEffectCanvas(int index);

} // namespace assetgen
