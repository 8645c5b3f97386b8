// Drive telemetry: the lane once, then the bus ten times a second.
#include "scenes/driving/DriveTelemetry.h"

#include <cstdlib>

#include "driving/VELK_CarController.h"
#include "driving/steeringwhl.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "progress/ProgressKeys.h"
#include "scenes/island/IslandCache.h"

// Writes a plain-text trace of the player's bus for a program outside the game. start() picks the
// bus, opens the file and writes the route's lane; update() then appends position lines, and the
// destructor closes the file. update() does not check file_ or bus_ for null: it relies on start()
// having cleared enabled when either is lacking.
DriveTelemetry::~DriveTelemetry() {
    if (file_) std::fclose(file_);
}

void DriveTelemetry::start() {
    if (path.empty())
        if (const char* env = std::getenv("BUSDRIVE_TELEMETRY")) path = env;
    // The rival's bus has a controller too, with publishesSpeed off, so the flag singles out the
    // player's.
    for (VELK_CarController* c : scene().findAll<VELK_CarController>())
        if (c->publishesSpeed) bus_ = c;
    if (path.empty() || !bus_) {
        enabled = false;
        return;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        log().warn("telemetry: cannot write " + path);
        enabled = false;
        return;
    }
    // The chosen route's lane (the rival's line), x and z pairs.
    const std::string code = progress::get(prefs(), progress::keys::routeName);
    std::fprintf(file_, "lane %s", code.c_str());
    const world::OpponentPath* lane = nullptr;
    if (const scenes::Island* island = scenes::loadedIsland())
        for (const world::RouteObject& o : island->world.whelRod)
            for (const world::OpponentPath& p : o.opponentPaths)
                if (p.code == code && !lane) lane = &p;
    if (lane)
        for (const glm::vec3& w : lane->waypoints) std::fprintf(file_, " %.2f %.2f", w.x, w.z);
    std::fprintf(file_, "\n");
    // Flushed so that a reader following the file gets the line at once, not when the buffer
    // fills.
    std::fflush(file_);
}

void DriveTelemetry::update() {
    sinceLine_ += time().unscaledDeltaTime();
    if (sinceLine_ < 0.1) return;
    // Restarts from zero, dropping the excess: with frames of 0.03 s a line comes every 0.12 s.
    sinceLine_ = 0.0;
    const bd::Vec3 p = bus_->transform().position(), f = bus_->transform().forward();
    std::fprintf(file_, "bus %.2f %.2f %.2f %.4f %.4f %.2f %.4f\n", time().time(), p.x, p.z, f.x, f.z,
                 bus_->CurrentSpeed(), steeringwhl::steerVal);
    std::fflush(file_);
}
