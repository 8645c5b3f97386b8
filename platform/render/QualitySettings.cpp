// Quality levels: low, medium, high, and the level kept in the store.
#include "platform/render/QualitySettings.h"

#include "platform/core/Engine.h"

namespace bd {

QualitySettings::QualitySettings(Engine& engine) : engine_(engine) {
    levels_ = {
        // Low takes fog per pixel only on the open sea's huge triangles, draws the world at half
        // the window's width and height (a quarter of the pixels) under a sharp interface, sees
        // less far into the haze, leaves out moving parts under a pixel and a half across, the
        // roadside's cells beyond 300 m (the land and the roads go on to the fog's end) and the
        // finishing touches (the surf), and moves the sea's swells eight times a second.
        {"Low", false, 0, 0.45f, false, false, 2000.0f, 0.5f, 1.5f, 300.0f, false, 0.125f},
        {"Medium", false, 0, 1.0f, true, true, 40.0f, 1.0f, 0.5f, 0.0f, true},
        {"High", true, 512, 1.3f, true, true, 40.0f, 1.0f, 0.5f, 0.0f, true},
    };
}

bool QualitySettings::setLevel(int index) {
    if (index < 0 || index >= int(levels_.size())) {
        engine_.log().warn("quality level " + std::to_string(index) + " does not exist; keeping " + level().name);
        return false;
    }
    current_ = index;
    ++version_;
    PrefStore& prefs = engine_.prefs();
    if (!storeKey_.empty() && (!prefs.contains(storeKey_) || prefs.getInt(storeKey_) != index))
        prefs.setInt(storeKey_, index);
    return true;
}

void QualitySettings::keepIn(std::string_view key) {
    storeKey_.clear();
    if (engine_.prefs().contains(key)) {
        int stored = engine_.prefs().getInt(key);
        if (stored >= 0 && stored < int(levels_.size())) {
            current_ = stored;
            ++version_;
        } else {
            engine_.log().warn("stored quality level " + std::to_string(stored) + " does not exist; using " +
                               levels_[1].name);
            current_ = 1;
            ++version_;
        }
    }
    storeKey_ = std::string(key);
}

}  // namespace bd
