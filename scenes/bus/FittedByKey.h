// A garage lamp that the bus's lamp component does not read: shown at scene start when its garage
// key holds 1 (bought and fitted), hidden otherwise. The driving bus uses it for the side bar lamp,
// which the garage stores under "sr", so the lamp bought in the garage shows on the road too.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace scenes {

class FittedByKey : public bd::Component {
public:
    // The garage's int key for the lamp.
    std::string key;
    // The objects that show the lamp.
    std::vector<bd::SceneObject*> objects;

    void start() override;
};

}  // namespace scenes
