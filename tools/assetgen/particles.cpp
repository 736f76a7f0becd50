/*
 * Describes the game's particle effects and draws the small pictures they use. particleFiles fills
 * one Emitter per effect and pairs it with its output path, and emitterPlist turns such an Emitter
 * into plist text. The two canvas functions stand apart from that path and paint particle textures
 * and burst pictures. An effect refers to its texture only by file name, so the names here must
 * agree with the files the pictures are saved under.
 */
#include "tools/assetgen/particles.h"

#include "tools/assetgen/plist_writer.h"
#include "tools/assetgen/shapes.h"

#include <cmath>

namespace assetgen {

namespace {

// Spreads one colour over four keys, so the prefix "startColor" gives startColorRed to
// startColorAlpha. Variances go through here too, with an Rgba holding the spread of each channel.
void colorKeys(PlistWriter& p, const std::string& prefix, Rgba c) {
    p.key(prefix + "Red");
    p.real(c.r);
    p.key(prefix + "Green");
    p.real(c.g);
    p.key(prefix + "Blue");
    p.real(c.b);
    p.key(prefix + "Alpha");
    p.real(c.a);
}

Emitter splash(int color) {
    Emitter e;
    e.maxParticles = 40;
    // With the longest life of 0.40 + 0.10 added, the last particle is gone about 0.8 seconds
    // after the start.
    e.duration = 0.3; // a short burst: the game never removes splashes itself
    e.life = 0.40;
    e.lifeVar = 0.10;
    e.angle = 90;
    // A spread of 180 to either side covers the full circle, so the particles fly off in all
    // directions whatever the angle.
    e.angleVar = 180;
    e.speed = 230;
    e.speedVar = 80;
    e.gravityY = -650;
    e.startSize = 20;
    e.startSizeVar = 6;
    e.finishSize = 4;
    e.startColor = lighter(pieceColor(color), 0.15);
    // The fourth value has to be written out: Rgba defaults alpha to 1, so leaving it off would
    // make the opacity vary wildly.
    e.startColorVar = {0.05, 0.05, 0.05, 0};
    // Fades to the plain piece colour at zero alpha instead of to black or white, so the splash
    // keeps its hue as it vanishes. The start is 15 percent lighter: the green channel of red,
    // 0.14, becomes about 0.27.
    e.finishColor = withAlpha(pieceColor(color), 0);
    e.blendSource = 770;
    e.blendDestination = 771;
    e.texture = "particle_dot.png";
    return e;
}

} // namespace

// Writes the settings as one flat dictionary, each key directly followed by its value. Fields an
// effect never sets are written too, with the values Emitter gives them, so a changed default
// reaches all the files that rely on it.
std::string emitterPlist(const Emitter& e) {
    PlistWriter p;
    p.beginDict();
    auto num = [&](const char* k, double v) {
        p.key(k);
        p.real(v);
    };
    // Separate from num because a plist keeps integers and reals as different types; the blend
    // factors, emitter type and particle count are written as integers.
    auto whole = [&](const char* k, long long v) {
        p.key(k);
        p.integer(v);
    };
    num("angle", e.angle);
    num("angleVariance", e.angleVar);
    whole("blendFuncDestination", e.blendDestination);
    whole("blendFuncSource", e.blendSource);
    num("duration", e.duration);
    // Written only when an effect sets a rate above zero; otherwise the key is left out altogether
    // instead of being stored as 0.
    if (e.emissionRate > 0) {
        num("emissionRate", e.emissionRate);
    }
    whole("emitterType", e.emitterType);
    colorKeys(p, "finishColor", e.finishColor);
    colorKeys(p, "finishColorVariance", e.finishColorVar);
    num("finishParticleSize", e.finishSize);
    num("finishParticleSizeVariance", e.finishSizeVar);
    num("gravityx", e.gravityX);
    num("gravityy", e.gravityY);
    whole("maxParticles", e.maxParticles);
    num("maxRadius", e.maxRadius);
    num("maxRadiusVariance", e.maxRadiusVar);
    num("minRadius", e.minRadius);
    num("particleLifespan", e.life);
    num("particleLifespanVariance", e.lifeVar);
    num("radialAccelVariance", e.radialAccelVar);
    num("radialAcceleration", e.radialAccel);
    num("rotatePerSecond", e.rotatePerSecond);
    num("rotatePerSecondVariance", e.rotatePerSecondVar);
    num("rotationEnd", e.rotationEnd);
    num("rotationEndVariance", e.rotationEndVar);
    num("rotationStart", e.rotationStart);
    num("rotationStartVariance", e.rotationStartVar);
    num("sourcePositionVariancex", e.sourceVarX);
    num("sourcePositionVariancey", e.sourceVarY);
    num("speed", e.speed);
    num("speedVariance", e.speedVar);
    colorKeys(p, "startColor", e.startColor);
    colorKeys(p, "startColorVariance", e.startColorVar);
    num("startParticleSize", e.startSize);
    num("startParticleSizeVariance", e.startSizeVar);
    num("tangentialAccelVariance", e.tangentialAccelVar);
    num("tangentialAcceleration", e.tangentialAccel);
    p.key("textureFileName");
    p.string(e.texture);
    p.endDict();
    return p.finish();
}

// Builds the list in a fixed order. Each Emitter is copied into the list when it is pushed, so
// changing the local variable after that has no effect on the file.
std::vector<ParticleFile> particleFiles() {
    std::vector<ParticleFile> files;

    Emitter burst; // sparkles when a special is made
    burst.maxParticles = 60;
    burst.duration = 0.35;
    burst.life = 0.55;
    burst.lifeVar = 0.15;
    burst.angleVar = 180;
    burst.speed = 140;
    burst.speedVar = 50;
    burst.startSize = 30;
    burst.startSizeVar = 8;
    burst.finishSize = 4;
    // Each star turns by 180 degrees, give or take 90, over its life.
    burst.rotationEnd = 180;
    burst.rotationEndVar = 90;
    burst.startColor = {1, 0.95, 0.6, 1};
    burst.startColorVar = {0, 0.05, 0.3, 0};
    burst.finishColor = {1, 0.6, 0.2, 0};
    burst.texture = "particle_star.png";
    files.push_back({"res/particle/play_effect_hecheng.plist", burst});

    Emitter glowing; // the lasting shimmer on a special: endless
    glowing.maxParticles = 24;
    glowing.duration = -1;
    glowing.life = 1.0;
    glowing.lifeVar = 0.3;
    glowing.angleVar = 180;
    glowing.speed = 12;
    glowing.speedVar = 6;
    glowing.sourceVarX = 18;
    glowing.sourceVarY = 18;
    glowing.startSize = 26;
    glowing.startSizeVar = 8;
    glowing.finishSize = 8;
    glowing.startColor = {1, 1, 0.85, 0.55};
    glowing.finishColor = {1, 1, 1, 0};
    glowing.texture = "particle_dot.png";
    // At 20 a second and a life of about 1 second, some 20 particles are alive at once, within the
    // limit of 24. Raising the rate or the life calls for a higher maxParticles as well.
    glowing.emissionRate = 20;
    files.push_back({"res/particle/special2.plist", glowing});

    // The order must match piece colours 1 to 5 in pieceColor, because the same number picks the
    // file name and the splash colour.
    const char* names[5] = {"orange", "yellow", "purple", "blue", "red"};
    for (int c = 1; c <= 5; ++c) {
        files.push_back({std::string("res/particle/") + names[c - 1] + ".plist", splash(c)});
    }

    Emitter sparkle; // on a star of the progress bar as it is earned
    sparkle.maxParticles = 50;
    sparkle.duration = 0.5;
    sparkle.life = 0.5;
    sparkle.lifeVar = 0.15;
    sparkle.angleVar = 180;
    sparkle.speed = 90;
    sparkle.speedVar = 30;
    sparkle.startSize = 22;
    sparkle.startSizeVar = 6;
    sparkle.finishSize = 2;
    sparkle.startColor = {1, 0.9, 0.4, 1};
    sparkle.finishColor = {1, 1, 1, 0};
    sparkle.texture = "particle_sparkle.png";
    files.push_back({"res/bgs/particle_texture.plist", sparkle});

    Emitter toast; // small firework on the win panel
    toast.maxParticles = 120;
    toast.duration = 0.15;
    toast.life = 1.0;
    toast.lifeVar = 0.25;
    toast.angleVar = 180;
    toast.speed = 300;
    toast.speedVar = 90;
    toast.gravityY = -260;
    toast.startSize = 18;
    toast.startSizeVar = 6;
    toast.finishSize = 3;
    toast.startColor = {1, 0.6, 0.5, 1};
    // Red stays at 1 while green ranges over 0.2 to 1 and blue over 0 to 1, so the sparks run from
    // red through yellow and pink to white.
    toast.startColorVar = {0, 0.4, 0.5, 0};
    toast.finishColor = {1, 0.9, 0.3, 0};
    toast.texture = "particle_spark.png";
    files.push_back({"res/particle/Toast_Firework.plist", toast});

    // Starts as a copy of the small firework and keeps what is not replaced below, such as the
    // full-circle spread, startSizeVar and finishSize. Changing those in toast changes this one
    // too.
    Emitter ceremony = toast; // the big one
    ceremony.maxParticles = 220;
    ceremony.duration = 0.2;
    ceremony.life = 2.5;
    ceremony.lifeVar = 0.5;
    ceremony.speed = 380;
    ceremony.speedVar = 120;
    ceremony.gravityY = -160;
    ceremony.startSize = 26;
    ceremony.startColor = {0.6, 0.7, 1, 1};
    ceremony.startColorVar = {0.4, 0.3, 0, 0};
    ceremony.finishColor = {1, 0.5, 0.9, 0};
    ceremony.texture = "particle_star.png";
    files.push_back({"res/particle/Ceremony_Firework.plist", ceremony});

    Emitter button; // gentle sparkle around the result-panel buttons: endless
    button.maxParticles = 24;
    button.duration = -1;
    button.life = 1.0;
    button.lifeVar = 0.3;
    button.angle = 90;
    button.angleVar = 30;
    button.speed = 25;
    button.speedVar = 10;
    button.sourceVarX = 55;
    button.sourceVarY = 40;
    button.startSize = 24;
    button.startSizeVar = 8;
    button.finishSize = 0;
    button.startColor = {1, 0.95, 0.6, 0.9};
    button.finishColor = {1, 1, 1, 0};
    // This plist lies in res/ and not in res/particle/, so the texture name carries the folder.
    button.texture = "particle/particle_star.png";
    button.emissionRate = 18;
    files.push_back({"res/particle2.plist", button});

    Emitter snow; // endless snow drifting over the maps
    snow.maxParticles = 160;
    snow.duration = -1;
    snow.life = 14;
    snow.lifeVar = 3;
    snow.angle = 270;
    snow.angleVar = 15;
    snow.speed = 70;
    snow.speedVar = 25;
    snow.gravityX = 4;
    // At angle 270 the speed is already towards negative y, so this pull gently quickens the fall.
    snow.gravityY = -4;
    snow.sourceVarX = 420;
    snow.sourceVarY = 30;
    snow.startSize = 14;
    snow.startSizeVar = 7;
    snow.finishSize = 10;
    snow.finishSizeVar = 4;
    snow.rotationEnd = 360;
    snow.rotationEndVar = 180;
    snow.startColor = {1, 1, 1, 0.85};
    snow.finishColor = {1, 1, 1, 0.2};
    snow.blendSource = 770;
    snow.blendDestination = 771;
    snow.texture = "particle_snow.png";
    // 11 a second over a life of 14 seconds keeps about 154 flakes in the air, just under the
    // limit of 160.
    snow.emissionRate = 11;
    files.push_back({"res/particle/Map_Snow.plist", snow});
    return files;
}

// The textures are plain white on purpose: the hue comes from the start and finish colours of the
// emitter. Sizes are fractions of h, which is both the centre and half the width, so a picture
// keeps its proportions if its size changes.
Canvas particleTextureCanvas(ParticleTexture which) {
    const int size = which == ParticleTexture::Snow ? 32 : 64;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double h = size / 2.0;
    switch (which) {
    case ParticleTexture::Dot:
        glow(cr, h, h, h, Rgba{1, 1, 1, 1});
        break;
    case ParticleTexture::Star:
        glow(cr, h, h, h * 0.7, Rgba{1, 1, 1, 0.6});
        starPath(cr, h, h, h * 0.95, h * 0.22, 4, 0);
        setColor(cr, colors::white);
        cairo_fill(cr);
        break;
    case ParticleTexture::Spark:
        glow(cr, h, h, h * 0.9, Rgba{1, 1, 1, 0.9});
        // A small full-strength core over the wide glow gives the spark a hard bright centre with
        // a soft edge.
        glow(cr, h, h, h * 0.35, Rgba{1, 1, 1, 1});
        break;
    case ParticleTexture::Snow:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2.2);
        setColor(cr, colors::white);
        for (int i = 0; i < 3; ++i) {
            // Three lines through the centre, 60 degrees apart, make the six arms. With h at 16 an
            // arm is 13.6 long, and the round cap adds 1.1, so the tips stay inside the canvas.
            const double a = i * kPi / 3;
            cairo_move_to(cr, h - std::cos(a) * h * 0.85, h - std::sin(a) * h * 0.85);
            cairo_line_to(cr, h + std::cos(a) * h * 0.85, h + std::sin(a) * h * 0.85);
        }
        cairo_stroke(cr);
        glow(cr, h, h, h * 0.5, Rgba{1, 1, 1, 0.9});
        break;
    }
    return c;
}

// Index 1 is a round glow and 2 a wheel of rays; any other value gives the four-pointed star.
Canvas burstEffectCanvas(int index) {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    if (index == 1) {
        glow(cr, 64, 64, 64, Rgba{1, 0.95, 0.6, 1});
    } else if (index == 2) {
        // A ring of rays that the game spins.
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            cairo_move_to(cr, 64, 64);
            // Rays stand 30 degrees apart and are 0.16 radians wide, about 9 degrees, so the gaps
            // are wider than the rays. The radius of 62 leaves 2 units free at the edge, so they
            // are not cut off.
            cairo_arc(cr, 64, 64, 62, a - 0.08, a + 0.08);
            cairo_close_path(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_radial(64, 64, 0, 64, 64, 62);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        // The rays have faded out completely at their tips, so their curved ends do not show.
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        starPath(cr, 64, 64, 62, 14, 4, 0);
        cairo_pattern_t* g = cairo_pattern_create_radial(64, 64, 0, 64, 64, 62);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        // Unlike the rays, the star keeps a tenth of its opacity at the tips, so its points stay
        // faintly visible.
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.7, 0.1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    return c;
}

} // namespace assetgen
