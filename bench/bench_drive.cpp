// How many game seconds the autopilot drives per wall second headless, on the longest route (r32k,
// Colombo to Kataragama): game logic, physics, triggers, the opponent and the autopilot, no drawing.
// Also per CPU second of the drive (less disturbed by other work on a shared machine) and whether every round gave the
// same trip hash. Goal: at least 500 times real time. Run pinned: taskset -c 0 bench_drive
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "scenes/driving/DriveRun.h"

namespace {
constexpr int kRounds = 3;

}  // namespace

int main() {
    const auto root = std::filesystem::temp_directory_path() / ("busdrive-bench-drive-" + std::to_string(getpid()));
    double bestWall = 0.0, bestCpu = 0.0, gameTime = 0.0;
    std::uint64_t firstHash = 0;
    bool sameTrip = true, ok = true;
    for (int round = 0; round < kRounds; ++round) {
        const auto dir = root / std::to_string(round);
        std::filesystem::create_directories(dir);
        std::ostringstream quiet;
        const scenes::TripReport r =
            scenes::driveHeadless({.code = "r32k", .autopilot = true, .timeLimit = 3600, .waitForRival = false}, dir.string(), quiet);
        const double cpu = r.cpuTime;
        gameTime = r.gameTime;
        bestWall = std::max(bestWall, r.speedRatio());
        bestCpu = std::max(bestCpu, r.gameTime / cpu);
        if (round == 0) firstHash = r.hash;
        sameTrip = sameTrip && r.hash == firstHash;
        ok = ok && r.ok();
        std::printf("round %d: %.0f s of game time in %.2f s wall (%.0fx), %.2f s CPU (%.0fx); %s\n", round, r.gameTime,
                    r.wallTime, r.speedRatio(), cpu, r.gameTime / cpu,
                    r.ok() ? "terminal reached, every stop served" : "FAILED");
    }
    std::filesystem::remove_all(root);
    std::printf(
        "r32k headless: %.0f s of game time; best %.0fx real time by the wall clock, %.0fx per CPU second; "
        "the same trip hash every round: %s\n",
        gameTime, bestWall, bestCpu, sameTrip ? "yes" : "NO");
    return ok && sameTrip ? 0 : 1;
}
