// The table of traffic kinds: what the island's roads carry, and how each of them drives.
#include "driving/TrafficKind.h"

const std::array<TrafficKind, 6>& TrafficKind::all() {
    using Id = TrafficKind::Id;
    static const std::array<TrafficKind, 6> kinds{{
        {Id::ThreeWheeler, "threeWheeler", 1.4f, 1.7f, 2.7f, 11.0f, 1.2f, 3.0f, 2.0f, 350.0f, 25},
        {Id::Car, "car", 1.75f, 1.45f, 4.3f, 19.0f, 2.4f, 4.0f, 2.8f, 1200.0f, 28},
        {Id::Van, "van", 1.85f, 2.1f, 4.9f, 17.0f, 1.8f, 3.6f, 2.4f, 1900.0f, 14},
        {Id::Lorry, "lorry", 2.4f, 3.0f, 8.0f, 13.0f, 0.8f, 2.6f, 1.8f, 9000.0f, 10},
        {Id::Motorcycle, "motorcycle", 0.8f, 1.4f, 2.0f, 18.0f, 2.8f, 4.5f, 3.0f, 220.0f, 15},
        {Id::PrivateBus, "privateBus", 2.5f, 3.1f, 11.0f, 16.0f, 1.0f, 2.8f, 2.0f, 10000.0f, 8},
    }};
    return kinds;
}
