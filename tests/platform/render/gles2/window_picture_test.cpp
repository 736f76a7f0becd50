// What is copied to the window and what is presented, frame after frame, for a window
// that keeps its picture and for one that does not.
#include "platform/render/gles2/window_picture.h"

#include "platform/render/damage_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::PixelBox;
using engine::WindowArea;
using engine::WindowPicture;

const PixelBox kFrame{0, 0, 100, 80};

// One move in a frame sequence and what must follow from it. The copies fields are read only for
// Redraw, Part and Same: Overlay plans no copy and Lost checks nothing, so the values given there
// are fillers. presentsBox counts only when a part, not the whole, is presented.
struct Step {
    std::string what;
    enum Kind { Redraw, Part, Same, Overlay, Lost } kind;
    PixelBox part;    // for Part
    bool copiesWhole; // what planCopy returns
    bool copiesAny;
    bool presentsWhole; // what takePresentArea then says
    bool presentsAny;
    PixelBox presentsBox; // when presenting a part
};

// Plays the steps on one picture, so each expectation rests on the steps before it and the order
// of a table matters. After each step but Lost the present area is taken, which empties it: that
// is why an unchanged frame after a redrawn part expects nothing to present.
void run(WindowPicture& picture, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::optional<WindowArea> copy;
        switch (s.kind) {
        case Step::Redraw:
            copy = picture.planCopy(true, {}, kFrame);
            break;
        case Step::Part:
            copy = picture.planCopy(false, {s.part}, kFrame);
            break;
        case Step::Same:
            copy = picture.planCopy(false, {}, kFrame);
            break;
        case Step::Overlay:
            picture.drewOverWindow();
            break;
        case Step::Lost:
            picture.invalidate();
            // No present is taken after a loss: the doubt has to last until the next planCopy,
            // which must then ask for a whole copy even when only a part changed.
            continue;
        }
        if (copy) {
            EXPECT_EQ(copy->whole, s.copiesWhole);
            EXPECT_EQ(copy->any, s.copiesAny);
        }
        const WindowArea shown = picture.takePresentArea();
        EXPECT_EQ(shown.whole, s.presentsWhole);
        EXPECT_EQ(shown.any, s.presentsAny);
        if (shown.any && !shown.whole) {
            EXPECT_EQ(shown.boxes, std::vector<PixelBox>{s.presentsBox});
        }
    }
}

TEST(WindowPicture, AKeptWindowGetsOnlyWhatChangedAndAllOfItWhenItsPictureIsInDoubt) {
    WindowPicture picture;
    picture.setKept(true);
    // The cut part, traced: x runs from -3 to 7 and y from 70 to 90, so within the 100 by 80 frame
    // 0 to 7 and 70 to 80 remain, which is {0, 70, 7, 10}.
    run(picture,
        {
            {"first frame: the window holds nothing yet",
             Step::Part,
             {10, 10, 5, 5},
             true,
             true,
             true,
             true,
             {}},
            {"a part redrawn",
             Step::Part,
             {10, 10, 5, 5},
             false,
             true,
             false,
             true,
             {10, 10, 5, 5}},
            {"a part reaching past the edge is cut to the frame",
             Step::Part,
             {-3, 70, 10, 20},
             false,
             true,
             false,
             true,
             {0, 70, 7, 10}},
            {"nothing changed: nothing copied or presented",
             Step::Same,
             {},
             false,
             false,
             false,
             false,
             {}},
            {"an overlay went over the window", Step::Overlay, {}, false, false, true, true, {}},
            {"so the next frame, unchanged, is copied whole",
             Step::Same,
             {},
             true,
             true,
             true,
             true,
             {}},
            {"the window lost its picture", Step::Lost, {}, false, false, false, false, {}},
            {"the next frame is copied whole",
             Step::Part,
             {1, 1, 2, 2},
             true,
             true,
             true,
             true,
             {}},
            {"a whole redraw is copied whole", Step::Redraw, {}, true, true, true, true, {}},
        });
}

