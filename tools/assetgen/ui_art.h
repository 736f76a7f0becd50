// The pictures of panels and controls: the top boards, the progress bar and its stars,
// the target and result panels, the banners with their words, score pop-ups, the
// continue offer, the round buttons and the arrows and shade of the tutorial.
#pragma once

#include "tools/assetgen/canvas.h"

#include <string>

namespace assetgen {

enum class BoardKind { Target, Score, Moves };
Canvas topBoardCanvas(BoardKind kind);
Canvas progressBackCanvas();        // "res/lower.png"
Canvas progressFillCanvas();        // "res/upper.png"
Canvas barStarCanvas(bool earned);  // "bgs/star.png", "bgs/lockedstar.png"
Canvas targetPanelCanvas();         // "res/targetpanel.png"
Canvas cardPanelCanvas();           // "res/cardpanel.png": a tutorial card's ground
Canvas resultPanelCanvas();         // "win_panel.png"
Canvas resultStarCanvas(int which); // 0 left, 1 middle, 2 right
Canvas bannerCanvas(const std::string& words, double width, int hue);
Canvas scorePopupCanvas(const std::string& points);
Canvas videoPanelCanvas(); // "vdpanel.png"
Canvas watchVideoButtonCanvas();
Canvas plainPanelCanvas(); // "res/plainpanel.png": a panel without words
Canvas pillButtonCanvas(); // "res/pillbutton.png": a green button without words
enum class Glyph {
    Close,
    Home,
    Next,
    Retry,
    Gear,
    SoundOn,
    SoundOff,
    Rate,
    Share,
    Privacy,
    Help,
    Minus,
    Plus
};
// A round candy button with a white symbol; diameter in pixels.
Canvas roundButtonCanvas(Glyph glyph, int diameter, int hue);
Canvas arrowCanvas(); // "arrow.png", pointing down
Canvas shadeCanvas(); // "black.png"

} // namespace assetgen
