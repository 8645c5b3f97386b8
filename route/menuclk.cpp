// Menu loader.
#include "route/menuclk.h"

#include "route/SceneLoading.h"

// Hands the loading routine to startRoutine with this component's panel and slider.
void menuclk::loadlevel(int index) { startRoutine(route::sceneLoading(*this, loadPla, slider, index)); }
