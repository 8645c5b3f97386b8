// Handling trials of the route bus on the test track, driven through its on-screen controls the way
// a player does (keys through the key presser, pedals and wheel by pointer events): how long the
// keys take from full left to full right lock, the turning circle, 0-50 km/h and the stopping
// distance from 50 km/h. Each trial runs headless on a fresh engine.
#pragma once

#include <ostream>
#include <string>

namespace scenes {

struct HandlingFigures {
    // Keys held from full left lock to full right lock, at a standstill and rolling at 50 km/h, s.
    float lockToLockStanding = 0.0f;
    float lockToLock50 = 0.0f;
    // Full lock at walking pace: diameter of the outer front wheel's circle (kerb to kerb) and of
    // the outer front corner's (wall to wall), metres.
    float turningCircleKerb = 0.0f;
    float turningCircleWall = 0.0f;
    // Full accelerator from rest to 50 km/h, seconds.
    float zeroTo50 = 0.0f;
    // From 50 km/h to a stop: on the brake pedal, and on the hand brake, metres.
    float brakePedalFrom50 = 0.0f;
    float handBrakeFrom50 = 0.0f;
};

// Runs every trial with fresh stores under `dataDir`.
HandlingFigures measureHandling(const std::string& dataDir);
// The figures as a table beside a real 12 m coach's.
void printHandling(std::ostream& out, const HandlingFigures& figures);

}  // namespace scenes
