// Keeps one object shown exactly while another is: the cockpit's view controls show only while the
// driver's-seat camera is the one in use.
#pragma once

#include "platform/core/Component.h"

namespace scenes {

class ShownWith : public bd::Component {
public:
    // The object whose visibility is followed (the cockpit camera).
    bd::SceneObject* source = nullptr;
    // The object shown and hidden with it (the view controls).
    bd::SceneObject* target = nullptr;

    void start() override { follow(); }
    void update() override { follow(); }

private:
    void follow();
};

}  // namespace scenes
