/*
 * Fills tables that pair an output name with a function that makes its content, then turns each
 * entry into a job that renders and writes its files. Tables hold only closures, so building them
 * draws nothing; pixels and samples appear when a job runs. The jobs and the manifest are derived
 * from the same tables, so an added entry reaches both. Pictures, atlases and animations live in
 * function-local statics that the jobs point into, while sounds and particle files are copied into
 * their jobs. A run opens the fonts, shares the jobs among threads through one atomic counter,
 * joins the threads and then closes the fonts.
 */
#include "tools/assetgen/catalogue.h"

#include "tools/assetgen/app_icon.h"
#include "tools/assetgen/bitmap_font.h"
#include "tools/assetgen/board_frame.h"
#include "tools/assetgen/file_output.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/icon_art.h"
#include "tools/assetgen/menu_art.h"
#include "tools/assetgen/particles.h"
#include "tools/assetgen/piece_art.h"
#include "tools/assetgen/plist_writer.h"
#include "tools/assetgen/sound.h"
#include "tools/assetgen/ui_art.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <thread>

namespace assetgen {

namespace {

// The three frame counts below are shared by the atlas frames and the animation files, so both
// name the same pictures. Changing one also changes how long its animation plays, because the time
// per frame is set separately in makeAnimationFiles.
constexpr int kIceBreakFrames = 8;
constexpr int kRayFrames = 8;
constexpr int kShineFrames = 8;
constexpr int kLowestIceOver = -5; // frozen, chained and three thicker layers
// Both ends are included, so the beam loop makes fifteen files, from res/sprite/-2.png to
// res/sprite/12.png.
constexpr int kLowestBeam = -2;
constexpr int kHighestBeam = 12;

// Absolute paths on the machine that runs the generator. Both files are copied as they are, and if
// either is absent the font job fails and so does the whole run.
const char* const kShippedFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kShippedFontLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

std::string num(int v) {
    return std::to_string(v);
}

// Order matters only for scheduling: jobs are queued in this order, while the manifest sorts its
// names. The extension picks the format, and placeOf picks the folder. Two entries must not differ
// only by a leading "res/", since both would then be written to one path.
std::vector<PictureSpec> makeImageFiles() {
    std::vector<PictureSpec> v;
    // Takes both arguments by value and moves them into the list. Lambdas made in the loops must
    // capture their counter by value, because draw runs long after the loop has ended.
    auto add = [&](std::string name, std::function<Canvas()> draw) {
        v.push_back({std::move(name), std::move(draw)});
    };
    // Backgrounds and the world map.
    add("res/bgs/12.jpg", [] { return backdropCanvas(Backdrop::Gameplay); });
    // Saved as PNG because of its extension, unlike the other backdrops, and written to
    // res/bgs12.png, which is a different file from res/bgs/12.jpg.
    add("bgs12.png", [] { return backdropCanvas(Backdrop::Help); });
    add("res/loading_page.jpg", [] { return backdropCanvas(Backdrop::Loading); });
    add("res/worldbg.jpg", [] { return backdropCanvas(Backdrop::LevelSelect); });
    add("res/wbg.jpg", [] { return worldMapCanvas(); });
    // Loading screen.
    add("res/title.png", [] { return titleCanvas(); });
    add("res/loading_page_bar.png", [] { return loadingBarFrameCanvas(); });
    add("loading_page_barfill.png", [] { return loadingBarFillCanvas(); });
    // Gameplay overlays and panels.
    add("arrow.png", [] { return arrowCanvas(); });
    add("black.png", [] { return shadeCanvas(); });
    add("70.png", [] { return scorePopupCanvas("70"); });
    add("120.png", [] { return scorePopupCanvas("120"); });
    add("res/bgs/targetm.png", [] { return topBoardCanvas(BoardKind::Target); });
    add("res/bgs/scorem.png", [] { return topBoardCanvas(BoardKind::Score); });
    add("res/bgs/movesm.png", [] { return topBoardCanvas(BoardKind::Moves); });
    add("res/lower.png", [] { return progressBackCanvas(); });
    add("res/upper.png", [] { return progressFillCanvas(); });
    add("bgs/star.png", [] { return barStarCanvas(true); });
    add("bgs/lockedstar.png", [] { return barStarCanvas(false); });
    add("res/targetpanel.png", [] { return targetPanelCanvas(); });
    add("res/cardpanel.png", [] { return cardPanelCanvas(); });
    add("res/star_left.png", [] { return resultStarCanvas(0); });
    add("res/star_mid.png", [] { return resultStarCanvas(1); });
    add("res/star_right.png", [] { return resultStarCanvas(2); });
    add("vdpanel.png", [] { return videoPanelCanvas(); });
    add("watchvideo.png", [] { return watchVideoButtonCanvas(); });
    add("res/plainpanel.png", [] { return plainPanelCanvas(); });
    add("res/pillbutton.png", [] { return pillButtonCanvas(); });
    add("vdclose.png", [] { return roundButtonCanvas(Glyph::Close, 84, 3); });
    // Special effects.
    for (int i = 1; i <= 3; ++i) {
        add("res/particle/effect" + num(i) + ".png", [i] { return burstEffectCanvas(i); });
    }
    for (int c = kLowestBeam; c <= kHighestBeam; ++c) {
        add("res/sprite/" + num(c) + ".png", [c] { return beamCanvas(c); });
    }
    // Map and level-selection controls.
    add("lvl_btn.png", [] { return pathMarkCanvas(); });
    add("res/bgs/radiobtn1.png", [] { return pageDotCanvas(false); });
    add("res/bgs/radiobtn2.png", [] { return pageDotCanvas(true); });
    add("res/soundon.png", [] { return roundButtonCanvas(Glyph::SoundOn, 110, 2); });
    add("res/soundoff.png", [] { return roundButtonCanvas(Glyph::SoundOff, 110, 3); });
    add("res/ratebtn1.png", [] { return roundButtonCanvas(Glyph::Rate, 110, 0); });
    add("res/sharebtn.png", [] { return roundButtonCanvas(Glyph::Share, 110, 1); });
    add("setting.png", [] { return roundButtonCanvas(Glyph::Gear, 110, 4); });
    add("privacy.png", [] { return roundButtonCanvas(Glyph::Privacy, 110, 2); });
    add("help.png", [] { return roundButtonCanvas(Glyph::Help, 110, 1); });
    add("res/volumedown.png", [] { return roundButtonCanvas(Glyph::Minus, 72, 4); });
    add("res/volumeup.png", [] { return roundButtonCanvas(Glyph::Plus, 72, 4); });
    return v;
}

// Unlike makeImageFiles, the names here are final paths under the root: their job does not pass
// them through placeOf and always saves PNG. A name without its folder would be written at the top
// of the asset root.
std::vector<PictureSpec> makeSupportImages() {
    std::vector<PictureSpec> v = {
        {"res/particle/particle_dot.png",
         [] { return particleTextureCanvas(ParticleTexture::Dot); }},
        {"res/particle/particle_star.png",
         [] { return particleTextureCanvas(ParticleTexture::Star); }},
        {"res/particle/particle_spark.png",
         [] { return particleTextureCanvas(ParticleTexture::Spark); }},
        {"res/particle/particle_snow.png",
         [] { return particleTextureCanvas(ParticleTexture::Snow); }},
        {"res/bgs/particle_sparkle.png",
         [] { return particleTextureCanvas(ParticleTexture::Spark); }},
    };
    // The desktop's icon; installed into the icon theme, not read by the game.
    for (int size : kAppIconSizes) {
        v.push_back({appIconPath(size), [size] { return appIconCanvas(size); }});
    }
    return v;
}

// Each atlas becomes one job that draws all its frames. Frame names are what the animation files
// refer to, so renaming a numbered frame here also means changing its stem in makeAnimationFiles.
std::vector<AtlasSpec> makeAtlases() {
    std::vector<AtlasSpec> v;

    AtlasSpec game{"res/assets/gameplayimages.plist", {}};
    // Appends to game through a reference, so it may be used only until game is moved into v
    // below.
    auto add = [&](std::string name, std::function<Canvas()> draw) {
        game.frames.push_back({std::move(name), std::move(draw)});
    };
    for (int c = 1; c <= 5; ++c) {
        add("simple" + num(c) + ".png", [c] { return pieceCanvas(c); });
        add("row" + num(c) + ".png", [c] { return stripedCanvas(c, true); });
        add("column" + num(c) + ".png", [c] { return stripedCanvas(c, false); });
        add("tandl_" + num(c) + ".png", [c] { return wrappedCanvas(c); });
    }
    add("12.png", [] { return colorBombCanvas(); });
    for (int item = 6; item <= 8; ++item) {
        add("special_" + num(item) + ".png", [item] { return itemCanvas(item); });
    }
    for (int hits = 1; hits <= 29; ++hits) {
        add("stone_" + num(hits) + ".png", [hits] { return stoneCanvas(hits); });
    }
    add("tile.png", [] { return tileCanvas(false); });
    add("tile2.png", [] { return tileCanvas(true); });
    // Codes 0 and 15 have no frame because they would be blank. With code 0 there is no cell, so
    // the distance stays at 1e9, beyond the band; with code 15 the four quadrants cover the
    // picture, so the distance is 0 everywhere. framePieceCanvas skips both cases.
    for (int code = 1; code <= 14; ++code) {
        add("tile_" + num(code) + ".png", [code] { return framePieceCanvas(code); });
    }
    for (int code = 2; code <= 5; ++code) {
        add("ice_" + num(code) + ".png", [code] { return iceUnderCanvas(code); });
    }
    // Counts downwards, and the minus sign becomes part of the name: -1 gives ice-1.png and -5
    // gives ice-5.png. The layers under a piece use an underscore instead, as in ice_2.png, so the
    // two series cannot clash.
    for (int code = -1; code >= kLowestIceOver; --code) {
        add("ice" + num(code) + ".png", [code] { return iceOverCanvas(code); });
    }
    add("collect.png", [] { return collectCanvas(); });
    // Same picture as icebreak_0.png, stored under a second name.
    add("defaultsprite.png", [] { return iceBreakFrame(0, kIceBreakFrames); });
    for (int i = 0; i < kIceBreakFrames; ++i) {
        add("icebreak_" + num(i) + ".png", [i] { return iceBreakFrame(i, kIceBreakFrames); });
    }
    // The upper bound follows the kinds that targetIconCanvas documents, 1 to 22; a new kind needs
    // both places changed.
    for (int kind = 1; kind <= 22; ++kind) {
        add("target_" + num(kind) + ".png", [kind] { return targetIconCanvas(kind); });
    }
    // Each word serves both as part of the frame name and as the argument that tells hintCanvas
    // what to draw. The lambda keeps its own string copy.
    for (const char* which : {"3", "4", "5", "tl", "special", "ice"}) {
        const std::string w = which;
        add("hint_" + w + ".png", [w] { return hintCanvas(w); });
    }
    v.push_back(std::move(game));

    AtlasSpec levels{"res/assets/levelpageElements.plist", {}};
    for (int stars = 0; stars <= 3; ++stars) {
        levels.frames.push_back(
            {"levelpage_" + num(stars) + ".png", [stars] { return levelButtonCanvas(stars); }});
    }
    levels.frames.push_back({"lockbtn.png", [] { return lockButtonCanvas(); }});
    // levelShineFrame is also given the total, so the picture for one index can depend on
    // kShineFrames, whereas rayFrame below receives the index alone.
    for (int i = 0; i < kShineFrames; ++i) {
        levels.frames.push_back(
            {"levelshine_" + num(i) + ".png", [i] { return levelShineFrame(i, kShineFrames); }});
    }
    v.push_back(std::move(levels));

    AtlasSpec match{"res/assets/match.plist", {}};
    for (int i = 0; i < kRayFrames; ++i) {
        match.frames.push_back({"match5_" + num(i) + ".png", [i] { return rayFrame(i); }});
    }
    for (int i = 0; i < 3; ++i) {
        match.frames.push_back({"explosion" + num(i) + ".png", [i] { return explosionFrame(i); }});
    }
    v.push_back(std::move(match));

    AtlasSpec panels{"res/assets/panelplist.plist", {}};
    // The words are captured by value since the parameter is gone by the time the banner is drawn.
    // Like add above, it must not be called once its atlas has been moved into v.
    auto banner = [&](std::string name, std::string words, double width, int hue) {
        panels.frames.push_back(
            {std::move(name), [words, width, hue] { return bannerCanvas(words, width, hue); }});
    };
    banner("good.png", "Good!", 420, 1);
    banner("perfect.png", "Perfect!", 520, 2);
    banner("excellent.png", "Excellent!", 600, 4);
    banner("nice.png", "Nice!", 400, 0);
    banner("whoops.png", "Whoops!", 480, 3);
    banner("movebonus.png", "Move Bonus!", 620, 0);
    banner("nomorematch.png", "No more matches", 660, 2);
    panels.frames.push_back({"win_panel.png", [] { return resultPanelCanvas(); }});
    panels.frames.push_back(
        {"target_home.png", [] { return roundButtonCanvas(Glyph::Home, 130, 2); }});
    panels.frames.push_back(
        {"target_next.png", [] { return roundButtonCanvas(Glyph::Next, 130, 1); }});
    panels.frames.push_back(
        {"target_retry.png", [] { return roundButtonCanvas(Glyph::Retry, 130, 0); }});
    v.push_back(std::move(panels));

    AtlasSpec worlds{"res/assets/worlds.plist", {}};
    for (int island = 1; island <= 4; ++island) {
        worlds.frames.push_back(
            {"world" + num(island) + ".png", [island] { return islandCanvas(island); }});
    }
    worlds.frames.push_back({"island_cloud.png", [] { return cloudCanvas(); }});
    v.push_back(std::move(worlds));
    return v;
}

// Names run from 0 to count - 1, matching the atlas loops: stem "icebreak_" with count 8 gives
// icebreak_0.png to icebreak_7.png. A count of zero gives an empty list.
std::vector<std::string> numberedFrames(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(stem + num(i) + ".png");
    }
    return names;
}

// The number after the frame list is the time per frame in seconds: 8 frames at 0.1 make the 0.8 s
// of the ray, 8 at 0.05 make 0.4 s for the ice, and 8 at 0.08 make 0.64 s for the shine.
std::vector<AnimationFileSpec> makeAnimationFiles() {
    return {
        {"res/assets/myanimatio.plist",
         {{"icebreak", numberedFrames("icebreak_", kIceBreakFrames), 0.05, 1},
          // The ray's flicker lasts as long as the target piece's pulse (0.8 s).
          {"match5", numberedFrames("match5_", kRayFrames), 0.1, 1}}},
        {"res/assets/levelpageanimation.plist",
         {{"levelshine", numberedFrames("levelshine_", kShineFrames), 0.08, 1}}},
    };
}

// Keeps the dot, so "res/sound/final star 1.ogg" gives ".ogg"; a name without a dot gives an empty
// string. The comparison in the callers is case-sensitive, so extensions must be lower case.
std::string extensionOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

// Anything that does not end in ".jpg" is saved as PNG, whatever its extension says.
bool writePicture(const std::string& root, const PictureSpec& spec) {
    const std::string path = root + "/" + placeOf(spec.name);
    const Canvas c = spec.draw();
    return extensionOf(spec.name) == ".jpg" ? saveJpeg(c, path) : savePng(c, path);
}

struct SoundSpec {
    std::string name;
    std::function<Samples()> render;
};

std::vector<SoundSpec> soundFiles() {
    // Wraps an effect in a closure that holds its own copy of the value; rendering waits until
    // writeSound calls it.
    auto fx = [](Effect e) { return [e] { return renderEffect(e); }; };
    return {
        {"sound/no_match.ogg", fx(Effect::NoMatch)},
        {"sound/match2.wav", fx(Effect::Match)},
        {"sound/match5.ogg", fx(Effect::Match5)},
        {"sound/specialgenrate.ogg", fx(Effect::SpecialMade)},
        {"sound/bombexplode.ogg", fx(Effect::BombExplode)},
        {"sound/icebreak.ogg", fx(Effect::IceBreak)},
        {"sound/chainbreak.ogg", fx(Effect::ChainBreak)},
        {"sound/objectcollect.ogg", fx(Effect::ObjectCollect)},
        {"res/sound/final star 1.ogg", fx(Effect::FinalStar1)},
        {"res/sound/final star 2.ogg", fx(Effect::FinalStar2)},
        {"res/sound/final star 3.ogg", fx(Effect::FinalStar3)},
        {"res/sound/menu.mp3", [] { return renderMusic(Music::Menu); }},
        {"res/sound/game.mp3", [] { return renderMusic(Music::Game); }},
    };
}

bool writeSound(const std::string& root, const SoundSpec& spec) {
    const Samples samples = spec.render();
    const std::string ext = extensionOf(spec.name);
    // MP3 is the fallback for every extension other than .wav and .ogg, so a new format needs its
    // own branch here.
    const std::vector<unsigned char> bytes = ext == ".wav"   ? encodeWav(samples)
                                             : ext == ".ogg" ? encodeOgg(samples)
                                                             : encodeMp3(samples);
    // An empty result is how an encoder reports failure. Stopping here keeps an empty sound file
    // from being written.
    if (bytes.empty()) {
        std::fprintf(stderr, "assetgen: %s: encoder failed\n", spec.name.c_str());
        return false;
    }
    return writeBinaryFile(root + "/" + placeOf(spec.name), bytes);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Drops the folder and the last extension: "res/assets/match.plist" gives "match". Without a dot,
// rfind returns npos and substr keeps the whole name.
std::string stemOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.substr(0, file.rfind('.'));
}

constexpr const char* kScoreFont = "res/assets/score.fnt";
constexpr const char* kScoreFontPage = "res/assets/score.png";
// The game's name for the font; its bytes are those of kShippedFont. This name and the licence's
// lack the "res/" prefix, so they must go through placeOf before being used as paths.
constexpr const char* kGameFont = "fonts/ariblk.ttf";
constexpr const char* kGameFontLicence = "fonts/ariblk-LICENSE.txt";

} // namespace

