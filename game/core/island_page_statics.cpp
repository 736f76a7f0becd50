// The world map's statics that gameplay shares: the unlock state, the island last
// opened and the sound switch. They are stored on the gameplay side, so gameplay
// links and runs without the menus library.
#include "menus/island_page_view.h"

int IslandPageView::unlockLevelNumber = 1;
int IslandPageView::isLandOpenValue = 0;
int IslandPageView::levelNumberOpenValue = 0;
bool IslandPageView::soundVolume = true;
