// The built-in roadside rules, the same as data/roadside.json.
#include "world/RoadsideRules.h"

namespace world {

const RoadsideRules& RoadsideRules::builtIn() {
    static const RoadsideRules rules{
        {19.0, 12.0, 0.2f, 110.0, 10.5, 9.0, 22.0f},
        {30.0, 150.0, 600.0, 80.62, 6.15},
        {5, 1.5f, 2.0f, 19.0f, 9.5},
        {1, 2, 3, 16.0f, 8.0f, 12.0, 18.0f},
        {70.0, 6.8, 12.0f},
        {6.0f},
    };
    return rules;
}

}  // namespace world
