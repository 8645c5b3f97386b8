// The loading routine shared by the scene loaders (loadlev, menuclk, busstoph): shows the loading
// panel, starts the background load of a scene by index and moves the progress bar until the load
// is done and the new scene replaces this one.
#pragma once

#include "platform/core/Routine.h"

namespace bd {
class Component;
class SceneObject;
class Slider;
}  // namespace bd

namespace route {

// The bar's value for a load progress: progress / 0.9 clamped to 0..1, so 0.9 already shows full.
float loadingBarValue(float progress);

// The loading routine for `owner`: loads scene `index` with `loadPla` shown and `slider` following
// the progress. With `logProgress`, each bar value also goes to the log. An index that is not in
// the scene list is refused by the loader; the routine then hides the panel again and ends.
bd::Routine sceneLoading(bd::Component& owner, bd::SceneObject* loadPla, bd::Slider* slider, int index,
                         bool logProgress = false);

}  // namespace route
