// The desktop game: an SDL2 window with an OpenGL ES 2 renderer, mouse and touch
// input, SDL2_mixer sound and the stand-in host around the same GameApplication the
// headless runs use. See --help for the options.
#include "menus/game_application.h"
#include "platform/assets/animation.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl/sdl_mixer_audio.h"
#include "platform/audio/sdl/silent_audio.h"
#include "platform/base/log.h"
#include "platform/base/memory_policy.h"
#include "platform/base/random.h"
#include "platform/base/ref.h"
#include "platform/engine/director.h"
#include "platform/engine/frame_recorder.h"
#include "platform/host/desktop/command_line.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/display_loss.h"
#include "platform/host/desktop/notice_overlay.h"
#include "platform/host/desktop/quit_signals.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/host/desktop/sdl_input.h"
#include "platform/host/desktop/sdl_view.h"
#include "platform/host/desktop/stats_overlay.h"
#include "platform/host/desktop/window_state.h"
#include "platform/render/gles2/gles2_renderer.h"
#include "platform/store/key_value_store.h"
#include "play_recording.h"
#include "sim/level_harness.h"
#include "sim/script.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The name errors are reported by, however the game was started.
constexpr const char* kGameName = "sweet-isles";
constexpr const char* kNoDisplay =
    "no display: run it on a desktop or under xvfb-run -a build/bin/sweet-isles";
// Longest step of game time one frame may take (a stalled window must not jump ahead).
constexpr double kMaxFrameSeconds = 0.25;
// How long a notice to the player (progress not being saved) stays over the game.
constexpr double kNoticeSeconds = 8.0;

// SDL's drivers that open no window anyone sees: it falls back to one of these when the
// display named cannot be opened.
bool driverShowsNoWindow(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    return name.empty() || name == "offscreen" || name == "dummy" || name == "evdev";
}

void installAudio(bool mute) {
    if (mute) {
        engine::Audio::install(std::make_unique<desktop::SilentAudio>());
        return;
    }
    desktop::installSdlAudio();
}

// Everything the running game holds on to, torn down in a safe order at the end.
struct Game {
    desktop::Options options;
    desktop::SdlView* view = nullptr; // owned by the director
    std::unique_ptr<engine::Gles2Renderer> renderer;
    std::unique_ptr<desktop::StatsOverlay> overlay;
    std::string noticeText; // "" = nothing to tell the player
    std::unique_ptr<desktop::NoticeOverlay> notice;
    engine::FrameRecorder recorder;
    engine::RenderStats gameStats;
    double fps = 0.0;
    bool quit = false;
    bool background = false;
    bool captureThisFrame = false;
    std::string capturePath;
    std::string windowStatePath; // "" = the window's place is not kept
    bool captureDone = false;
    bool captureOk = false;
    int exitCode = 0;

    // Runs while the drawn frame is still in the back buffer.
    void beforeSwap() {
        if (renderer == nullptr || view == nullptr) {
            return;
        }
        gameStats = renderer->lastFrameStats();
        // The notice is part of what the player sees, so a screenshot shows it too.
        if (!noticeText.empty() && notice == nullptr) {
            notice = std::make_unique<desktop::NoticeOverlay>(noticeText, kNoticeSeconds);
        }
        if (notice != nullptr && notice->isShown()) {
            renderer->setClearOnBegin(false);
            notice->draw(*renderer, engine::Director::getInstance()->getTotalTime());
            renderer->setClearOnBegin(true);
        }
        if (captureThisFrame) {
            captureThisFrame = false;
            const engine::Size frame = view->getFrameSize();
            const int w = int(frame.width), h = int(frame.height);
            captureOk = desktop::saveScreenshot(capturePath, w, h, renderer->readPixels(w, h));
            captureDone = true;
        }
        if (overlay != nullptr && overlay->isShown()) {
            renderer->setClearOnBegin(false);
            overlay->draw(*renderer, gameStats, fps);
            renderer->setClearOnBegin(true);
        }
    }

    void enterBackground(GameApplication& app, desktop::InputTranslator& input) {
        if (!background) {
            background = true;
            input.cancel();
            app.applicationDidEnterBackground();
        }
    }
    void enterForeground(GameApplication& app) {
        if (background) {
            background = false;
            app.applicationWillEnterForeground();
        }
    }
};