std::string placeOf(const std::string& name) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // "arrow.png" becomes "res/arrow.png" and "res/title.png" is unchanged, as is any result
    // passed in a second time.
    return name.rfind("res/", 0) == 0 ? name : "res/" + name;
}

// Built on the first call and kept until the program ends. allJobs stores references to the
// elements of this list and the other static ones, so they must stay in place and unchanged.
const std::vector<PictureSpec>& imageFiles() {
    static const std::vector<PictureSpec> files = makeImageFiles();
    return files;
}

const std::vector<PictureSpec>& supportImages() {
    static const std::vector<PictureSpec> files = makeSupportImages();
    return files;
}

const std::vector<AtlasSpec>& atlases() {
    static const std::vector<AtlasSpec> list = makeAtlases();
    return list;
}

const std::vector<AnimationFileSpec>& animationFiles() {
    static const std::vector<AnimationFileSpec> list = makeAnimationFiles();
    return list;
}

// The outputs of each job must list every file it writes. Pruning deletes files under the root
// that no job lists, apart from the Level folder, so a forgotten output would be removed right
// after it was generated.
std::vector<Job> allJobs() {
    std::vector<Job> jobs;
    // The big pictures first so the workers finish together.
    for (const AtlasSpec& a : atlases()) {
        // For "res/assets/match.plist" this is "res/assets/match.png". It has to agree with the
        // page file that atlas.write creates from the same folder and stem, and manifestText
        // repeats the same derivation.
        const std::string png = folderOf(a.plist) + "/" + stemOf(a.plist) + ".png";
        jobs.push_back({{a.plist, png}, [&a](const std::string& root) {
                            Atlas atlas;
                            for (const PictureSpec& f : a.frames) {
                                atlas.add(f.name, f.draw());
                            }
                            return atlas.write(root + "/" + folderOf(a.plist), stemOf(a.plist));
                        }});
    }
    // The list is a temporary that dies with the loop, so s is captured by copy; the particle jobs
    // below copy their entry in the same way. A reference would dangle by the time the job runs.
    for (const SoundSpec& s : soundFiles()) {
        jobs.push_back(
            {{placeOf(s.name)}, [s](const std::string& root) { return writeSound(root, s); }});
    }
    for (const PictureSpec& p : imageFiles()) {
        jobs.push_back(
            {{placeOf(p.name)}, [&p](const std::string& root) { return writePicture(root, p); }});
    }
    for (const PictureSpec& p : supportImages()) {
        jobs.push_back({{p.name}, [&p](const std::string& root) {
                            return savePng(p.draw(), root + "/" + p.name);
                        }});
    }
    for (const AnimationFileSpec& a : animationFiles()) {
        jobs.push_back({{a.plist}, [&a](const std::string& root) {
                            return writeTextFile(root + "/" + a.plist,
                                                 animationPlist(a.animations));
                        }});
    }
    for (const ParticleFile& p : particleFiles()) {
        jobs.push_back({{p.path}, [p](const std::string& root) {
                            return writeTextFile(root + "/" + p.path, emitterPlist(p.emitter));
                        }});
    }
    // The page is named "score.png" inside the .fnt text, without its folder, and is saved in the
    // same folder as that text. An empty text means the glyphs did not fit. The page is saved
    // first, and if that fails the text is not written.
    jobs.push_back({{kScoreFont, kScoreFontPage}, [](const std::string& root) {
                        const BitmapFont font = makeScoreFont(stemOf(kScoreFontPage) + ".png");
                        if (font.fnt.empty()) {
                            std::fprintf(stderr, "assetgen: %s: glyphs do not fit\n", kScoreFont);
                            return false;
                        }
                        return savePng(font.page, root + "/" + kScoreFontPage) &&
                               writeTextFile(root + "/" + kScoreFont, font.fnt);
                    }});
    // The licence copy is part of the same job, so a font without its licence counts as a failed
    // run.
    jobs.push_back({{placeOf(kGameFont), placeOf(kGameFontLicence)}, [](const std::string& root) {
                        return copyFile(kShippedFont, root + "/" + placeOf(kGameFont)) &&
                               copyFile(kShippedFontLicence,
                                        root + "/" + placeOf(kGameFontLicence));
                    }});
    return jobs;
}

