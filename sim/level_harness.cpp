// The level harness: headless engine boot and teardown, level start, clock, cell
// edits, input and the JSON dump shared by the scenario runner and the tests.
#include "sim/level_harness.h"

#include "game/core/constants.h"
#include "game/core/controller.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/navigation.h"
#include "game/core/utility.h"
#include "platform/assets/animation.h"
#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/input_file.h"
#include "platform/assets/sprite_frame.h"
#include "platform/audio/headless/headless_audio.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/director.h"
#include "platform/host/host_bridge.h"
#include "platform/render/headless/headless_renderer.h"
#include "platform/store/key_value_store.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <unistd.h>

namespace sim {

namespace fs = std::filesystem;

namespace {

// The clock constant shared by the director's interval and by the seconds-to-frames arithmetic in
// wait, settle and waitForEntry; changing it in one place only would make those durations drift
// from the frames really run.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1136.0f;
constexpr float kLevelFade = 0.2f;
// Simulated seconds, counted in frames and not by a wall clock: at 60 frames a second the limit is
// about 600 steps, however fast the machine runs them.
constexpr double kEntryTimeout = 10.0;
constexpr float kSwipeDistance = 40.0f;
constexpr int kPieceZ = 11;
// Three checks in a row have two frames between them, 2/60 = 0.033 s, which is longer than the
// tick; two checks would span only 0.017 s and could both fall between two ticks.
constexpr int kStillChecksForSettle = 3; // spans at least one 0.02 s tick at 60 fps

constexpr const char* kAtlases[] = {"res/assets/gameplayimages.plist",
                                    "res/assets/levelpageElements.plist", "res/assets/match.plist",
                                    "res/assets/panelplist.plist", "res/assets/worlds.plist"};
constexpr const char* kAnimationFiles[] = {"res/assets/myanimatio.plist",
                                           "res/assets/levelpageanimation.plist"};

// Headless audio that also reports what was played as harness events.
class RecordingAudio : public engine::HeadlessAudio {
public:
    explicit RecordingAudio(std::function<void(std::string)> sink) : sink_(std::move(sink)) {}
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override {
        // The event goes out before the backend is called and does not depend on what the backend
        // returns.
        sink_("sound " + file);
        // The backend's own call list is for short tests; a long run would keep every
        // sound of every swipe. The harness's event log is what runs read.
        if (calls().size() >= sim::LevelHarness::kMaxPendingEvents) {
            // Empties only the backend's call list, so calls() holds the recent sounds and not the
            // whole run.
            clear();
        }
        return HeadlessAudio::playEffect(file, loop, pitch, pan, gain);
    }
    void playBackgroundMusic(const std::string& file, bool loop) override {
        sink_("music " + file);
        HeadlessAudio::playBackgroundMusic(file, loop);
    }

private:
    std::function<void(std::string)> sink_;
};

// Covers every row, the reservoir above the visible board included. Code that indexes stones must
// also check the row against kVisibleRows.
bool inBoard(int r, int c) {
    return r >= 0 && r < isles::kRows && c >= 0 && c < isles::kColumns;
}

// Picks the frame by precedence: stone code, stone colour, colour bomb, item colours 6 to 8, then
// the special kind. An earlier match hides a later one: colour 7 with the row special gives
// special_7.png, while colour 3 with it gives row3.png.
std::string frameFor(int r, int c, int color, int special) {
    // Stones are looked up only for visible rows; a reservoir row counts as having none.
    const int stone = r < isles::kVisibleRows ? GameScene::stones[r][c] : 0;
    // Code 30, which setStone accepts, is outside this range, so such a cell shows the frame of
    // its piece.
    if (stone >= 1 && stone < 30) {
        return "stone_" + std::to_string(stone) + ".png";
    }
    // Reached when the piece has the stone colour but the cell has no code from 1 to 29; it still
    // needs a stone picture.
    if (color == isles::kColorStone) {
        return "stone_1.png";
    }
    if (color == isles::kColorBomb || special == isles::kSpecialColorBomb) {
        return "12.png";
    }
    if (color >= 6 && color <= 8) {
        return "special_" + std::to_string(color) + ".png";
    }
    const std::string n = std::to_string(color);
    switch (special) {
    case isles::kSpecialRow:
        return "row" + n + ".png";
    case isles::kSpecialColumn:
        return "column" + n + ".png";
    case isles::kSpecialTL:
        return "tandl_" + n + ".png";
    // Kind 0 ends here, so colour 2 without a special gives simple2.png.
    default:
        return "simple" + n + ".png";
    }
}

} // namespace

// The match is exact and case-sensitive, and on failure out keeps the value it had.
bool parseDirection(const std::string& text, Direction& out) {
    if (text == "left") {
        out = Direction::Left;
    } else if (text == "right") {
        out = Direction::Right;
    } else if (text == "up") {
        out = Direction::Up;
    } else if (text == "down") {
        out = Direction::Down;
    } else {
        return false;
    }
    return true;
}

// --- LevelSpec --------------------------------------------------------------------------

LevelSpec::LevelSpec() {
    // Only "a" needs filling, reservoir rows included; "b" and target_2 are already zero from
    // their initialisers.
    for (auto& row : a) {
        row.fill(1);
    }
}

// Flips the text, which reads from the top, into rows counted from the bottom: string 0 fills row
// 7 and string 7 fills row 0. Short input leaves the remaining cells as they were, extra strings
// or characters are ignored, and the reservoir rows 8 to 15 are never touched. Returns the spec so
// that calls can be chained.
LevelSpec& LevelSpec::board(const std::vector<std::string>& rowsTopFirst) {
    for (std::size_t i = 0; i < rowsTopFirst.size() && i < 8; ++i) {
        const std::size_t r = 7 - i;
        const std::string& line = rowsTopFirst[i];
        for (std::size_t c = 0; c < line.size() && c < 8; ++c) {
            if (line[c] >= '0' && line[c] <= '9') {
                a[r][c] = line[c] - '0';
            }
        }
    }
    return *this;
}

// Writes the members under the keys of a level file. Rows go out in array order, row 0 (the
// bottom) first, which is the reverse of what board() takes.
std::string LevelSpec::toJson() const {
    rapidjson::StringBuffer out;
    DumpWriter w(out);
    w.StartObject();
    w.Key("target");
    w.Int(target);
    w.Key("gap");
    w.Int(gap);
    w.Key("move");
    w.Int(move);
    w.Key("a");
    w.StartArray();
    for (const auto& row : a) {
        w.StartArray();
        for (int v : row) {
            w.Int(v);
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("b");
    w.StartArray();
    for (const auto& row : b) {
        w.StartArray();
        for (int v : row) {
            w.Int(v);
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("target_2");
    w.StartArray();
    for (int v : target_2) {
        w.Int(v);
    }
    w.EndArray();
    w.EndObject();
    return out.GetString();
}

// --- boot and teardown --------------------------------------------------------------------

struct LevelHarness::Impl {
    std::unique_ptr<engine::HeadlessRenderer> renderer;
    engine::StandInHost* host = nullptr; // owned by engine::Host
    fs::path tempDir;
    bool tempDirTried = false; // a folder made during play is tried for once
    bool levelDirSearched = false;
    int logSink = -1;
    engine::Vec2 lastTouch;
    bool touching = false;
    std::vector<std::string> baseSearchPaths;
    bool attached = false;
    std::function<bool()> stopRequested;
};

namespace {

// The loading scene's preload; the caches outlive one harness, so a process that boots
// many harnesses decodes the atlases once.
void preloadFrames() {
    // One frame stands for the whole preload: once simple1.png is cached, the atlases and the
    // animation files are all taken as loaded and skipped.
    if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("simple1.png")) {
        for (const char* atlas : kAtlases) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        }
        for (const char* file : kAnimationFiles) {
            engine::AnimationCache::getInstance()->addAnimationsWithFile(file);
        }
    }
}

// An empty scene whose one layer bears a menu screen's name.
engine::Scene* standIn(const char* name) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}

// Without the menus (the gameplay tests link none), a level left for one lands on its
// stand-in, so sceneName() still says where the level went. A GameHarness installs the
// real screens over these.
void installStandInMenus() {
    isles::installSceneFactory(isles::Destination::WorldMap, [] { return standIn("worldmap"); });
    isles::installSceneFactory(isles::Destination::LevelSelection,
                               [] { return standIn("levelselect"); });
}

// A private folder for level files given as text; empty when none could be made. The
// names' random part comes from `draw`.
fs::path makeTempDir(const std::function<int()>& draw) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec || base.empty()) {
        return {}; // never a folder of our own inside wherever the program was started
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path dir =
            base / ("isles-harness-" + std::to_string(::getpid()) + "-" + std::to_string(draw()));
        if (fs::create_directory(dir, ec)) {
            return dir;
        }
    }
    return {};
}

// Made before the seed is set (or, attached, where it always was made), the folder's
// name is drawn from the shared source.
fs::path makeTempDirBeforeSeeding() {
    return makeTempDir([] { return engine::randomInt(0, 1 << 30); });
}

// Made later, during play, the name must not take a draw from the shared source: that
// would change every deal after it.
fs::path makeTempDirDuringPlay() {
    static std::random_device device;
    return makeTempDir([] { return int(device() & 0x3fffffffu); });
}

} // namespace

