// Every saved-progress key of the game, with its value type, and the tables of formed and grouped keys.
// No component spells a key string of its own: they all come from here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/PrefStore.h"

namespace progress {

// A key whose value is a 32-bit int.
struct IntKey {
    std::string_view name;
};
// A key whose value is a 32-bit float.
struct FloatKey {
    std::string_view name;
};
// A key whose value is a string.
struct StringKey {
    std::string_view name;
};

// Typed access: a key can only be read and written with its own type.
inline std::int32_t get(const bd::PrefStore& s, IntKey k) { return s.getInt(k.name); }
inline float get(const bd::PrefStore& s, FloatKey k) { return s.getFloat(k.name); }
inline std::string get(const bd::PrefStore& s, StringKey k) { return s.getString(k.name); }
inline void set(bd::PrefStore& s, IntKey k, std::int32_t v) { s.setInt(k.name, v); }
inline void set(bd::PrefStore& s, FloatKey k, float v) { s.setFloat(k.name, v); }
inline void set(bd::PrefStore& s, StringKey k, std::string_view v) { s.setString(k.name, v); }
// For the keys whose absence means a default other than 0.
inline std::int32_t getOr(const bd::PrefStore& s, IntKey k, std::int32_t absent) {
    return s.contains(k.name) ? s.getInt(k.name) : absent;
}
inline float getOr(const bd::PrefStore& s, FloatKey k, float absent) {
    return s.contains(k.name) ? s.getFloat(k.name) : absent;
}

namespace keys {

// Money, fuel and experience.
inline constexpr FloatKey moneycoun{"moneycoun"};  // the player's balance, rupees
inline constexpr FloatKey moneyern{"moneyern"};    // earnings of the trip in progress, rupees
inline constexpr FloatKey fuelcoun{"fuelcoun"};    // fuel in the tank (holds 100)
inline constexpr IntKey exprVal{"exprVal"};        // total experience
inline constexpr IntKey exprCou{"exprCou"};        // checkpoints won in the current trip

// Player and trip choice.
inline constexpr StringKey nametype{"nametype"};    // the player's name as typed
inline constexpr StringKey routeName{"routeName"};  // route code of the chosen route
inline constexpr IntKey daytext{"daytext"};         // time of day: 1 day, 2 night, 0 never chosen

// Wheels and designs.
inline constexpr IntKey whelmat{"whelmat"};  // wheel design fitted, 0 to 4
inline constexpr IntKey lver{"lver"};        // body design, 0 to 3
inline constexpr IntKey wndw{"wndw"};        // window design, 0 to 6
// 1 once the body-design set or the window-design set is bought. "lver" and "wndw" keep the chosen
// design, so choosing design 0 never un-buys the set. A store written before these keys existed
// holds a set as bought when its design key is not 0 (as the garage then read it).
inline constexpr IntKey lverBought{"lverBought"};
inline constexpr IntKey wndwBought{"wndwBought"};

// Vehicle controller: always 0.
inline constexpr IntKey routsml{"routsml"};

// Settings kept between starts; absent means the default.
inline constexpr IntKey settingsQuality{"settingsQuality"};  // graphics level: 0 Low, 1 Medium, 2 High; absent Medium
inline constexpr FloatKey settingsVolume{"settingsVolume"};  // master volume, dB -80..+20; absent 0
inline constexpr IntKey trafficDensity{"trafficDensity"};  // traffic: 0 off, 1 light, 2 normal, 3 heavy; absent normal

// Set to 1 once the profile has received its one-time starting balance.
inline constexpr IntKey startGrant{"startGrant"};

// 1 once the first start's short measurement (or the player) chose the graphics preset.
inline constexpr IntKey qualityPresetChosen{"qualityPresetChosen"};

}  // namespace keys

// Route code stored when the player backs out of the route choice.
inline constexpr std::string_view kNoRouteChosen = "r234567";
// Starting balance granted once per profile.
inline constexpr float kStartingBalance = 27000.0f;
// Settings when the player has chosen none.
inline constexpr float kDefaultVolumeDb = 0.0f;
inline constexpr std::int32_t kDefaultQuality = 1;
inline constexpr std::int32_t kDefaultTrafficDensity = 2;

// Whether the body-design set (or the window-design set) is bought.
inline bool bodySetBought(const bd::PrefStore& s) { return get(s, keys::lverBought) == 1 || get(s, keys::lver) != 0; }
inline bool windowSetBought(const bd::PrefStore& s) { return get(s, keys::wndwBought) == 1 || get(s, keys::wndw) != 0; }

// Whether the profile has ever started a drive. The fuel panel writes the tank at every driving
// scene's start (a new profile's empty tank is always topped up), so a store that holds a fuel
// level has driven; experience is only earned on the road.
inline bool hasDriven(const bd::PrefStore& s) { return s.contains(keys::fuelcoun.name) || get(s, keys::exprVal) > 0; }

// Wheel designs 0 (the standard one, always owned) to kWheelDesigns - 1.
inline constexpr std::int32_t kWheelDesigns = 5;

// "whelmat1" to "whelmat4": 1 once wheel design n (1 to 4) is bought. Formed by appending the
// design number in decimal to "whelmat".
inline std::string wheelBoughtKeyName(int design) { return std::string(keys::whelmat.name) + std::to_string(design); }
inline std::int32_t getWheelBought(const bd::PrefStore& s, int design) { return s.getInt(wheelBoughtKeyName(design)); }
inline void setWheelBought(bd::PrefStore& s, int design, std::int32_t v) { s.setInt(wheelBoughtKeyName(design), v); }

// Accessory encoding: 0 never bought, 5 bought with nothing fitted, 1..n variant n fitted.
inline constexpr std::int32_t kAccessoryBoughtNothingFitted = 5;

// Accessory categories in garage order: the index into kAccessories, the garage's buy buttons and
// category panels, and the argument of the garage's buy and panel operations.
enum AccessoryCategory : int {
    kLadder = 0,
    kBackBuffer,
    kSideBuffer,
    kSideHandle,
    kFrontBuffer,
    kFrontRod,
    kSideRod,
    kBackWings,
    kInnerHandle,
    kInnerBall,
    kFrontMirror,
    kAccessoryCategories
};

struct AccessoryKey {
    IntKey key;
    int variants;  // highest variant number
};
// The eleven accessory keys in garage order (index 0 to 10).
inline constexpr std::array<AccessoryKey, kAccessoryCategories> kAccessories{{
    {{"ladderMat"}, 4},
    {{"backBuffe"}, 1},
    {{"sideBuffe"}, 3},
    {{"sideHandle"}, 1},
    {{"frontBuffe"}, 1},
    {{"frontRod"}, 1},
    {{"sideRod"}, 1},
    {{"backWings"}, 3},
    {{"innerHandle"}, 2},
    {{"innerRoun"}, 2},
    {{"mirrorFront"}, 1},
}};

// The object entry that variant `value` of accessory `category` shows, or -1 when the category has no
// such variant. Variants 1 to n are entries 0 to n-1, except the ladder's fourth, which is entry 4.
inline int accessoryEntry(int category, std::int32_t value) {
    if (category < 0 || category >= int(kAccessories.size())) return -1;
    if (value < 1 || value > kAccessories[std::size_t(category)].variants) return -1;
    if (category == kLadder && value == 4) return 4;
    return int(value) - 1;
}

// Lamp encoding: 0 never bought, 1 bought and fitted, 2 bought and taken off.
inline constexpr std::int32_t kLampFitted = 1;
inline constexpr std::int32_t kLampTakenOff = 2;

// The ten lamp keys the garage sells, in garage order.
inline constexpr std::array<IntKey, 10> kGarageLampKeys{{
    {"fl"},
    {"fssl"},
    {"fsl"},
    {"br1"},
    {"br2"},
    {"bsl"},
    {"brb"},
    {"sl"},
    {"sr"},
    {"bnl"},
}};

// The lamp keys the driving bus reads at start, in the order it reads them (a key may appear twice:
// "fl" shows two lamp objects).
inline constexpr std::array<IntKey, 19> kDrivingLampKeys{{
    {"fl"}, {"fls"}, {"fsl"}, {"fssl"}, {"fl"},   {"br1"},  {"br2"},  {"bsl"},  {"brb"},   {"sc"},
    {"sl"}, {"blf"}, {"bnl"}, {"fhl1"}, {"fhl2"}, {"bnm1"}, {"bnm2"}, {"rno1"}, {"rino2"},
}};

}  // namespace progress
