// Redrawing only what changed: two frames are compared command by command and quad by
// quad; a backend that keeps its last picture is told the areas that differ and gets
// the frame's commands only when something does, area by area if it asks so.
#include "platform/render/frame_record.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "tests/platform/render/one_pixel_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::BlendFunc;
using engine::FrameDamage;
using engine::Quad;
using engine::Rect;
using engine::Vec2;

// The caller has to hold the returned reference for as long as it draws, since the pieces below
// carry plain pointers.
engine::RefPtr<engine::Texture2D> makeTexture() {
    return testing_support::onePixelTexture();
}

// An upright square with (x, y) as its bottom left corner, so its bounds are simply Rect(x, y,
// size, size).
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
    using Renderer::Redraw;
    std::vector<FrameDamage> redraws;
    // Counts batches over the renderer's whole life; a test compares it before and after a frame
    // to see whether commands were replayed.
    int batches = 0;
    // What the backend replies when told of the damage: the whole picture again, or one area at a
    // time. Set it before drawing the frame it should affect.
    Redraw answer = Redraw::Whole;
    std::vector<Rect> areasRedrawn;
    std::vector<std::vector<Rect>> quadsPerArea; // the bounds of each quad drawn, by area

protected:
    void onBeginFrame(const engine::Size&, const Rect&, const Rect&) override {}
    void submitBatch(engine::Texture2D*, const BlendFunc&, const engine::Vertex* v,
                     std::size_t quads) override {
        ++batches;
        // Until a first area has been announced there is no list to add to, so a whole redraw is
        // counted but its quads are not kept.
        if (quadsPerArea.empty()) {
            return;
        }
        for (std::size_t q = 0; q < quads; ++q) {
            // Four vertices make a quad, the first being its bottom left and the last its top
            // right, so their difference is the width and height.
            const engine::Vertex* c = v + q * 4;
            quadsPerArea.back().emplace_back(c[0].pos.x, c[0].pos.y, c[3].pos.x - c[0].pos.x,
                                             c[3].pos.y - c[0].pos.y);
        }
    }
    // Opens a new list for the batches that follow, which keeps areasRedrawn[i] and
    // quadsPerArea[i] about the same area.
    void onRedrawArea(const Rect& area) override {
        areasRedrawn.push_back(area);
        quadsPerArea.emplace_back();
    }
    void onBeginClipMask(float, bool, int) override {}
    void onBeginClipContent(bool, int) override {}
    void onEndClip(int) override {}
    void onScissor(const Rect*) override {}
    void onEndFrame() override {}
    // Declares that the last picture survives between frames, which is what makes a partial redraw
    // possible at all.
    bool keepsLastFrame() const override { return true; }
    Redraw onRedraw(const FrameDamage& damage) override {
        // Recorded for still frames too, so a test can tell "nothing changed" from "never asked".
        redraws.push_back(damage);
        return answer;
    }
};

struct Piece {
    engine::Texture2D* texture;
    float x, y;
};

// Areas come in no particular order.
std::vector<Rect> leftToRight(std::vector<Rect> areas) {
    // Sorts by left edge, then by bottom edge, so the expected areas can be written in one fixed
    // order.
    std::sort(areas.begin(), areas.end(), [](const Rect& x, const Rect& y) {
        return x.minX() != y.minX() ? x.minX() < y.minX() : x.minY() < y.minY();
    });
    return areas;
}

// Draws the pieces in list order as squares of 10. Neighbours with the same texture can share a
// batch, so the order of the list also decides how the frame is split into commands.
void drawFrame(KeepingRenderer& r, const std::vector<Piece>& pieces) {
    r.beginFrame({768, 1136}, {0, 0, 768, 1136}, {0, 0, 768, 1136});
    for (const Piece& p : pieces) {
        r.drawQuad(square(p.x, p.y, 10), p.texture, BlendFunc::normal());
    }
    r.endFrame();
}

