// The kinds of road traffic: size, speed, acceleration and mass of each, and the mix on the road.
#pragma once

#include <array>
#include <string_view>

struct TrafficKind {
    enum class Id { ThreeWheeler, Car, Van, Lorry, Motorcycle, PrivateBus };
    Id id = Id::Car;
    // Name of the kind, used for its objects and sounds ("threeWheeler", "car", ...).
    std::string_view name;
    // Body size, metres: width, height, length.
    float width = 1.8f, height = 1.5f, length = 4.4f;
    // Top speed on the open road, m/s.
    float topSpeed = 16.0f;
    // Acceleration from standing, m/s²; braking in normal driving, m/s².
    float acceleration = 2.0f, braking = 3.5f;
    // Sideways acceleration it takes bends at, m/s².
    float curveGrip = 2.6f;
    // Kilograms.
    float mass = 1200.0f;
    // Share of the traffic of this kind, out of 100.
    int share = 20;

    // Every kind, in the order of Id.
    static const std::array<TrafficKind, 6>& all();
    static const TrafficKind& of(Id id) { return all()[static_cast<std::size_t>(id)]; }
};
