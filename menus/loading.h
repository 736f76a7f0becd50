// The loading scene: the title picture with a progress bar that fills one percent a
// frame while every sprite-frame atlas and animation file is preloaded, then a fade
// to the next scene (the world map, or a level) once the bar is full and the preload
// has finished.
#pragma once

#include "platform/engine/node.h"

#include <functional>

namespace engine {
class Scene;
namespace ui {
class LoadingBar;
}
} // namespace engine

class Loading : public engine::Layer {
public:
    // Makes the scene the loading scene hands over to, when it does.
    using NextScene = std::function<engine::Scene*()>;
    // A scene holding one set-up Loading layer; empty when the layer cannot be set up.
    static engine::Scene* createScene(NextScene next);
    bool init() override;
    void update(float dt) override;
    // Reads the atlases and animation files into the engine's caches, in order.
    void preload();
    // Whether the hand-over to the next scene has been asked for.
    bool isLeaving() const { return leaving_; }

    engine::ui::LoadingBar* loadingBar = nullptr;
    int progress = 0;
    bool assetsLoaded = false;

private:
    NextScene next_;
    bool leaving_ = false;
};