// Draws a board, then a changed one, and checks the reported damage. Each damaged area has to
// cover both where a piece was and where it is now, or the old picture would stay behind.
TEST(FrameRecordTest, OnlyWhatMovedIsRedrawnAndAStillFrameIsNotDrawnAtAll) {
    auto a = makeTexture();
    auto b = makeTexture();
    auto c2 = makeTexture();
    const std::vector<Piece> board{{a.get(), 0, 0}, {a.get(), 100, 0}, {b.get(), 200, 0}};
    struct Case {
        const char* what;
        std::vector<Piece> next;
        bool any, everything;
        std::vector<Rect> areas;
    };
    // A piece going from (100, 0) to (100, 5) damages y 0 to 15, hence Rect(100, 0, 10, 15). In
    // the close pair, one piece damages x 100 to 110 and the new one x 114 to 124; with a gap of 4
    // they are merged into Rect(100, 0, 24, 12).
    const std::vector<Case> cases = {
        {"the same frame again", board, false, false, {}},
        {"one piece moved",
         {{a.get(), 0, 0}, {a.get(), 100, 5}, {b.get(), 200, 0}},
         true,
         false,
         {Rect(100, 0, 10, 15)}},
        {"two far apart are two areas",
         {{a.get(), 0, 2}, {a.get(), 100, 0}, {b.get(), 203, 0}},
         true,
         false,
         {Rect(0, 0, 10, 12), Rect(200, 0, 13, 10)}},
        {"two close together are one",
         {{a.get(), 0, 0}, {a.get(), 100, 2}, {b.get(), 200, 0}, {b.get(), 114, 0}},
         true,
         false,
         {Rect(100, 0, 24, 12)}},
        {"a piece more in a batch",
         {{a.get(), 0, 0}, {a.get(), 100, 0}, {a.get(), 150, 0}, {b.get(), 200, 0}},
         true,
         false,
         {Rect(150, 0, 10, 10)}},
        {"a piece less, the others moving (a particle dying)",
         {{a.get(), 1, 0}, {b.get(), 200, 0}},
         true,
         false,
         {Rect(0, 0, 11, 10), Rect(100, 0, 10, 10)}},
        {"a piece of another texture instead",
         {{a.get(), 0, 0}, {b.get(), 100, 0}, {b.get(), 200, 0}},
         true,
         false,
         {Rect(100, 0, 10, 10)}},
        {"a batch more between two",
         {{a.get(), 0, 0}, {a.get(), 100, 0}, {c2.get(), 300, 300}, {b.get(), 200, 0}},
         true,
         false,
         {Rect(300, 300, 10, 10)}},
        {"a batch of another texture in place of one, nothing alike around it",
         {{c2.get(), 0, 0}},
         true,
         false,
         {Rect(0, 0, 10, 10), Rect(100, 0, 10, 10), Rect(200, 0, 10, 10)}},
    };
    for (const Case& c : cases) {
        // A new renderer for each case, so that the board is its first frame and the changed board
        // is compared with nothing else.
        KeepingRenderer r;
        drawFrame(r, board);
        ASSERT_EQ(r.redraws.size(), 1u);
        EXPECT_TRUE(r.redraws[0].everything) << "the first frame is drawn whole";
        const int before = r.batches;
        drawFrame(r, c.next);
        ASSERT_EQ(r.redraws.size(), 2u) << c.what;
        const FrameDamage& d = r.redraws[1];
        EXPECT_EQ(d.any, c.any) << c.what;
        EXPECT_EQ(d.everything, c.everything) << c.what;
        if (c.any && !c.everything) {
            EXPECT_EQ(leftToRight(d.areas), c.areas) << c.what;
        }
        // A still frame must replay no batch at all, while a changed one must replay at least one.
        EXPECT_EQ(r.batches > before, c.any) << c.what << ": the commands replayed";
        EXPECT_GT(r.lastFrameStats().drawCalls, 0u) << c.what << ": the counters stay the scene's";
    }
}

