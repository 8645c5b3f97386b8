// The graphics level kept in the store: read back at the next start, saved at every choice, and a
// stored level that does not exist reported and replaced by Medium.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TempDir.h"

namespace {

using progress::keys::settingsQuality;

class QualityStoreTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // A new engine on the same profile, as a later start of the game.
    std::unique_ptr<bd::Engine> start() {
        return std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
    }
};

TEST_F(QualityStoreTest, AChosenLevelIsTheLevelOfTheNextStart) {
    {
        auto engine = start();
        auto& quality = engine->service<bd::QualitySettings>();
        quality.keepIn(settingsQuality.name);
        EXPECT_EQ(quality.current(), 1) << "a profile with no level plays at Medium";
        EXPECT_FALSE(engine->prefs().contains(settingsQuality.name));
        ASSERT_TRUE(quality.setLevel(0));
        EXPECT_FALSE(quality.setLevel(5));
    }
    auto engine = start();
    EXPECT_EQ(progress::get(engine->prefs(), settingsQuality), 0);
    auto& quality = engine->service<bd::QualitySettings>();
    EXPECT_EQ(quality.current(), 1) << "nothing is read before the store is named";
    unsigned version = quality.version();
    quality.keepIn(settingsQuality.name);
    EXPECT_EQ(quality.current(), 0);
    EXPECT_GT(quality.version(), version) << "the renderer must see the change";
}

TEST_F(QualityStoreTest, AStoredLevelThatDoesNotExistFallsBackToMedium) {
    for (int stored : {-1, 3, 99}) {
        auto engine = start();
        progress::set(engine->prefs(), settingsQuality, stored);
        auto& quality = engine->service<bd::QualitySettings>();
        quality.keepIn(settingsQuality.name);
        EXPECT_EQ(quality.current(), 1) << stored;
        ASSERT_TRUE(quality.setLevel(2));
        EXPECT_EQ(progress::get(engine->prefs(), settingsQuality), 2) << "the next choice mends the stored value";
    }
}

}  // namespace