// A window or a screen of any shape shows the whole design between bars (a phone crops
// it instead): cropped, a landscape window lost the map's settings button and a tall
// one hid the board's top row under the boards.
void fitDesignToScreen() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getDesignResolutionSize();
    director->setDesignResolutionSize(design.width, design.height, desktop::kDesignPolicy);
}

void handleWindowEvent(const SDL_WindowEvent& e, Game& game, GameApplication& app,
                       desktop::InputTranslator& input) {
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        // The window system may have lost what the window showed: present it whole.
        if (game.renderer != nullptr) {
            game.renderer->invalidateWindow();
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        if (game.renderer != nullptr) {
            game.renderer->invalidateWindow();
        }
        game.view->refreshFrameSize();
        game.view->noteWindowMoved();
        engine::Director::getInstance()->updateDesignResolution();
        break;
    case SDL_WINDOWEVENT_MOVED:
        game.view->noteWindowMoved();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        game.enterBackground(app, input);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        game.enterForeground(app);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_LEAVE:
        if (input.isTouching() && e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.cancel();
        }
        break;
    default:
        break;
    }
}

void handleEvent(const SDL_Event& event, Game& game, GameApplication& app,
                 desktop::InputTranslator& input) {
    switch (event.type) {
    case SDL_QUIT:
        game.quit = true;
        return;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window, game, app, input);
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        game.enterBackground(app, input);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        game.enterForeground(app);
        return;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F3 && game.renderer) {
            if (!game.overlay) {
                // Made on first use: its font costs half a megabyte nobody else needs.
                game.overlay = std::make_unique<desktop::StatsOverlay>();
            }
            game.overlay->toggle();
        }
        if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11 && game.view) {
            game.view->toggleFullscreen();
            fitDesignToScreen();
        }
        if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F12 &&
            game.options.screenshot.empty()) {
            game.capturePath = desktop::nextScreenshotPath(".").string();
            game.captureThisFrame = true;
        }
        break;
    default:
        break;
    }
    input.handle(event);
}

int run(Game& game, GameApplication& app) {
    engine::Director* director = engine::Director::getInstance();
    desktop::InputTranslator input([&game](const engine::Vec2& p) {
        return game.view != nullptr ? game.view->windowToFramePixels(p) : p;
    });
    const bool shooting = !game.options.screenshot.empty();
    // Screenshots and recorded plays run on game time: one frame interval a frame.
    const bool fixedStep = shooting || !game.options.record.empty();
    const double wantSeconds = game.options.afterSeconds.value_or(0.0);
    const long wantFrames = game.options.afterFrames.value_or(0);
    long frames = 0;
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double fpsWindowStart = 0.0;
    long fpsFrames = 0;

    while (!game.quit && !desktop::quitSignalled()) {
        SDL_Event event;
        if (!director->isAnimating()) {
            // In the background nothing runs: wait for the window to come back.
            if (SDL_WaitEventTimeout(&event, 100) != 0) {
                handleEvent(event, game, app, input);
            }
            last = SDL_GetPerformanceCounter();
        }
        while (SDL_PollEvent(&event) != 0) {
            handleEvent(event, game, app, input);
        }
        game.view->followPlacement();
        if (game.quit || !director->isAnimating()) {
            continue;
        }

        const double interval = director->getAnimationInterval();
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(ticksPerSecond);
        if (fixedStep) {
            dt = interval; // screenshots are taken on game time, however slow drawing is
        }
        dt = std::clamp(dt, 0.0, kMaxFrameSeconds);
        last = now;

        if (shooting && !game.captureThisFrame && !game.captureDone) {
            const bool due = wantFrames > 0 ? frames + 1 >= wantFrames
                                            : director->getTotalTime() + dt >= wantSeconds - 1e-9;
            if (due) {
                game.capturePath = game.options.screenshot;
                game.captureThisFrame = true;
            }
        }

        const unsigned long presentedBefore = game.view->presentedFrames();
        director->mainLoop(float(dt));
        if (game.view->presentedFrames() == presentedBefore) {
            game.view->present();
        }
        ++frames;

        fpsFrames++;
        const double clock = double(SDL_GetPerformanceCounter()) / double(ticksPerSecond);
        if (clock - fpsWindowStart >= 0.5) {
            game.fps = fpsWindowStart > 0.0 ? double(fpsFrames) / (clock - fpsWindowStart) : 0.0;
            fpsWindowStart = clock;
            fpsFrames = 0;
        }

        if (shooting && game.captureDone) {
            return game.captureOk ? 0 : 1;
        }
        if (!shooting) {
            // Without vsync (some X servers) keep to the frame interval.
            const double spent = double(SDL_GetPerformanceCounter() - now) / double(ticksPerSecond);
            if (spent < interval * 0.9) {
                SDL_Delay(Uint32((interval - spent) * 1000.0));
            }
        }
    }
    return 0;
}

