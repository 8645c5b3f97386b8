// Loader with the advert flag raised after the load starts.
#include "route/loadlev.h"

#include "route/SceneLoading.h"
#include "route/managergol.h"

void loadlev::loadlevel(int index) {
    startRoutine(route::sceneLoading(*this, loadPla, slider, index));
    managergol::showClk = 1;
}
