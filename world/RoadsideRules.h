// The rules that set the island's roadside props down, as plain values: how far apart the spots
// along a road are, where towns give way to country, which land grows what, how the groves and tea
// rows behind the roadside lie, where the place-name boards stand and how long a bridge piece is.
// The game reads them from data/roadside.json (world/RoadsideLoader); the values built in here are
// the same and serve when that file is missing or broken. Lengths are metres.
#pragma once

namespace world {

struct RoadsideRules {
    struct Spots {
        double spacing;             // between roadside spots along the road
        double sideOffset;          // of the spots from the centre line, each side
        float gapShare;             // share of country spots left empty
        double townReach;           // a spot this near a town along the road is a town spot
        double townSetback;         // nearest a shop may stand to a road's centre line
        double countrySetback;      // nearest a tree may stand to a road's centre line
        float clearOfRouteObjects;  // distance kept from shelters, bays, pumps and checkpoint signs

        bool operator==(const Spots&) const = default;
    };
    // What grows where: by real height above the sea and inside the wet south-west.
    struct Climate {
        double wetLowlandTop;   // coconut below this in the wet zone, rubber above
        double coconutTop;      // no coconut palms above this
        double teaFrom;         // tea from this height up
        double wetZoneWestOf;   // longitude, degrees east
        double wetZoneNorthOf;  // latitude, degrees north

        bool operator==(const Climate&) const = default;
    };
    struct TeaRows {
        int rows;
        float firstBack;       // first row behind the spot
        float spacing;         // between rows
        float length;          // of each row
        double roadClearance;  // a row's ends keep this far from every road

        bool operator==(const TeaRows&) const = default;
    };
    // Coconut and rubber rows behind the roadside.
    struct Groves {
        int townRows;     // coconut rows behind the shops
        int coconutRows;  // in the country
        int rubberRows;
        float townSpacing;  // between rows behind the shops
        float countrySpacing;
        double roadClearance;
        float clearOfRouteObjects;

        bool operator==(const Groves&) const = default;
    };
    struct NameBoards {
        double before;  // before the place along the road, from each direction
        double offset;  // to the left of the traffic from the centre line
        float clearOfRouteObjects;

        bool operator==(const NameBoards&) const = default;
    };
    struct Bridges {
        float piece;  // length of each piece laid along the road

        bool operator==(const Bridges&) const = default;
    };

    Spots spots;
    Climate climate;
    TeaRows teaRows;
    Groves groves;
    NameBoards nameBoards;
    Bridges bridges;

    bool operator==(const RoadsideRules&) const = default;

    static const RoadsideRules& builtIn();
};

}  // namespace world
