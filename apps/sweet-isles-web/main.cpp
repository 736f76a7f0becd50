// The web game: the same GameApplication as the desktop, on the page's canvas (WebGL 1)
// with SDL2_mixer sound, touch and mouse, progress in IndexedDB and the web host. The
// browser runs the frames (emscripten's main loop on animation frames); the store's
// writes and the background decodes run in each frame's spare time. The page reads the
// runner's dump and plays runner scripts through the isles_web_* calls.
#include "menus/game_application.h"
#include "menus/island_page_view.h"
#include "menus/level_page_view.h"
#include "platform/assets/file_utils.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl/sdl_mixer_audio.h"
#include "platform/base/idle_work.h"
#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/host/desktop/sdl_input.h"
#include "platform/host/web/web_host.h"
#include "platform/host/web/web_store.h"
#include "platform/host/web/web_view.h"
#include "platform/render/gles2/gles2_renderer.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "sim/level_harness.h"
#include "sim/press_targets.h"
#include "sim/script.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr const char* kAssetRoot = "/assets";
// A file every asset set holds: without it the packed assets did not arrive whole.
constexpr const char* kAssetWitness = "/assets/res/assets/gameplayimages.plist";
// Longest step of game time one frame may take (a tab that was hidden must not jump).
constexpr double kMaxFrameSeconds = 0.25;
// Idle work always gets this much of a frame, even one that ran long.
constexpr double kMinIdleSeconds = 0.002;

// Puts a problem on the page (over the canvas) and in the console.
void showProblem(const std::string& text) {
    engine::log("web: " + text);
    EM_ASM({ Module.islesProblem(UTF8ToString($0)); }, text.c_str());
}

struct WebGame {
    web::WebView* view = nullptr; // owned by the director
    std::unique_ptr<engine::Gles2Renderer> renderer;
    std::unique_ptr<GameApplication> app;
    std::unique_ptr<desktop::InputTranslator> input;
    std::unique_ptr<sim::LevelHarness> harness; // the page's view of the game's state
    web::IndexedDbFiles files;
    double lastSeconds = 0.0;
    bool background = false;
    bool paused = false; // the page's tests stop the clock while a script plays
    bool worldMapShown = false;

    void enterBackground() {
        if (!background) {
            background = true;
            input->cancel();
            app->applicationDidEnterBackground();
            // A hidden tab may be closed without a word: the last save goes now.
            engine::KeyValueStore::getInstance()->finishWrites();
        }
    }
    void enterForeground() {
        if (background) {
            background = false;
            app->applicationWillEnterForeground();
        }
    }
};

template <typename T> T* findNode(engine::Node* node) {
    if (node == nullptr) {
        return nullptr;
    }
    if (auto* found = dynamic_cast<T*>(node)) {
        return found;
    }
    for (engine::Node* child : node->getChildren()) {
        if (T* found = findNode<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

// Lives as long as the page: the runtime never exits (a page has no end of main).
WebGame* game() {
    static WebGame instance;
    return &instance;
}

void handleEvent(const SDL_Event& event, WebGame& g) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            g.enterBackground();
            return;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            g.enterForeground();
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            g.input->cancel();
            return;
        default:
            return;
        }
    }
    g.input->handle(event);
}

// The first frame that shows the world map whole (its fade over): the page's load time.
void noteWorldMap(WebGame& g) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (g.worldMapShown || dynamic_cast<engine::TransitionFade*>(scene) != nullptr ||
        findNode<IslandPageView>(scene) == nullptr) {
        return;
    }
    g.worldMapShown = true;
    EM_ASM({ Module.islesWorldMapAt = performance.now(); });
}

void frame() {
    WebGame& g = *game();
    engine::Director* director = engine::Director::getInstance();
    const double began = emscripten_get_now();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event, g);
    }
    if (g.view->refreshFrameSize()) {
        g.renderer->invalidateWindow();
        director->updateDesignResolution();
    }
    const double now = emscripten_get_now() / 1000.0;
    const double dt = std::clamp(now - g.lastSeconds, 0.0, kMaxFrameSeconds);
    g.lastSeconds = now;
    if (director->isAnimating() && !g.paused) {
        director->mainLoop(float(dt));
        g.renderer->takePresentArea(); // the browser shows the whole canvas anyway
        engine::KeyValueStore::getInstance()->reportWrites();
    }
    const double spent = emscripten_get_now() / 1000.0 - now;
    engine::runIdleWork(std::max(kMinIdleSeconds, director->getAnimationInterval() * 0.8 - spent));
    noteWorldMap(g);
    // The page's measurements ask for each frame's own time (game, drawing, idle work).
    EM_ASM(
        {
            if (Module.islesFrameTimes) {
                Module.islesFrameTimes.push(performance.now() - $0);
            }
        },
        began);
}

