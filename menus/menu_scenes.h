// Hands the menus' scenes to gameplay: installs the world map and the level selection
// as the scene factories behind gameplay's navigation seam. The application does it at
// start-up; headless boots that play levels without the application do it too.
#pragma once

void installMenuScenes();
