// Brake lamp following the controller's flags.
#include "driving/VELK_BrakeLight.h"

#include "driving/VELK_CarController.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

// Looks up renderer and controller once, then copies the controller's flags to the lamp each
// frame; without a controller it stays off.
void VELK_BrakeLight::start() {
    _mr = object().getComponent<bd::MeshRenderer>();
    if (_mr) _mr->enabled = false;
    _cc = scene().findFirstActive<VELK_CarController>();
}

void VELK_BrakeLight::update() {
    if (_cc && _mr) _mr->enabled = _cc->Deccelerating || _cc->HandBrake;
}