// The player's saved progress: --store, else $XDG_DATA_HOME (or ~/.local/share)
// /sweet-isles/progress.xml. Without a home folder the game still runs and keeps its
// progress for this run only. Returns the file's path ("" when there is none).
std::string openProgressStore(const std::string& requested) {
    namespace fs = std::filesystem;
    fs::path path = requested;
    if (path.empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (data != nullptr && *data == '/') {
            path = fs::path(data) / "sweet-isles" / "progress.xml";
        } else if (home != nullptr && *home == '/') {
            path = fs::path(home) / ".local" / "share" / "sweet-isles" / "progress.xml";
        } else {
            engine::log("store: no home folder; progress is kept for this run only");
            return "";
        }
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
    if (ec) {
        engine::log("store: cannot create \"" + path.parent_path().string() + "\" (" +
                    ec.message() + "); progress is kept for this run only");
        return "";
    }
    engine::KeyValueStore::getInstance()->open(path.string());
    return path.string();
}

// Plays the --script scenario in the window, frame by frame on game time. With
// --screenshot the frame after the script is saved and the game exits (the status);
// otherwise -1: the player goes on from where the script left the game. The script plays
// with the application's progress and settings.
int playScript(Game& game, GameApplication& app) {
    std::ifstream in(game.options.script);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the script \"%s\"\n", kGameName,
                     game.options.script.c_str());
        return 2;
    }
    sim::HarnessOptions options;
    options.attach = true;
    options.progress = &app.progress();
    options.settings = &app.settings();
    // SIGTERM ends a script as it ends free play: through the normal shutdown.
    options.stopRequested = [] { return desktop::quitSignalled(); };
    sim::LevelHarness harness(options);
    sim::ScriptRunner runner(harness, std::cout, std::cerr, kGameName);
    const sim::ScriptRunner::Status status = runner.run(in);
    if (status != sim::ScriptRunner::Ok) {
        return int(status);
    }
    if (game.options.screenshot.empty()) {
        return -1;
    }
    game.capturePath = game.options.screenshot;
    game.captureThisFrame = true;
    harness.step(1);
    return game.captureDone && game.captureOk ? 0 : 1;
}

void shutdown(Game& game) {
    // A save handed to the writer thread just before the window closed (or a SIGTERM)
    // reaches the disk before the process ends.
    engine::KeyValueStore::getInstance()->finishWrites();
    // A run that does not save its progress leaves the window's place to the run that does.
    if (game.view != nullptr && !game.windowStatePath.empty() &&
        engine::KeyValueStore::getInstance()->notSaving().empty()) {
        desktop::saveWindowState(game.windowStatePath, game.view->placement());
    }
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(nullptr);
    game.overlay.reset();
    // Scenes and cached textures go while the context still exists, then the renderer,
    // and the window and its context last (with the director's view).
    engine::Director::reset();
    engine::AutoreleasePool::drain();
    engine::AnimationCache::getInstance()->removeAll();
    engine::SpriteFrameCache::getInstance()->removeAll();
    engine::TextureCache::getInstance()->removeAllTextures();
    game.renderer.reset();
    engine::Audio::install(std::make_unique<desktop::SilentAudio>());
}

} // namespace