// The quad between beginClipMask and beginClipContent shapes the mask; the one after it, up to
// endClip, is the content being clipped. Moving maskX changes the mask and leaves the commands
// alike.
void drawClipped(KeepingRenderer& r, engine::Texture2D* t, float maskX) {
    r.beginFrame({768, 1136}, {0, 0, 768, 1136}, {0, 0, 768, 1136});
    r.drawQuad(square(0, 0, 10), t, BlendFunc::normal());
    r.beginClipMask(0.5f, false);
    r.drawQuad(square(maskX, 0, 50), t, BlendFunc::normal());
    r.beginClipContent();
    r.drawQuad(square(0, 0, 100), t, BlendFunc::normal());
    r.endClip();
    r.endFrame();
}

TEST(FrameRecordTest, AClipComingOrGoingRedrawsEverythingAndAMovedMaskOnlyWhereItWasAndIs) {
    auto a = makeTexture();
    KeepingRenderer r;
    drawClipped(r, a.get(), 0);
    drawClipped(r, a.get(), 20);
    ASSERT_EQ(r.redraws.size(), 2u);
    EXPECT_FALSE(r.redraws[1].everything) << "the mask moved, the clip stayed";
    // The mask covered x 0 to 50 and now covers 20 to 70, both 50 high, so the union is 70 by 50.
    // The content is 100 high but did not change, so it adds nothing.
    EXPECT_EQ(r.redraws[1].areas, (std::vector<Rect>{Rect(0, 0, 70, 50)}));
    drawFrame(r, {{a.get(), 0, 0}});
    EXPECT_TRUE(r.redraws[2].everything) << "the clip went";
}

// Two of four pieces move up by 3. The two that stay share batches with the moved ones, so this
// shows that batches are filtered quad by quad and not replayed whole.
TEST(FrameRecordTest, ABackendRedrawingByAreaGetsOnlyTheQuadsThatTouchEachArea) {
    auto a = makeTexture();
    auto b = makeTexture();
    KeepingRenderer r;
    r.answer = KeepingRenderer::Redraw::ByArea;
    const std::vector<Piece> board{
        {a.get(), 0, 0}, {a.get(), 100, 0}, {b.get(), 300, 0}, {b.get(), 600, 600}};
    drawFrame(r, board);
    EXPECT_TRUE(r.areasRedrawn.empty()) << "the first frame is drawn whole";
    drawFrame(r, {{a.get(), 0, 3}, {a.get(), 100, 0}, {b.get(), 300, 0}, {b.get(), 600, 603}});
    // The areas are far apart and stay separate: one at (0, 0) and one at (600, 600), each 10 wide
    // and 13 high.
    ASSERT_EQ(r.areasRedrawn.size(), 2u);
    for (std::size_t i = 0; i < r.areasRedrawn.size(); ++i) {
        // Each area is one moved piece, where it was and where it is: drawn alone.
        const Rect& area = r.areasRedrawn[i];
        EXPECT_EQ(r.quadsPerArea[i],
                  (std::vector<Rect>{Rect(area.minX(), 3 + area.minY(), 10, 10)}));
    }
}

// Texture pointer and quad are identical in both frames, so comparing those alone would call the
// frame still and leave the old pixels on screen.
TEST(FrameRecordTest, NewPixelsInATextureAreNeverTakenForTheOldOnes) {
    auto a = makeTexture();
    KeepingRenderer r;
    drawFrame(r, {{a.get(), 0, 0}});
    // The same texture object given new pixels (a label's text changing).
    a->initWithPixels(1, 1, std::vector<std::uint8_t>(4, 7));
    drawFrame(r, {{a.get(), 0, 0}});
    ASSERT_EQ(r.redraws.size(), 2u);
    EXPECT_TRUE(r.redraws[1].any);
}

} // namespace
