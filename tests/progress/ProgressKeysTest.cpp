// Saved-progress keys: typed access through the store and the keys formed at run time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ProgressKeysTest, TypedKeysRoundTripAndFormedWheelKeys) {
    testsupport::TempDir dir;
    bd::Log log;
    log.setEcho(false);
    bd::PrefStore store((dir.path() / "p.sqlite").string(), log);
    using namespace progress;
    set(store, keys::moneycoun, 350.7f);
    set(store, keys::exprVal, 41);
    set(store, keys::routeName, kNoRouteChosen);
    setWheelBought(store, 3, 1);
    EXPECT_FLOAT_EQ(get(store, keys::moneycoun), 350.7f);
    EXPECT_EQ(get(store, keys::exprVal), 41);
    EXPECT_EQ(get(store, keys::routeName), "r234567");
    EXPECT_EQ(store.getInt("whelmat3"), 1);
    EXPECT_EQ(getWheelBought(store, 2), 0);
    EXPECT_EQ(wheelBoughtKeyName(4), "whelmat4");
}

TEST(ProgressKeysTest, GroupedKeysAreDistinctWhereTheyMustBe) {
    using namespace progress;
    std::set<std::string_view> accessory;
    for (auto& a : kAccessories) accessory.insert(a.key.name);
    EXPECT_EQ(accessory.size(), kAccessories.size());
    std::set<std::string_view> garageLamps;
    for (auto& k : kGarageLampKeys) garageLamps.insert(k.name);
    EXPECT_EQ(garageLamps.size(), kGarageLampKeys.size());
    // The driving bus reads "fl" for two lamp objects and never reads the garage's "sr".
    int fl = 0;
    for (auto& k : kDrivingLampKeys) {
        fl += k.name == "fl";
        EXPECT_NE(k.name, "sr");
    }
    EXPECT_EQ(fl, 2);
}

}  // namespace