void installAudio() {
    // The browser holds the sound back until the first touch; the page resumes it then.
    desktop::installSdlAudio();
}

void openProgressStore(WebGame& g) {
    const std::string problem = web::saveFolderProblem();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    if (!problem.empty()) {
        engine::log("store: " + problem + "; progress is kept for this visit only");
        store->open("");
        return;
    }
    store->setFileLayer(&g.files);
    store->open(std::string(web::kSaveFolder) + "/progress.xml");
}

std::string jsonReply(int status, const std::string& output, const std::string& errors) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("status");
    w.Int(status);
    w.Key("output");
    w.String(output.c_str(), rapidjson::SizeType(output.size()));
    w.Key("errors");
    w.String(errors.c_str(), rapidjson::SizeType(errors.size()));
    w.EndObject();
    return buffer.GetString();
}

// A design point (y up) as a point of the page (CSS pixels, y down): the inverse of the
// director's frame-to-design mapping, which is a scale and a shift on each axis.
engine::Vec2 designToPage(const engine::Vec2& design, const WebGame& g) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 o = director->convertFramePixelToDesign({0, 0});
    const engine::Vec2 x = director->convertFramePixelToDesign({1, 0});
    const engine::Vec2 y = director->convertFramePixelToDesign({0, 1});
    const engine::Vec2 frame{(design.x - o.x) / (x.x - o.x), (design.y - o.y) / (y.y - o.y)};
    const engine::Vec2 unit = g.view->windowToFramePixels({1, 1});
    return {frame.x / unit.x, frame.y / unit.y};
}

} // namespace

extern "C" {

// Where a button of the running scene stands on the page, as [x, y] in CSS pixels, or
// null: "island N" on the world map, "level N" on level selection (N from 1), "cell"
// (row N, column M) on the board, or any name the runner's "press" knows. The page's
// tests tap and drag there like a finger.
EMSCRIPTEN_KEEPALIVE const char* isles_web_where(const char* what, int n, int m) {
    static std::string reply;
    WebGame& g = *game();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) {
        scene = fade->getInScene(); // during a fade, the scene fading in
    }
    std::optional<engine::Vec2> design;
    const std::string name = what != nullptr ? what : "";
    engine::ui::Button* button = nullptr;
    if (name == "island") {
        if (auto* map = findNode<IslandPageView>(scene); map && n >= 1 && n <= 4) {
            button = map->islands[std::size_t(n - 1)];
        }
    } else if (name == "level") {
        if (auto* select = findNode<LevelPageView>(scene);
            select && n >= 1 && n <= int(select->levelButtons.size())) {
            button = select->levelButtons[std::size_t(n - 1)];
        }
    } else if (name == "cell") {
        if (g.harness && n >= 0 && n < 16 && m >= 0 && m < 8) {
            design = g.harness->cellCentre(n, m); // board cells are laid out the same always
        }
    } else {
        design = sim::pressPoint(name);
    }
    if (button != nullptr && button->getParent() != nullptr) {
        design = button->getParent()->convertToWorldSpace(button->getPosition());
    }
    if (!design || g.view == nullptr) {
        reply = "null";
        return reply.c_str();
    }
    const engine::Vec2 page = designToPage(*design, g);
    reply = "[" + std::to_string(page.x) + "," + std::to_string(page.y) + "]";
    return reply.c_str();
}

// The back key: the page sends it for Escape's twin, the browser's back button.
EMSCRIPTEN_KEEPALIVE void isles_web_back() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(engine::KeyCode::Back, true);
    dispatcher->dispatchKey(engine::KeyCode::Back, false);
}

// The runner's dump of the running game (the JSON of isles-sim's "dump").
EMSCRIPTEN_KEEPALIVE const char* isles_web_dump() {
    static std::string reply;
    WebGame& g = *game();
    reply = g.harness ? g.harness->dumpJson() : "{}";
    return reply.c_str();
}

