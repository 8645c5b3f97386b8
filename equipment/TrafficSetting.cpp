// Traffic density setting: stored under its own key; the traffic on the road follows it.
#include "equipment/TrafficSetting.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PrefStore.h"
#include "progress/ProgressKeys.h"

int TrafficSetting::stored(const bd::PrefStore& prefs) {
    using namespace progress;
    // A stored 7 reads as 3 and a stored -2 as 0; the store itself is not corrected here.
    return std::clamp(getOr(prefs, keys::trafficDensity, kDefaultTrafficDensity), 0, 3);
}

void TrafficSetting::start() {
    level_ = stored(prefs());
    show();
}

void TrafficSetting::choose(int level) {
    // Refused rather than clamped as in stored(), so the level, the store and the marks stay as
    // they were.
    if (level < 0 || level > 3) {
        log().warn("traffic setting: level " + std::to_string(level) + " ignored");
        return;
    }
    level_ = level;
    using namespace progress;
    // Choosing the stored level again writes nothing. An out-of-range 7, read as 3, is replaced
    // once 3 is chosen.
    if (!prefs().contains(keys::trafficDensity.name) || get(prefs(), keys::trafficDensity) != level)
        set(prefs(), keys::trafficDensity, level);
    show();
}

void TrafficSetting::show() {
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->setActive(int(i) == level_);
}
