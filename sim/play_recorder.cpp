// The play recorder: dispatcher input to script lines.
#include "sim/play_recorder.h"

#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/core/utility.h"
#include "platform/engine/director.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace sim {

namespace {

// The runner's clock: whole frames of 1/60 s.
constexpr double kFrame = 1.0 / 60.0;

// Enough digits to read the same float back.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// The visible board cell whose square holds `at`, when a level is on screen.
bool cellAt(const engine::Vec2& at, int& row, int& column) {
    if (GameScene::current == nullptr) {
        return false;
    }
    const float half = isles::kCellSize * 0.5f;
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const engine::Vec2 centre = Utility::cellCentre(r, c);
            if (std::fabs(at.x - centre.x) < half && std::fabs(at.y - centre.y) < half) {
                row = r;
                column = c;
                return true;
            }
        }
    }
    return false;
}

// True when the whole design area is on screen, as in the runner's view.
bool showsWholeDesign() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getDesignResolutionSize();
    const engine::Size visible = director->getVisibleSize();
    return std::fabs(visible.width - design.width) < 0.5f &&
           std::fabs(visible.height - design.height) < 0.5f;
}

} // namespace

PlayRecorder::PlayRecorder(std::ostream& out) : out_(out) {}

PlayRecorder::~PlayRecorder() {
    if (recording_) {
        dispatcher()->setInputObservers(nullptr, nullptr);
    }
}

void PlayRecorder::writeHeader(std::uint32_t seed, int level) {
    out_ << "# A recorded play: replay it with isles-sim or sweet-isles --script.\n"
         << "seed " << seed << "\n"
         << "level " << level << "\n";
    out_.flush();
}

void PlayRecorder::start() {
    recording_ = true;
    lastFrame_ = engine::Director::getInstance()->getTotalFrames();
    dispatcher()->setInputObservers(
        [this](engine::EventTouch::Code code, const engine::Vec2& at) { onTouch(code, at); },
        [this](engine::KeyCode key, bool pressed) { onKey(key, pressed); });
}

void PlayRecorder::finish() {
    if (!recording_) {
        return;
    }
    catchUpFrames();
    out_ << "dump\n";
    out_.flush();
    dispatcher()->setInputObservers(nullptr, nullptr);
    recording_ = false;
}

void PlayRecorder::catchUpFrames() {
    const std::uint64_t now = engine::Director::getInstance()->getTotalFrames();
    if (now > lastFrame_) {
        char text[48];
        std::snprintf(text, sizeof text, "wait %.6f\n", double(now - lastFrame_) * kFrame);
        out_ << text;
        lastFrame_ = now;
    }
}

void PlayRecorder::writeDrag(const engine::Vec2& at) {
    // The runner's drag is measured from where its finger went down.
    const engine::Vec2 d = at - down_;
    out_ << "drag " << number(d.x) << " " << number(d.y) << "\n";
    last_ = at;
}

void PlayRecorder::onTouch(engine::EventTouch::Code code, const engine::Vec2& at) {
    if (!recording_) {
        return;
    }
    catchUpFrames();
    switch (code) {
    case engine::EventTouch::Code::Began: {
        int row = 0, column = 0;
        const bool onCell = cellAt(at, row, column);
        if (onCell && !showsWholeDesign()) {
            // The runner shows the whole design; this window shows less of it, so
            // points do not carry over. On the board the replay touches the cell's
            // centre: the same piece, and the drags keep their distances.
            out_ << "touch " << row << " " << column << "\n";
        } else {
            // The same points on the same screen: exact, buttons over the board too.
            out_ << "press " << number(at.x) << " " << number(at.y);
            if (onCell) {
                out_ << "  # on cell " << row << " " << column;
            }
            out_ << "\n";
        }
        touching_ = true;
        down_ = last_ = at;
        break;
    }
    case engine::EventTouch::Code::Moved:
        if (touching_) {
            writeDrag(at);
        }
        break;
    case engine::EventTouch::Code::Ended:
    case engine::EventTouch::Code::Cancelled:
        if (touching_) {
            if (at.x != last_.x || at.y != last_.y) {
                writeDrag(at);
            }
            out_ << "release\n";
            touching_ = false;
        }
        break;
    }
    out_.flush();
}

void PlayRecorder::onKey(engine::KeyCode key, bool pressed) {
    // The game acts on the back key's release; other keys belong to the desktop.
    if (!recording_ || pressed || key != engine::KeyCode::Back) {
        return;
    }
    catchUpFrames();
    out_ << "key back\n";
    out_.flush();
}

} // namespace sim
