// What is copied to the window and what is presented, frame after frame, for a window
// that keeps its picture and for one that does not.
#include "platform/render/gles2/window_picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::PixelBox;
using engine::WindowArea;
using engine::WindowPicture;

// The frame that parts are cut to: {-3, 70, 10, 20} spans x -3 to 7 and y 70 to 90, and what
// remains inside is {0, 70, 7, 10}.
const PixelBox kFrame{0, 0, 100, 80};

// One action on the picture and what should follow from it. The copy flags count only for the
// kinds that call planCopy, and presentsBox only when a part, not the whole, is presented.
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

// The steps share one picture, so each expectation depends on the steps before it and the order of
// a table cannot be changed freely.
void run(WindowPicture& picture, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Stays empty for an overlay, which plans no copy but still has something to present.
        std::optional<WindowArea> copy;
        switch (s.kind) {
        case Step::Redraw:
            copy = picture.planCopy(true, nullptr, kFrame);
            break;
        case Step::Part:
            copy = picture.planCopy(false, &s.part, kFrame);
            break;
        case Step::Same:
            copy = picture.planCopy(false, nullptr, kFrame);
            break;
        case Step::Overlay:
            picture.drewOverWindow();
            break;
        case Step::Lost:
            picture.invalidate();
            // Skips the present as well, so the loss is first noticed by the following step. The
            // expectations written for a Lost step are therefore never compared.
            continue;
        }
        if (copy) {
            EXPECT_EQ(copy->whole, s.copiesWhole);
            EXPECT_EQ(copy->any, s.copiesAny);
        }
        // Taking the area also empties it: after a part has been presented, an unchanged frame has
        // nothing left to show. Calling this a second time for one step would lose the answer.
        const WindowArea shown = picture.takePresentArea();
        EXPECT_EQ(shown.whole, s.presentsWhole);
        EXPECT_EQ(shown.any, s.presentsAny);
        if (shown.any && !shown.whole) {
            EXPECT_EQ(shown.box, s.presentsBox);
        }
    }
}

TEST(WindowPicture, AKeptWindowGetsOnlyWhatChangedAndAllOfItWhenItsPictureIsInDoubt) {
    WindowPicture picture;
    picture.setKept(true);
    // The first step asks for a part but gets a whole copy, which is what allows the second step
    // to copy only its part. The overlay has a lasting effect: it is presented whole at once, and
    // it also makes the next frame copy everything, even though that frame has not changed.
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

TEST(WindowPicture, PartsCopiedBeforeOnePresentAreAllPresented) {
    WindowPicture picture;
    picture.setKept(true);
    // Fills the window and takes the resulting area first; otherwise the pending whole copy would
    // hide how the two parts are combined.
    picture.planCopy(true, nullptr, kFrame);
    picture.takePresentArea();
    const PixelBox a{10, 10, 5, 5}, b{50, 40, 10, 10};
    picture.planCopy(false, &a, kFrame);
    picture.planCopy(false, &b, kFrame);
    const WindowArea shown = picture.takePresentArea();
    EXPECT_TRUE(shown.any);
    EXPECT_FALSE(shown.whole);
    // The parts are joined in one enclosing box: x 10 to 60 and y 10 to 50, so 50 wide and 40
    // high, including the space between them.
    EXPECT_EQ(shown.box, (PixelBox{10, 10, 50, 40}));
}

TEST(WindowPicture, AWindowThatDoesNotKeepItsPictureIsAlwaysCopiedAndPresentedWhole) {
    WindowPicture picture;
    // setKept has not been called yet, so this also checks that a new picture starts out as not
    // kept.
    run(picture, {
                     {"a part redrawn", Step::Part, {10, 10, 5, 5}, true, true, true, true, {}},
                     {"nothing changed", Step::Same, {}, true, true, true, true, {}},
                 });
    // Switching to a kept window starts from a whole copy: it holds nothing of ours yet.
    picture.setKept(true);
    run(picture, {{"first kept frame", Step::Same, {}, true, true, true, true, {}}});
}

} // namespace
