// Redrawing only what changed: two frames are compared command by command and quad by
// quad; a backend that keeps its last picture is told the area that differs and gets
// the frame's commands only when something does.
#include "platform/render/frame_record.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "tests/platform/render/one_pixel_texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::BlendFunc;
using engine::FrameDamage;
using engine::Quad;
using engine::Rect;
using engine::Vec2;

engine::RefPtr<engine::Texture2D> makeTexture() {
    return testing_support::onePixelTexture();
}

// Sets the corner positions only, with y growing from the b corners to the t corners: square(100,
// 5, 10) covers x 100 to 110 and y 5 to 15.
Quad square(float x, float y, float size) {
    Quad q;
    q.bl.pos = Vec2(x, y);
    q.br.pos = Vec2(x + size, y);
    q.tl.pos = Vec2(x, y + size);
    q.tr.pos = Vec2(x + size, y + size);
    return q;
}

// Keeps its last picture: counts what it is asked to draw.
class KeepingRenderer : public engine::Renderer {
public:
    // The tests expect one entry per frame, even for a frame in which nothing changed, so
    // redraws[0] belongs to the first frame and redraws[1] to the second.
    std::vector<FrameDamage> redraws;
    int batches = 0;

protected:
    void onBeginFrame(const engine::Size&, const Rect&, const Rect&) override {}
    void submitBatch(engine::Texture2D*, const BlendFunc&, const engine::Vertex*,
                     std::size_t) override {
        ++batches;
    }
    void onBeginClipMask(float, bool, int) override {}
    void onBeginClipContent(bool, int) override {}
    void onEndClip(int) override {}
    void onScissor(const Rect*) override {}
    void onEndFrame() override {}
    bool keepsLastFrame() const override { return true; }
    void onRedraw(const FrameDamage& damage) override { redraws.push_back(damage); }
};

struct Piece {
    engine::Texture2D* texture;
    float x, y;
};

// Quads are drawn in the order of the vector, and that order matters because frames are compared
// command by command. The frame size and both rectangles agree, so damage areas can be written in
// the same units as the piece positions.
void drawFrame(KeepingRenderer& r, const std::vector<Piece>& pieces) {
    r.beginFrame({768, 1136}, {0, 0, 768, 1136}, {0, 0, 768, 1136});
    for (const Piece& p : pieces) {
        r.drawQuad(square(p.x, p.y, 10), p.texture, BlendFunc::normal());
    }
    r.endFrame();
}

TEST(FrameRecordTest, OnlyWhatMovedIsRedrawnAndAStillFrameIsNotDrawnAtAll) {
    auto a = makeTexture();
    auto b = makeTexture();
    const std::vector<Piece> board{{a.get(), 0, 0}, {a.get(), 100, 0}, {b.get(), 200, 0}};
    struct Case {
        const char* what;
        std::vector<Piece> next;
        bool any, everything;
        Rect area;
    };
    // A partial area is the union of the old and new places of what moved. The piece going from y
    // 0 to y 5 covers y 0 to 15, hence Rect(100, 0, 10, 15). In the next case x runs from 0 to 213
    // and y from 0 to 12, taking in the unmoved middle piece. A changed quad count or texture asks
    // for everything, and then the area is not compared.
    const std::vector<Case> cases = {
        {"the same frame again", board, false, false, {}},
        {"one piece moved",
         {{a.get(), 0, 0}, {a.get(), 100, 5}, {b.get(), 200, 0}},
         true,
         false,
         Rect(100, 0, 10, 15)},
        {"two far apart",
         {{a.get(), 0, 2}, {a.get(), 100, 0}, {b.get(), 203, 0}},
         true,
         false,
         Rect(0, 0, 213, 12)},
        {"a piece more",
         {{a.get(), 0, 0}, {a.get(), 100, 0}, {a.get(), 150, 0}, {b.get(), 200, 0}},
         true,
         true,
         {}},
        {"another texture",
         {{a.get(), 0, 0}, {b.get(), 100, 0}, {b.get(), 200, 0}},
         true,
         true,
         {}},
    };
    for (const Case& c : cases) {
        // A new renderer for each case, so that its second frame is compared with the board and
        // not with the previous case.
        KeepingRenderer r;
        drawFrame(r, board);
        ASSERT_EQ(r.redraws.size(), 1u);
        EXPECT_TRUE(r.redraws[0].everything) << "the first frame is drawn whole";
        // The batch counter runs on across frames, so the second frame's share is found by
        // comparing with this value.
        const int before = r.batches;
        drawFrame(r, c.next);
        ASSERT_EQ(r.redraws.size(), 2u) << c.what;
        const FrameDamage& d = r.redraws[1];
        EXPECT_EQ(d.any, c.any) << c.what;
        EXPECT_EQ(d.everything, c.everything) << c.what;
        if (c.any && !c.everything) {
            EXPECT_EQ(d.area, c.area) << c.what;
        }
        EXPECT_EQ(r.batches > before, c.any) << c.what << ": the commands replayed";
        // This holds for the unchanged frame too: its statistics still count draw calls although
        // no batch was submitted.
        EXPECT_GT(r.lastFrameStats().drawCalls, 0u) << c.what << ": the counters stay the scene's";
    }
}

TEST(FrameRecordTest, NewPixelsInATextureAreNeverTakenForTheOldOnes) {
    auto a = makeTexture();
    KeepingRenderer r;
    drawFrame(r, {{a.get(), 0, 0}});
    // The same texture object given new pixels (a label's text changing).
    a->initWithPixels(1, 1, std::vector<std::uint8_t>(4, 7));
    // Position, size and texture pointer all match the first frame, so only the replaced pixels
    // can reveal the change; comparing pointers alone would miss it.
    drawFrame(r, {{a.get(), 0, 0}});
    ASSERT_EQ(r.redraws.size(), 2u);
    EXPECT_TRUE(r.redraws[1].any);
}

} // namespace
