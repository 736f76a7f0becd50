// The pictures of the screens around the board: backgrounds, the world map with its
// four islands and clouds, the level buttons, the loading screen with its title and
// bar, the page dots and the tutorial and help pictures.
#pragma once

#include "tools/assetgen/canvas.h"

#include <string>

namespace assetgen {

enum class Backdrop { Gameplay, Help, Loading, LevelSelect };
Canvas backdropCanvas(Backdrop which); // 768 x 1136
Canvas worldMapCanvas();               // "res/wbg.jpg", 768 x 2900
Canvas islandCanvas(int island);       // world1..4, 400 x 400
Canvas cloudCanvas();                  // "island_cloud.png"
Canvas levelButtonCanvas(int stars);   // levelpage_0..3
Canvas lockButtonCanvas();             // "lockbtn.png"
Canvas levelShineFrame(int index, int count);
Canvas pathMarkCanvas();            // "lvl_btn.png"
Canvas pageDotCanvas(bool current); // radiobtn1 / radiobtn2
Canvas titleCanvas();               // "res/title.png"
Canvas loadingBarFrameCanvas();     // "res/loading_page_bar.png"
Canvas loadingBarFillCanvas();      // "loading_page_barfill.png"
// Tutorial and help cards: "3", "4", "5", "tl", "special", "ice".
Canvas hintCanvas(const std::string& which);

} // namespace assetgen
