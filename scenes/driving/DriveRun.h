// Driving a route started by its code, as `busdrive --drive` does: the store keys set as the menu
// sets them, the driving scene loaded with the autopilot on the bus (or without, for the player),
// watched frame by frame, and the trip report at the end. Headless runs go as fast as the machine
// allows; `driveAll` drives every menu route plus "r0" and an unknown code, each in a fresh profile.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace bd {
class Engine;
}

namespace scenes {

class ShotMoments;

struct DriveOptions {
    // Route code, as the menu stores it under "routeName".
    std::string code;
    bool night = false;
    bool autopilot = false;
    // Longest drive, seconds of game time.
    double timeLimit = 1800.0;
    // Once the player's bus stands in its bay, drive on until the rival is in its bay too.
    bool waitForRival = true;
};

struct TripReport {
    std::string code;
    std::string board;
    // Planned terminal's place, what the trip-complete panel says, and whether the trip ended there.
    std::string terminal;
    std::string panel;
    bool terminalReached = false;
    // Why not, when the terminal was not reached ("game over - no fuel", "time limit", ...).
    std::string why;
    double distance = 0.0;  // metres
    double gameTime = 0.0;   // seconds of game time to the player's bus standing in its bay
    double driveTime = 0.0;  // seconds of game time driven in all (on while the rival comes in)
    double wallTime = 0.0;  // seconds
    double cpuTime = 0.0;   // seconds of the process's CPU time while driving (headless runs)
    int stopsPlanned = 0;
    int stopsServed = 0;
    float fares = 0.0f;  // rupees paid by the stops
    int playerCheckpoints = 0;
    int opponentCheckpoints = 0;
    double opponentTime = -1.0;  // seconds of game time the opponent took to its bay, -1: not there
    float fuelStart = 0.0f, fuelBurnt = 0.0f, fuelBought = 0.0f;
    int experienceBefore = 0, experienceAfter = 0;
    float balanceBefore = 0.0f, balanceAfter = 0.0f;
    int collisions = 0;
    std::string firstHit;
    // Contacts of traffic vehicles with each other (not the bus's): each meeting of two counted once.
    int trafficContacts = 0;
    std::uint64_t hash = 0;
    // Reached the terminal with every stop served (and no collision).
    bool ok() const { return terminalReached && stopsServed == stopsPlanned; }
    double speedRatio() const { return wallTime > 0.0 ? driveTime / wallTime : 0.0; }
};

// One drive in progress on an engine (headless or with a window): start() loads the scene, after
// every engine frame call watch(); finished() says when the trip is over.
class DriveSession {
public:
    DriveSession(bd::Engine& engine, DriveOptions options);
    // Sets the store keys as the menu would, loads the driving scene and puts the autopilot on. False
    // when the scene could not be loaded.
    bool start();
    // Notes what happened in the frame just run.
    void watch();
    // The player's trip is over: the bus in its terminal's bay with the door shut (the autopilot), or
    // the trip-complete panel shown (a player).
    bool tripDone() const;
    // The trip ended (terminal, game over) and the rival is in its bay too, or the time limit passed,
    // or the player left the driving scene (then report() gives the report kept last, at most a few
    // frames old).
    bool finished() const;
    // The report so far; `wallSeconds` is the real time the drive took.
    TripReport report(double wallSeconds) const;
    // The autopilot just opened the door at a stop, stands at a filling station, or in the terminal
    // bay: one flag per kind, raised once (for screenshots).
    bool atStopWithDoorOpen() const { return doorShot_ == 1; }
    bool atFillingStation() const { return gasShot_ == 1; }
    bool atTerminal() const { return terminalShot_ == 1; }
    // With screenshots asked for: watch the drive for the moments worth one (ShotMoments); after
    // start(). Then, after each watch(), shotDue() names the moment the next frame shows, or is empty.
    void watchForShots();
    const std::string& shotDue() const { return shotDue_; }
    // The moments the drive has not shown yet.
    std::vector<std::string> shotsMissing() const;

private:
    struct Impl;
    bd::Engine& engine_;
    DriveOptions options_;
    std::shared_ptr<Impl> impl_;
    int doorShot_ = 0, gasShot_ = 0, terminalShot_ = 0;
    std::shared_ptr<ShotMoments> shots_;
    std::string shotDue_;
};

// Drives one route headless with the store under `dataDir`; the report is printed to `out` and logged.
TripReport driveHeadless(const DriveOptions& options, const std::string& dataDir, std::ostream& out);
// Prints the report, one field a line, and writes the same lines to the engine's log when given.
void printTripReport(const TripReport& report, std::ostream& out, bd::Engine* logTo = nullptr);
// The codes `--drive all` drives: the twenty menu codes, "r0" and one unknown code.
std::vector<std::string> allDriveCodes();
// Drives every code of allDriveCodes() headless, each in a fresh profile under `dataDir`, and prints
// one table row per route; 0 when every route reached its terminal with every stop served.
int driveAll(const DriveOptions& options, const std::string& dataDir, std::ostream& out);

}  // namespace scenes