void LevelHarness::attach() {
    impl_->logSink =
        engine::addLogSink([this](const std::string& line) { pushEvent("log " + line); });
    engine::Host::setObserver([this](const std::string& method) { pushEvent("host " + method); });
    impl_->baseSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    preloadFrames();
    impl_->tempDir = makeTempDirBeforeSeeding();
    impl_->tempDirTried = true;
    addGameDumpFields(*this);
}

LevelHarness::LevelHarness(const HarnessOptions& options) : impl_(std::make_unique<Impl>()) {
    if (options.progress != nullptr) {
        progress_ = options.progress;
    }
    if (options.settings != nullptr) {
        settings_ = options.settings;
    }
    impl_->attached = options.attach;
    impl_->stopRequested = options.stopRequested;
    if (options.attach) {
        attach();
        return;
    }
    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();

    auto* view = new engine::View();
    view->setViewName("isles-sim");
    view->setFrameSize(engine::Size(kDesignWidth, kDesignHeight));
    director->setOpenGLView(view);
    view->release();
    if (options.draw) {
        impl_->renderer = std::make_unique<engine::HeadlessRenderer>();
        director->setRenderer(impl_->renderer.get());
    }
    director->setFramesDrawn(options.draw);
    director->setAnimationInterval(kFrame);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                      engine::ResolutionPolicy::NoBorder);

    engine::setLogToStderr(options.logToStderr);
    impl_->logSink =
        engine::addLogSink([this](const std::string& line) { pushEvent("log " + line); });
    // Every host call is an event, whichever backend answers it.
    engine::Host::setObserver([this](const std::string& method) { pushEvent("host " + method); });

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const char* env = std::getenv("ISLES_ASSETS");
    files->setAssetRoot(env && *env ? std::string(env) : engine::FileUtils::locateAssetRoot(""));
    files->setSearchPaths({""});
    files->addSearchPath("res");
    files->addSearchPath("res/panelccs");
    impl_->baseSearchPaths = files->getSearchPaths();

    engine::clearMissingAssets();
    preloadFrames();

    engine::Audio::install(
        std::make_unique<RecordingAudio>([this](std::string e) { pushEvent(std::move(e)); }));
    auto host = std::make_unique<engine::StandInHost>();
    impl_->host = host.get();
    engine::Host::install(std::move(host));

    // A harness whose store lives in memory makes its folder only when a level given as
    // text needs it (the bot plays the game's own files and never does).
    if (!options.storeInMemory) {
        impl_->tempDir = makeTempDirBeforeSeeding();
        impl_->tempDirTried = true;
    }
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    if (options.storeInMemory) {
        store->open("");
        store->clear();
    } else if (options.storePath.empty()) {
        // Without a temporary folder (a full disk, TMPDIR naming no folder) the store
        // lives in memory: never a "store.xml" in the folder the program started from.
        store->open(impl_->tempDir.empty() ? std::string()
                                           : (impl_->tempDir / "store.xml").string());
        store->clear();
    } else {
        store->open(options.storePath);
    }

    // Game state that lives for the process starts each harness from scratch.
    Utility::boardOffset = 0;
    LevelFileSequence fresh;
    fresh.keepLevelSetOf(Controller::levelFiles);
    Controller::levelFiles = std::move(fresh);
    installStandInMenus();

    engine::seedRandom(options.seed);
    director->runWithScene(engine::Scene::create());
    addGameDumpFields(*this);
}

