// Test support: notes every picture a frame draws before it has been decoded or its
// decode has begun on a worker thread (a decode begun in the middle of play stalls that
// frame), for as long as it lives.
#pragma once

#include "platform/engine/director.h"
#include "platform/render/headless/headless_renderer.h"
#include "platform/render/texture.h"

#include <set>
#include <string>

namespace testing_support {

class UndecodedDraws {
public:
    UndecodedDraws() {
        auto* renderer =
            dynamic_cast<engine::HeadlessRenderer*>(engine::Director::getInstance()->getRenderer());
        engine::Director::getInstance()->setFrameObserver([this, renderer] {
            if (renderer == nullptr) {
                return;
            }
            for (const engine::HeadlessRenderer::Batch& batch : renderer->lastFrameBatches()) {
                if (batch.texture != nullptr && !batch.texture->isDecoded() &&
                    !batch.texture->isDecodeUnderWay()) {
                    paths.insert(batch.texture->getPath());
                }
            }
        });
    }
    ~UndecodedDraws() { engine::Director::getInstance()->setFrameObserver(nullptr); }
    UndecodedDraws(const UndecodedDraws&) = delete;
    UndecodedDraws& operator=(const UndecodedDraws&) = delete;

    // All of them on one line, for a failure message.
    std::string list() const {
        std::string out;
        for (const std::string& path : paths) {
            out += (out.empty() ? "" : ", ") + path;
        }
        return out;
    }

    std::set<std::string> paths;
};

} // namespace testing_support
