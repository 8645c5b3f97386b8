// A line of what the driver sees, for trying the game with an outside driver (a script pressing
// keys in a real window, as tools/key_drive.py does): when BUSDRIVE_TELEMETRY names a file, the
// driving scene writes the chosen route's lane once, then ten times a second the trip time, the
// player bus's position, heading, speed and the on-screen wheel's position. Off otherwise.
#pragma once

#include <cstdio>
#include <string>

#include "platform/core/Component.h"

class VELK_CarController;

class DriveTelemetry : public bd::Component {
public:
    // Where to write; empty leaves the component idle. Taken from BUSDRIVE_TELEMETRY at start.
    std::string path;

    ~DriveTelemetry() override;
    void start() override;
    void update() override;

private:
    std::FILE* file_ = nullptr;
    VELK_CarController* bus_ = nullptr;
    double sinceLine_ = 1e9;
};