int main(int argc, char** argv) {
    engine::keepBigBuffersOutOfTheHeap();
    const std::string program = argc > 0 ? argv[0] : "sweet-isles";
    const desktop::ParseResult parsed =
        desktop::parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", kGameName, parsed.error.c_str(),
                     desktop::usageText(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desktop::usageText(program).c_str(), stdout);
        return 0;
    }
    const desktop::StartupProblem problem = desktop::checkStartup(
        parsed.options, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    std::string assetError;
    const std::string assetRoot = engine::FileUtils::locateAssetRoot(program, &assetError);
    if (problem.exitStatus != 0 || !assetError.empty()) {
        std::fprintf(stderr, "%s: %s\n", kGameName,
                     (problem.exitStatus != 0 ? problem.message : assetError).c_str());
        return problem.exitStatus != 0 ? problem.exitStatus : 1;
    }

    engine::setDebugToStderr(parsed.options.verbose);
    Game game;
    game.options = parsed.options;
    if (game.options.seed) {
        engine::seedRandom(*game.options.seed);
    }
    engine::FileUtils::getInstance()->setAssetRoot(assetRoot);
    const std::string progressPath = openProgressStore(game.options.storePath);
    // Screenshot runs always open the same window and leave the saved place alone.
    if (!progressPath.empty() && game.options.screenshot.empty()) {
        game.windowStatePath = desktop::windowStatePathFor(progressPath);
    }
    if (const std::string& why = engine::KeyValueStore::getInstance()->notSaving(); !why.empty()) {
        game.noticeText = "Not saving: " + why;
    }
    if (!game.options.statsPath.empty() && !game.recorder.open(game.options.statsPath)) {
        return 2;
    }
    game.recorder.attach(*engine::Director::getInstance());

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s (%s)\n", kNoDisplay, SDL_GetError());
        return 1;
    }
    if (game.options.screenshot.empty() && driverShowsNoWindow(SDL_GetCurrentVideoDriver())) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "%s: no display could be opened (DISPLAY=\"%s\"; SDL found only its "
                     "\"%s\" driver, which shows no window): run it on a desktop or under "
                     "xvfb-run; only --screenshot runs without one\n",
                     program.c_str(), display != nullptr ? display : "",
                     SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "");
        SDL_Quit();
        return 1;
    }
    installAudio(game.options.mute);
    desktop::installDesktopHost(!game.options.noVideo, [&game] { game.quit = true; });

    int status = 0;
    {
        GameApplication app;
        // A recorded play starts its level itself, as the runner does.
        GameApplication::setStartLevel(game.options.record.empty() ? game.options.level : 0);
        const engine::Size windowSize(float(game.options.windowWidth),
                                      float(game.options.windowHeight));
        GameApplication::setViewFactory([&game, windowSize](const std::string& name) {
            desktop::SdlView* view = desktop::SdlView::create(
                name, windowSize, engine::Application::getGLContextAttrs());
            if (view == nullptr) {
                return static_cast<engine::View*>(nullptr);
            }
            game.view = view;
            game.view->setBeforeSwap([&game] { game.beforeSwap(); });
            if (!game.windowStatePath.empty()) {
                if (const auto saved = desktop::loadWindowState(game.windowStatePath)) {
                    view->restorePlacement(*saved, game.options.windowWidth > 0);
                }
            }
            game.renderer = std::make_unique<engine::Gles2Renderer>();
            game.renderer->setWindowKeepsPicture(view->keepsPicture());
            view->setPresentArea([&game] { return game.renderer->takePresentArea(); });
            view->setPictureLost([&game] { game.renderer->invalidateWindow(); });
            engine::Director::getInstance()->setRenderer(game.renderer.get());
            return static_cast<engine::View*>(view);
        });
        app.initGLContextAttrs();
        if (!app.applicationDidFinishLaunching() || game.view == nullptr) {
            std::fprintf(stderr, "%s (the window could not be opened)\n", kNoDisplay);
            status = 1;
        } else if (!game.renderer->isReady()) {
            std::fprintf(stderr, "sweet-isles: the OpenGL ES 2 renderer could not start\n");
            status = 1;
        } else {
            desktop::exitWhenDisplayIsLost();
            desktop::installQuitSignals();
            fitDesignToScreen();
            PlayRecording recording;
            if (!game.options.record.empty()) {
                const std::uint32_t seed =
                    game.options.seed ? *game.options.seed : std::random_device{}();
                status =
                    recording.begin(game.options.record, seed, game.options.level, app) ? -1 : 2;
            } else {
                status = game.options.script.empty() ? -1 : playScript(game, app);
            }
            if (status < 0) {
                status = run(game, app);
            }
            recording.end();
        }
        GameApplication::setViewFactory(nullptr);
        shutdown(game);
        if (!game.recorder.close() && status == 0) {
            status = 1; // the statistics are cut short; the log named the file
        }
    }
    SDL_Quit();
    return status;
}
