// The two exchange animations of a swap: an accepted one (pieces trade cells, the
// model is updated at once) and a refused one (there and back, nothing changes).
// Both switch all input off for their length.
#pragma once

class Candy;

class CommonActions {
public:
    CommonActions() = delete;
    static void animateSprite(Candy* a, Candy* b);
    static void reverseAnimate(Candy* a, Candy* b);
};
