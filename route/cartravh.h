// Takes its object out of the scene when it meets a volume (or body) tagged "busstonh".
#pragma once

#include "platform/core/Component.h"

class cartravh : public bd::Component {
public:
    // Contact with a "busstonh" body hides this object; other tags are ignored.
    void onTriggerEnter(bd::SceneObject& other) override;
};