LevelHarness::~LevelHarness() {
    if (impl_->attached) {
        // The game goes on as the script left it; only the harness's own traces go.
        engine::removeLogSink(impl_->logSink);
        engine::Host::setObserver(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths(impl_->baseSearchPaths);
        std::error_code ec;
        if (!impl_->tempDir.empty()) {
            fs::remove_all(impl_->tempDir, ec);
        }
        return;
    }
    engine::Director::reset();
    engine::AutoreleasePool::drain();
    engine::Audio::install(std::make_unique<engine::HeadlessAudio>());
    engine::Host::install(std::make_unique<engine::StandInHost>());
    engine::Host::setObserver(nullptr);
    engine::removeLogSink(impl_->logSink);
    engine::setLogToStderr(true);
    engine::FileUtils::getInstance()->setSearchPaths(impl_->baseSearchPaths);
    engine::KeyValueStore::getInstance()->open("");
    if (!impl_->tempDir.empty()) {
        std::error_code ec;
        fs::remove_all(impl_->tempDir, ec);
    }
}

// Only for a harness that booted the engine itself. In attach mode there is no host of its own,
// and standInHost() is the one to ask.
engine::StandInHost& LevelHarness::host() {
    return *impl_->host;
}

// Looks at whichever host is installed at the moment of the call, not at the one this harness
// made, so it works in attach mode too.
engine::StandInHost* LevelHarness::standInHost() const {
    return dynamic_cast<engine::StandInHost*>(&engine::Host::get());
}

// --- levels ---------------------------------------------------------------------------------

bool LevelHarness::startLevel(int n) {
    Controller::levelNo = n;
    engine::Scene* scene = Controller::createScene(progress(), settings());
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kLevelFade, scene));
    return waitForEntry();
}