// Draws and writes nothing. Names under [files] are those the game asks for, so most are listed
// without placeOf, while [support] holds paths under the root. "arrow.png" is listed so although
// its file is res/arrow.png.
std::string manifestText() {
    std::string out;
    out += "# Every asset name the game asks for; generated by isles-assetgen --manifest.\n";
    out += "# [files] are looked up through the search paths (\"\", \"res\", \"res/panelccs\"),\n";
    out += "# [support] are files only other files refer to (atlas pages, particle textures,\n";
    out += "# the font page and licence), [frames] live in the five atlases and\n";
    out += "# [animations] in the two animation files.\n";
    // Sets remove duplicates and sort by character, so reordering the tables leaves the text
    // unchanged. Numbers sort as text: target_10.png comes before target_2.png.
    std::set<std::string> files, support, frames, animations;
    for (const PictureSpec& p : imageFiles()) {
        files.insert(p.name);
    }
    for (const SoundSpec& s : soundFiles()) {
        files.insert(s.name);
    }
    for (const ParticleFile& p : particleFiles()) {
        // Particle files are named by the game as they stand, except the sparkle
        // file, which it names without the leading "res/".
        files.insert(p.path == "res/bgs/particle_texture.plist" ? "bgs/particle_texture.plist"
                                                                : p.path);
    }
    for (const AtlasSpec& a : atlases()) {
        files.insert(a.plist);
        support.insert(folderOf(a.plist) + "/" + stemOf(a.plist) + ".png");
        for (const PictureSpec& f : a.frames) {
            frames.insert(f.name);
        }
    }
    for (const AnimationFileSpec& a : animationFiles()) {
        files.insert(a.plist);
        for (const AnimationSpec& s : a.animations) {
            animations.insert(s.name);
        }
    }
    for (const PictureSpec& p : supportImages()) {
        support.insert(p.name);
    }
    files.insert(kScoreFont);
    support.insert(kScoreFontPage);
    files.insert(kGameFont);
    support.insert(placeOf(kGameFontLicence));
    auto section = [&](const char* title, const std::set<std::string>& names) {
        out += std::string("[") + title + "]\n";
        for (const std::string& n : names) {
            out += n + "\n";
        }
    };
    section("files", files);
    section("support", support);
    section("frames", frames);
    section("animations", animations);
    return out;
}

// A failed job does not stop the others: the rest of the set is still written and the result is
// false. If the fonts cannot be opened, nothing is written.
bool generateAll(const std::string& root, int threads) {
    if (!openFonts()) {
        return false;
    }
    // Built before any thread starts and only read afterwards, so the workers need no lock on it.
    std::vector<Job> jobs = allJobs();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // Each fetch-and-add hands out an index once, so no job runs twice, and a thread that
        // finishes early simply takes the next one. Every worker ends by drawing one index past
        // the end.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (!jobs[i].run(root)) {
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too: 4 threads means 3 in the pool plus
    // this one. Zero, one or a negative number runs everything on the caller.
    for (int t = 1; t < std::max(1, threads); ++t) {
        pool.emplace_back(worker);
    }
    worker();
    // Must come before closeFonts, as a worker may still be drawing text, and before ok is
    // returned, as a late job may still clear it.
    for (std::thread& t : pool) {
        t.join();
    }
    closeFonts();
    return ok;
}

} // namespace assetgen
