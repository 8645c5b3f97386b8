// A map trigger: the player bus brings up openMap and takes down closMap; the opponent bus only
// brings up openMap.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
}  // namespace bd

class mapcontroh : public bd::Component {
public:
    // Shown when either bus enters the volume.
    bd::SceneObject* openMap = nullptr;
    // Hidden when the player bus enters the volume.
    bd::SceneObject* closMap = nullptr;

    // The map step for a bus entering; other bodies change nothing.
    void onTriggerEnter(bd::SceneObject& other) override;
};