bool LevelHarness::startLevelJson(const std::string& json, int n) {
    if (impl_->tempDir.empty() && !impl_->tempDirTried) {
        impl_->tempDir = makeTempDirDuringPlay();
    }
    impl_->tempDirTried = true;
    if (impl_->tempDir.empty()) {
        engine::log("Level harness: no temporary folder for inline levels");
        return false;
    }
    const fs::path dir = impl_->tempDir / "levels";
    const fs::path file = dir / "Level" / (std::to_string(n) + ".json");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << json;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(dir.string(), true);
    // The level file is read while the gameplay root is made; the copy is gone before
    // any later level with the same number is started.
    Controller::levelNo = n;
    engine::Scene* scene = Controller::createScene(progress(), settings());
    files->setSearchPaths(impl_->baseSearchPaths);
    fs::remove(file, ec);
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kLevelFade, scene));
    return waitForEntry();
}

bool LevelHarness::startLevelFile(const std::string& path, int n) {
    // The game reads the level as "Level/N.json"; its messages name the file given.
    const std::string gameName = "Level/" + std::to_string(n) + ".json";
    const engine::LogRewrite named("\"" + gameName + "\"", "\"" + path + "\"");
    // The game's own file for that number (what the bot plays) is started as level
    // selection starts it, read once by the game's own reader; any other file is played
    // from a private copy.
    std::error_code ec;
    const std::string own = engine::FileUtils::getInstance()->fullPathForFilename(gameName);
    if (!own.empty() && fs::equivalent(fs::path(path), fs::path(own), ec) && !ec) {
        return startLevel(n);
    }
    // Looked at before it is read: a folder or a device is no level file, and one
    // larger than any level could be is not read into memory.
    std::string text;
    if (const std::string problem = engine::readInputFile(path, kMaxLevelFileBytes, text);
        !problem.empty()) {
        engine::log("Level file \"" + path + "\": the path " + problem);
        return false;
    }
    return startLevelJson(text, n);
}