// Plays runner script lines on the running game, frame by frame on game time, then
// lets the game go on. {"status": 0 ok / 1 level not loaded / 2 script error,
// "output": the dumps, "errors": the messages}.
EMSCRIPTEN_KEEPALIVE const char* isles_web_run_script(const char* text) {
    static std::string reply;
    WebGame& g = *game();
    if (!g.harness) {
        reply = jsonReply(2, "", "the game has not started");
        return reply.c_str();
    }
    std::istringstream in(text != nullptr ? text : "");
    std::ostringstream out, errors;
    sim::ScriptRunner runner(*g.harness, out, errors);
    // The script's frames are not drawn: a browser would have to draw every one of them
    // before its next frame (minutes of software WebGL on a small machine), and only the
    // last is ever seen. That one is drawn whole afterwards.
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(nullptr);
    const int status = int(runner.run(in));
    director->setRenderer(g.renderer.get());
    g.renderer->invalidateWindow();
    director->mainLoop(0.0f);
    g.lastSeconds = emscripten_get_now() / 1000.0; // the script's frames were game time
    reply = jsonReply(status, out.str(), errors.str());
    return reply.c_str();
}

// The number of the last save known durable in IndexedDB, and of the last one made.
EMSCRIPTEN_KEEPALIVE int isles_web_durable_saves() {
    return web::durableSaves();
}
EMSCRIPTEN_KEEPALIVE int isles_web_asked_saves() {
    return web::askedSaves();
}

// Writes every queued save now (then its IndexedDB hand-over starts).
EMSCRIPTEN_KEEPALIVE void isles_web_flush() {
    engine::KeyValueStore::getInstance()->flush();
    engine::KeyValueStore::getInstance()->finishWrites();
}

// Saves `value` under the store key "web.probe" through the game's store (flushed and
// written at once): the page's tests make many saves in a row with it.
EMSCRIPTEN_KEEPALIVE void isles_web_save_probe(int value) {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setIntegerForKey("web.probe", value);
    store->flush();
    store->finishWrites();
}

// Stops (1) or restarts (0) the game's clock; frames still draw the picture.
EMSCRIPTEN_KEEPALIVE void isles_web_pause(int paused) {
    game()->paused = paused != 0;
    game()->lastSeconds = emscripten_get_now() / 1000.0;
}

} // extern "C"

int main() {
    WebGame& g = *game();
    std::error_code ec;
    if (!std::filesystem::exists(kAssetWitness, ec)) {
        showProblem(std::string("the packed assets hold no ") + kAssetWitness +
                    ": sweet-isles.data is missing or damaged");
        return 1;
    }
    engine::FileUtils::getInstance()->setAssetRoot(kAssetRoot);
    openProgressStore(g);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        showProblem(std::string("the page cannot start SDL (") + SDL_GetError() + ")");
        return 1;
    }
    installAudio();
    web::installWebHost();

    g.app = std::make_unique<GameApplication>();
    GameApplication::setViewFactory([&g](const std::string& name) {
        web::WebView* view = web::WebView::create(name, engine::Application::getGLContextAttrs());
        if (view == nullptr) {
            return static_cast<engine::View*>(nullptr);
        }
        g.view = view;
        g.renderer = std::make_unique<engine::Gles2Renderer>();
        // The canvas keeps its picture (web_pre.js): only what changed is drawn.
        g.renderer->setWindowKeepsPicture(true);
        engine::Director::getInstance()->setRenderer(g.renderer.get());
        return static_cast<engine::View*>(view);
    });
    g.app->initGLContextAttrs();
    if (!g.app->applicationDidFinishLaunching() || g.view == nullptr) {
        showProblem("this browser gives the page no WebGL, which the game needs to draw");
        return 1;
    }
    if (!g.renderer->isReady()) {
        showProblem("the WebGL renderer could not start (its shaders did not build)");
        return 1;
    }
    // A phone turns between portrait and landscape: the whole game shows either way,
    // between bars, and a tap maps through the same fit.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getDesignResolutionSize();
    director->setDesignResolutionSize(design.width, design.height,
                                      engine::ResolutionPolicy::ShowAll);
    g.input = std::make_unique<desktop::InputTranslator>([&g](const engine::Vec2& p) {
        return g.view != nullptr ? g.view->windowToFramePixels(p) : p;
    });
    sim::HarnessOptions attach;
    attach.attach = true;
    attach.progress = &g.app->progress();
    attach.settings = &g.app->settings();
    g.harness = std::make_unique<sim::LevelHarness>(attach);
    g.lastSeconds = emscripten_get_now() / 1000.0;
    EM_ASM({ Module.islesStarted(); });
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
