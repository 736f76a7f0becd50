// Test support: a 1 x 1 white texture held by a reference, for renderer tests that
// only care which texture a quad uses.
#pragma once

#include "platform/render/texture.h"

#include <cstdint>
#include <vector>

namespace testing_support {

inline engine::RefPtr<engine::Texture2D> onePixelTexture() {
    auto* t = new engine::Texture2D();
    t->initWithPixels(1, 1, std::vector<std::uint8_t>(4, 255));
    engine::RefPtr<engine::Texture2D> held(t);
    t->release();
    return held;
}

} // namespace testing_support
