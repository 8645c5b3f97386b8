// The bus's keyboard and gamepad map: which keys and pad inputs press which of the driving scene's
// on-screen controls, and the line the controls help shows under the list. The game hands it to
// the window's control presser (and to presser-driven tests and tools).
#pragma once

#include "platform/input/ControlBindings.h"

// Every driving control and the cockpit controls, on keyboard and gamepad.
bd::ControlScheme busControls();