bool LevelHarness::waitForEntry() {
    engine::Director* director = engine::Director::getInstance();
    step(1); // the replacement and its fade start on the next frame
    double waited = 0;
    // The time limit keeps a fade that never ends from hanging the run.
    while (director->isInTransition() && waited < kEntryTimeout) {
        step(1);
        waited += kFrame;
    }
    // A live GameScene alone is not enough: the root in the running scene must be a Controller and
    // must own that same board, so a board belonging to another root does not count as success.
    return game() != nullptr && controller() != nullptr && controller()->boardScene == game();
}

GameScene* LevelHarness::game() const {
    return GameScene::current;
}

Controller* LevelHarness::controller() const {
    // Takes the running scene as it is. During a fade that is the transition itself, which
    // sceneName() looks through and this does not.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) {
        return nullptr;
    }
    // The cast turns the first child of a menu scene into nullptr.
    return dynamic_cast<Controller*>(scene->getChildren().front());
}

// --- clock ----------------------------------------------------------------------------------

bool LevelHarness::stopRequested() const {
    return impl_->stopRequested && impl_->stopRequested();
}

void LevelHarness::step(int frames) {
    for (int i = 0; i < frames && !stopRequested(); ++i) {
        loop_.step(1);
        noteScene();
    }
}

void LevelHarness::wait(double seconds) {
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.02 s is 1.2 and so 1 frame, and anything
    // under half a frame runs none. Truncating could lose a frame when the division lands just
    // below a whole number.
    step(static_cast<int>(std::lround(seconds / kFrame)));
}

bool LevelHarness::isSettled() const {
    // Each part covers a different kind of waiting: input switched off, pieces still moving, or a
    // scene fade under way.
    return GameScene::isInputEnabled() && !GameScene::isBoardBusy() &&
           !engine::Director::getInstance()->isInTransition();
}

bool LevelHarness::settle(double maxSeconds) {
    const int maxFrames = static_cast<int>(std::lround(maxSeconds / kFrame));
    int still = 0;
    for (int i = 0; i <= maxFrames; ++i) {
        still = isSettled() ? still + 1 : 0;
        if (still >= kStillChecksForSettle || stopRequested()) {
            return true;
        }
        if (i < maxFrames) {
            step(1);
        }
    }
    return false;
}

void LevelHarness::holdTick(bool hold) {
    // Does nothing when no level is running.
    if (GameScene* g = game()) {
        if (hold) {
            g->stopTick();
        } else {
            g->scheduleTick();
        }
    }
}

// --- cells ----------------------------------------------------------------------------------

bool LevelHarness::setPiece(int r, int c, int color, int special) {
    if (!inBoard(r, c) || !GameScene::boardLayer() || special < 0 || special > 4) {
        return false;
    }
    const bool known = color == isles::kColorStone || color == isles::kColorEmpty ||
                       color == isles::kColorNone || (color >= 1 && color <= 8) ||
                       color == isles::kColorBomb;
    Candy* piece = GameScene::pieceAt(r, c);
    if (!known || !piece) {
        return false;
    }
    // No piece ever stands on a gap; a painted board keeps the level's shape.
    const Tiles* tile = GameScene::cellAt(r, c);
    if (color != isles::kColorNone && (!tile || tile->kind == 0)) {
        return false;
    }
    piece->color = color;
    piece->specialType = special;
    if (color == isles::kColorNone || color == isles::kColorEmpty) {
        piece->dropSprite();
        return true;
    }
    const std::string frame = frameFor(r, c, color, special);
    if (!piece->sprite) {
        MySprite* sprite = MySprite::createWithFrameCache(frame);
        if (!sprite) {
            return false;
        }
        sprite->initOptions(color, r, c);
        GameScene::boardLayer()->addChild(sprite, kPieceZ);
        piece->sprite = sprite;
    } else {
        piece->sprite->setSpriteFrame(frame);
        piece->sprite->setTag(color);
    }
    return true;
}

