// What the garage offers for each thing it sells, read from the store: still for sale (its price
// is shown), owned but not on the bus, or fitted. The garage's buttons show this in place of the
// price once a thing is the player's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bd {
class PrefStore;
}

enum class GarageOffer { ForSale, Owned, Fitted };

namespace garage {

// Garage lamp `lamp` (0 to 9, the order of progress::kGarageLampKeys).
GarageOffer lampOffer(const bd::PrefStore& store, std::size_t lamp);
// Wheel design `design` (0 to 4); the standard design 0 is always owned.
GarageOffer wheelOffer(const bd::PrefStore& store, std::int32_t design);
// Accessory category `category` (0 to 10) as a whole: fitted while one of its items is.
GarageOffer accessoryOffer(const bd::PrefStore& store, std::int32_t category);

// "Rs 1500" while for sale, else "Owned" or "Fitted".
std::string offerCaption(GarageOffer offer, float price);
// A price as the garage shows it: "Rs 2000".
std::string rupees(float price);

}  // namespace garage
