// Ownership of the garage's goods as the store encodes it (lamps 0/1/2, accessories 0/5/item,
// wheel flags, design-set flags), turned into one of three offers and its caption.
#include "menu/GarageOffer.h"

#include "platform/core/NumberText.h"
#include "progress/ProgressKeys.h"

namespace garage {

GarageOffer lampOffer(const bd::PrefStore& store, std::size_t lamp) {
    // The index is unsigned, so this one test keeps every bad value from reading past the key
    // array.
    if (lamp >= progress::kGarageLampKeys.size()) return GarageOffer::ForSale;
    const std::int32_t v = progress::get(store, progress::kGarageLampKeys[lamp]);
    if (v == progress::kLampFitted) return GarageOffer::Fitted;
    if (v == progress::kLampTakenOff) return GarageOffer::Owned;
    // Any stored number other than the two above counts as not bought.
    return GarageOffer::ForSale;
}

GarageOffer wheelOffer(const bd::PrefStore& store, std::int32_t design) {
    // Design 0 needs no purchase flag, and the range test comes before the store is asked about a
    // design that does not exist.
    const bool owned =
        design == 0 || (design > 0 && design < progress::kWheelDesigns && progress::getWheelBought(store, design) == 1);
    if (!owned) return GarageOffer::ForSale;
    // Reached only for an owned design. With design 2 bought, a stored whelmat of 2 gives Fitted
    // and a stored 0 gives Owned.
    return progress::get(store, progress::keys::whelmat) == design ? GarageOffer::Fitted : GarageOffer::Owned;
}

GarageOffer accessoryOffer(const bd::PrefStore& store, std::int32_t category) {
    if (category < 0 || category >= std::int32_t(progress::kAccessories.size())) return GarageOffer::ForSale;
    const std::int32_t v = progress::get(store, progress::kAccessories[std::size_t(category)].key);
    if (v <= 0) return GarageOffer::ForSale;
    // A positive value that is no item number means bought with nothing fitted: for the ladder, 4
    // gives Fitted and 5 gives Owned.
    return progress::accessoryEntry(category, v) >= 0 ? GarageOffer::Fitted : GarageOffer::Owned;
}

std::string rupees(float price) { return "Rs " + bd::wholeNumberText(price); }

std::string offerCaption(GarageOffer offer, float price) {
    switch (offer) {
        case GarageOffer::Fitted: return "Fitted";
        case GarageOffer::Owned: return "Owned";
        // Leaves the switch for the price below, the one caption that needs `price`.
        case GarageOffer::ForSale: break;
    }
    return rupees(price);
}

}  // namespace garage
