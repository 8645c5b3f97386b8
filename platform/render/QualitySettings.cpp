// Quality levels: low, medium, high.
#include "platform/render/QualitySettings.h"

#include "platform/core/Engine.h"

namespace bd {

QualitySettings::QualitySettings(Engine& engine) : engine_(engine) {
    levels_ = {
        {"Low", false, 0, 0.6f, false},
        {"Medium", false, 0, 1.0f, true},
        {"High", true, 2048, 1.3f, true},
    };
}

bool QualitySettings::setLevel(int index) {
    if (index < 0 || index >= int(levels_.size())) {
        engine_.log().warn("quality level " + std::to_string(index) + " does not exist; keeping " + level().name);
        return false;
    }
    current_ = index;
    ++version_;
    return true;
}

}  // namespace bd