void LevelHarness::setColors(const std::vector<std::string>& rowsTopFirst) {
    // String 0 is row 7, and at most eight strings are used, so the reservoir rows keep their
    // pieces.
    for (std::size_t i = 0; i < rowsTopFirst.size() && i < 8; ++i) {
        const int r = 7 - static_cast<int>(i);
        const std::string& line = rowsTopFirst[i];
        for (std::size_t j = 0; j < line.size() && j < 8; ++j) {
            const int c = static_cast<int>(j);
            const char ch = line[j];
            if (ch >= '0' && ch <= '8') {
                // The special kind defaults to 0, so painting a plain colour also removes a
                // special the piece had. The result is ignored: a refused cell, such as a gap, is
                // skipped and the rest are still painted.
                setPiece(r, c, ch - '0');
            } else if (ch == 'b') {
                // A colour bomb is marked in both fields, the colour and the special kind.
                setPiece(r, c, isles::kColorBomb, isles::kSpecialColorBomb);
            } else if (ch == '-') {
                setPiece(r, c, isles::kColorEmpty);
            }
        }
    }
}

bool LevelHarness::setKind(int r, int c, int k) {
    if (!inBoard(r, c) || !game() || !GameScene::cellAt(r, c)) {
        return false;
    }
    GameScene::cellAt(r, c)->kind = k;
    game()->ice();
    return true;
}

bool LevelHarness::setStone(int r, int c, int n) {
    if (!inBoard(r, c) || r >= isles::kVisibleRows || !game() || n < 0 || n > 30) {
        return false;
    }
    Candy* piece = GameScene::pieceAt(r, c);
    GameScene::stones[r][c] = n;
    if (n == 0 && piece && piece->color == isles::kColorStone) {
        // The stone is gone; the cell keeps a plain piece (set another with setPiece).
        setPiece(r, c, 1);
    }
    game()->stone();
    return true;
}

// --- input ----------------------------------------------------------------------------------

engine::Vec2 LevelHarness::cellCentre(int r, int c) const {
    return Utility::cellCentre(r, c);
}

void LevelHarness::touch(int r, int c) {
    tapDown(cellCentre(r, c));
}

// The one way a finger goes down; touch, tap and press all come through here, which keeps touching
// and lastTouch in step with the loop.
void LevelHarness::tapDown(const engine::Vec2& p) {
    // There is only one finger. One still down is lifted at its last point first, so the game gets
    // an up for every down.
    if (impl_->touching) {
        loop_.touchUp(impl_->lastTouch);
    }
    loop_.touchDown(p);
    impl_->touching = true;
    impl_->lastTouch = p;
}

void LevelHarness::drag(float dx, float dy) {
    if (!impl_->touching) {
        return;
    }
    // Measured from the start of the touch, not from the last point: drag(10, 0) followed by
    // drag(20, 0) ends 20 points to the right, not 30.
    impl_->lastTouch = loop_.touchStart() + engine::Vec2(dx, dy);
    loop_.touchMove(impl_->lastTouch);
}

void LevelHarness::release() {
    if (!impl_->touching) {
        return;
    }
    // The finger goes up where the last drag left it, or where it went down if it never moved.
    loop_.touchUp(impl_->lastTouch);
    impl_->touching = false;
}

void LevelHarness::swipe(int r, int c, Direction d) {
    touch(r, c);
    // The frames between down, move and up let the game's timers run at each stage of the gesture,
    // as with a real finger.
    step(1);
    switch (d) {
    case Direction::Left:
        drag(-kSwipeDistance, 0);
        break;
    case Direction::Right:
        drag(kSwipeDistance, 0);
        break;
    case Direction::Up:
        drag(0, kSwipeDistance);
        break;
    case Direction::Down:
        drag(0, -kSwipeDistance);
        break;
    }
    step(1);
    release();
    step(1);
}

void LevelHarness::tap(float x, float y) {
    tapDown(engine::Vec2(x, y));
    // Down and up both arrive before the next frame, so no timer runs while the finger is down.
    release();
    step(1);
}

void LevelHarness::press(float x, float y) {
    // No frame is run, and the finger stays down until release() or the next touch lifts it.
    tapDown(engine::Vec2(x, y));
}

void LevelHarness::keyBack() {
    loop_.keyPress(engine::KeyCode::Back);
    loop_.keyRelease(engine::KeyCode::Back);
}

// --- observing ------------------------------------------------------------------------------