TEST(WindowPicture, PartsCopiedBeforeOnePresentAreAllPresentedApartUnlessTheyTouch) {
    struct Case {
        const char* what;
        std::vector<std::vector<PixelBox>> frames; // the parts each frame redrew
        std::vector<PixelBox> presented;
    };
    // Right and bottom edges are exclusive. {10, 10, 5, 5} ends at 15, 15 and {12, 12, 10, 4} at
    // 22, 16, so their union from 10, 10 is 12 wide and 6 high. A box starting at x 15 shares no
    // pixel with the first, only its edge, and still joins it.
    const std::vector<Case> cases = {
        {"two frames, far apart",
         {{{10, 10, 5, 5}}, {{50, 40, 10, 10}}},
         {{10, 10, 5, 5}, {50, 40, 10, 10}}},
        {"one frame, two parts far apart",
         {{{10, 10, 5, 5}, {50, 40, 10, 10}}},
         {{10, 10, 5, 5}, {50, 40, 10, 10}}},
        {"overlapping parts join", {{{10, 10, 5, 5}}, {{12, 12, 10, 4}}}, {{10, 10, 12, 6}}},
        {"touching parts join", {{{10, 10, 5, 5}, {15, 10, 5, 5}}}, {{10, 10, 10, 5}}},
        {"the same part twice", {{{10, 10, 5, 5}}, {{10, 10, 5, 5}}}, {{10, 10, 5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPicture picture;
        picture.setKept(true);
        // Uses up the whole copy that a fresh kept window owes. Without this pair of calls the
        // first part would be copied and presented whole, and there would be no separate boxes to
        // compare.
        picture.planCopy(true, {}, kFrame);
        picture.takePresentArea();
        for (const std::vector<PixelBox>& parts : c.frames) {
            picture.planCopy(false, parts, kFrame);
        }
        const WindowArea shown = picture.takePresentArea();
        EXPECT_TRUE(shown.any);
        EXPECT_FALSE(shown.whole);
        // Comparing the lists also fixes their order: boxes that stay apart come back in the order
        // they were added.
        EXPECT_EQ(shown.boxes, c.presented);
    }
}

TEST(WindowPicture, ManyScatteredPartsJoinIntoAFewBoxesThatStillCoverThemAll) {
    WindowPicture picture;
    picture.setKept(true);
    picture.planCopy(true, {}, kFrame);
    picture.takePresentArea();
    std::vector<PixelBox> parts;
    for (int i = 0; i < 20; ++i) {
        // Five columns and four rows of 3 by 3 boxes, 20 pixels from one to the next: none touch,
        // and the last ends at 83, 63, inside the frame, so no part is cut and each can be checked
        // as given.
        parts.push_back({(i % 5) * 20, (i / 5) * 20, 3, 3});
    }
    picture.planCopy(false, parts, kFrame);
    const WindowArea shown = picture.takePresentArea();
    EXPECT_LE(shown.boxes.size(), engine::DamageAreas::kMaxBoxes);
    for (const PixelBox& p : parts) {
        // A part must fit inside one single box; being covered by two together does not count.
        const bool covered =
            std::any_of(shown.boxes.begin(), shown.boxes.end(), [&](const PixelBox& b) {
                return p.x >= b.x && p.y >= b.y && p.x + p.width <= b.x + b.width &&
                       p.y + p.height <= b.y + b.height;
            });
        EXPECT_TRUE(covered) << p.x << "," << p.y;
    }
}

TEST(WindowPicture, AWindowThatDoesNotKeepItsPictureIsAlwaysCopiedAndPresentedWhole) {
    // Without a call to setKept the picture counts as not kept.
    WindowPicture picture;
    run(picture, {
                     {"a part redrawn", Step::Part, {10, 10, 5, 5}, true, true, true, true, {}},
                     {"nothing changed", Step::Same, {}, true, true, true, true, {}},
                 });
    // Switching to a kept window starts from a whole copy: it holds nothing of ours yet.
    picture.setKept(true);
    run(picture, {{"first kept frame", Step::Same, {}, true, true, true, true, {}}});
}

} // namespace
