// A brake lamp: drawn while the bus controller has braked or reversed last, or holds the hand brake.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class MeshRenderer;
}
class VELK_CarController;

class VELK_BrakeLight : public bd::Component {
public:
    // The lamp's renderer on the same object.
    bd::MeshRenderer* _mr = nullptr;
    // The controller whose flags the lamp follows.
    VELK_CarController* _cc = nullptr;

    // Scene start: finds the renderer (switched off) and the controller.
    void start() override;
    // Per frame: lit exactly while Deccelerating or HandBrake.
    void update() override;
};