std::string LevelHarness::sceneName() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* fade = scene != nullptr ? scene->asFade() : nullptr) {
        scene = fade->getInScene();
    }
    if (!scene || scene->getChildren().empty()) {
        return "";
    }
    return scene->getChildren().front()->getName();
}

void LevelHarness::noteScene() {
    const std::string name = sceneName();
    // Only a change of name is an event. Going from one level straight to another of the same name
    // gives none, while a nameless scene in between resets the memory and makes the next name
    // count again.
    if (name != lastScene_) {
        lastScene_ = name;
        if (!name.empty()) {
            pushEvent("scene " + name);
        }
    }
}

void LevelHarness::pushEvent(std::string e) {
    // With the limit at 4096, the event that finds the log full first pushes out the oldest 2048,
    // and the next 2048 can then be added before anything has to move again.
    if (events_.size() >= kMaxPendingEvents) {
        // Half at once, so a run that never takes its events pays for the move rarely.
        const std::size_t drop = kMaxPendingEvents / 2;
        events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(drop));
        // Adds up over several drops until the next take, so three of them are reported as 6144.
        droppedEvents_ += drop;
    }
    events_.push_back(std::move(e));
}

std::vector<std::string> LevelHarness::takeEvents() {
    std::vector<std::string> taken;
    if (droppedEvents_ > 0) {
        taken.reserve(events_.size() + 1);
        taken.push_back("log " + std::to_string(droppedEvents_) + " earlier events dropped");
        droppedEvents_ = 0;
        std::move(events_.begin(), events_.end(), std::back_inserter(taken));
        // The strings have been moved from but are still in the vector, so it has to be emptied by
        // hand.
        events_.clear();
        return taken;
    }
    // Swapping with a new vector hands over the events without copying them and leaves the log
    // empty.
    taken.swap(events_);
    return taken;
}

void LevelHarness::addDumpField(const std::string& key, DumpField field) {
    // Fields are written in the order they were added, and a key added twice appears twice in the
    // dump.
    extraFields_.emplace_back(key, std::move(field));
}

std::string LevelHarness::dumpJson() {
    noteScene();
    engine::Director* director = engine::Director::getInstance();
    const GameScene* g = game();
    rapidjson::StringBuffer out;
    DumpWriter w(out);
    w.StartObject();
    w.Key("t");
    // Whole milliseconds keep the dump stable across platforms.
    w.Double(std::round(director->getTotalTime() * 1000.0) / 1000.0);
    w.Key("scene");
    const std::string name = sceneName();
    w.String(name.c_str());
    w.Key("level");
    w.Int(GameScene::currentLevelNumber);
    w.Key("moves");
    // Before the level's scene exists (its fade in), what the level file said.
    w.Int(g ? GameScene::movesLeft() : Controller::levelFiles.levelStart().moves);
    w.Key("score");
    w.Int(g ? g->score : 0);
    w.Key("target");
    w.Int(Controller::levelFiles.levelStart().targetScore);
    w.Key("active");
    w.Bool(g && g->isLevelActive);
    w.Key("input");
    w.Bool(GameScene::isInputEnabled());
    w.Key("cells");
    w.StartArray();
    if (g) {
        for (int r = 0; r < isles::kRows; ++r) {
            w.StartArray();
            for (int c = 0; c < isles::kColumns; ++c) {
                const Candy* piece = GameScene::pieceAt(r, c);
                const Tiles* tile = GameScene::cellAt(r, c);
                w.StartArray();
                w.Int(piece ? piece->color : 0);
                w.Int(piece ? piece->specialType : 0);
                w.Int(tile ? tile->kind : 0);
                w.Int(r < isles::kVisibleRows ? GameScene::stones[r][c] : 0);
                w.Int(piece && piece->sprite ? 1 : 0);
                w.EndArray();
            }
            w.EndArray();
        }
    }
    w.EndArray();
    for (const auto& [key, field] : extraFields_) {
        w.Key(key.c_str());
        field(w);
    }
    w.Key("events");
    w.StartArray();
    for (const std::string& e : takeEvents()) {
        w.String(e.c_str());
    }
    w.EndArray();
    w.EndObject();
    return out.GetString();
}

} // namespace sim
