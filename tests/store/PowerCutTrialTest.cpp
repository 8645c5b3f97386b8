// Durability against power loss: the store runs on a VFS that keeps only what was synced, the power
// is cut at a random write, sync or delete (sometimes tearing the last write), the disk as it would
// be found after the reboot is read independently, and every acknowledged write must be there.
// The same trial must notice a store that does not sync, one that syncs without the folder sync
// after deleting its journal, and one that saves only every second write. BUSDRIVE_CRASH_TRIALS
// sets the number of trials of the store as built (1000 for the stress run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "tests/store/StoreFileReader.h"
#include "tests/store/TestVfs.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::TestVfs;

namespace {

int builtTrialCount() {
    const char* n = std::getenv("BUSDRIVE_CRASH_TRIALS");
    return n ? std::max(1, std::atoi(n)) : 40;
}

constexpr int kWritesPerTrial = 12;
// Writes, syncs and deletes of one store write, about (the cut falls anywhere in the trial).
constexpr int kEventsPerWrite = 7;

testsupport::StoredValue valueOf(int i) {
    switch (i % 3) {
        case 0: return std::int32_t(i * 7);
        case 1: return double(float(i) + 0.25f);
        default: return "value " + std::to_string(i);
    }
}

// One trial; returns how many acknowledged writes the disk lost after the cut. With `lockMidway`
// another program holds the file locked over a few writes, so they wait in memory and the
// background writer lands them (and acknowledges them) later, perhaps into the cut.
int lostAfterPowerCut(bd::PrefStoreOptions options, std::uint32_t trial, bool lockMidway = false) {
    options.vfs = TestVfs::kName;
    TestVfs& vfs = TestVfs::instance();
    vfs.reset();
    std::mt19937 rng(trial);
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite").string();
    vfs.armPowerCut(std::uniform_int_distribution<int>(1, kWritesPerTrial * kEventsPerWrite)(rng), rng() % 2 == 0,
                    trial);

    int acknowledged = -1;
    {
        bd::Log log;
        log.setEcho(false);
        bd::PrefStore store(path, log, options);
        std::unique_ptr<testsupport::FileLocker> locker;
        // Write i is the store's write i + 1; acknowledged through savedThrough, whenever it comes.
        auto noteAcknowledged = [&] {
            if (!vfs.powerIsOff()) acknowledged = std::max(acknowledged, int(store.savedThrough()) - 1);
        };
        for (int i = 0; i < kWritesPerTrial && !vfs.powerIsOff(); ++i) {
            if (lockMidway && i == 3) locker = std::make_unique<testsupport::FileLocker>(path);
            if (lockMidway && i == 7) locker.reset();
            // Keys are reused, so a lost write can hide behind an older value of its key.
            const std::string key = "key" + std::to_string(i % 5);
            const testsupport::StoredValue v = valueOf(i);
            if (auto* n = std::get_if<std::int32_t>(&v))
                store.setInt(key, *n);
            else if (auto* d = std::get_if<double>(&v))
                store.setFloat(key, float(*d));
            else
                store.setString(key, std::get<std::string>(v));
            noteAcknowledged();
        }
        // Let the background writer finish (or run into the cut).
        for (int waited = 0; lockMidway && waited < 2000 && !vfs.powerIsOff() && !store.waitUntilSaved(10);
             waited += 10) {}
        noteAcknowledged();
        vfs.cutPower();  // at the latest right after the last acknowledgement
    }

    // The reboot: the folder holds exactly the durable image.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix);
    for (const auto& [name, bytes] : vfs.durableImage()) {
        std::ofstream out(name, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    vfs.reset();
    if (acknowledged < 0) return 0;
    bool readOk = false;
    const testsupport::StoredRows rows =
        fs::exists(path) ? testsupport::readStoreFile(path, &readOk) : testsupport::StoredRows{};
    int lost = 0;
    for (int key = 0; key < 5; ++key) {
        // The file holds the newest acknowledged write of each key, or a later write of it that
        // landed before the cut without its acknowledgement being seen.
        int newest = -1;
        for (int i = key; i <= acknowledged; i += 5) newest = i;
        if (newest < 0) continue;
        auto it = rows.find("key" + std::to_string(key));
        bool kept = false;
        for (int i = newest; it != rows.end() && i < kWritesPerTrial; i += 5) kept = kept || it->second == valueOf(i);
        if (!kept) ++lost;
    }
    return lost;
}

TEST(PowerCutTrialTest, NoAcknowledgedWriteIsLostAsBuilt) {
    const int trials = builtTrialCount();
    int lost = 0, failedTrials = 0;
    for (int t = 0; t < trials; ++t) {
        int l = lostAfterPowerCut({}, 1000u + std::uint32_t(t));
        lost += l;
        failedTrials += l > 0;
    }
    EXPECT_EQ(lost, 0) << failedTrials << " of " << trials << " trials lost acknowledged writes";
}

TEST(PowerCutTrialTest, NoAcknowledgedWriteIsLostWhenALockMovesWritesToTheBackground) {
    const int trials = builtTrialCount();
    int lost = 0, failedTrials = 0;
    for (int t = 0; t < trials; ++t) {
        int l = lostAfterPowerCut({}, 3000u + std::uint32_t(t), true);
        lost += l;
        failedTrials += l > 0;
    }
    EXPECT_EQ(lost, 0) << failedTrials << " of " << trials << " trials lost acknowledged writes";
}

// Each unsafe variant must lose an acknowledged write within a few dozen trials.
TEST(PowerCutTrialTest, NoticesStoresThatDoNotReallySave) {
    bd::PrefStoreOptions syncOff, syncFull, everySecond;
    syncOff.testSyncOff = true;
    syncFull.testSyncFull = true;
    everySecond.testSaveEverySecondWrite = true;
    const struct {
        const char* name;
        bd::PrefStoreOptions options;
    } cases[] = {
        {"synchronous=OFF", syncOff},
        {"synchronous=FULL (no folder sync after the journal is deleted)", syncFull},
        {"saving every second write", everySecond},
    };
    for (const auto& c : cases) {
        int lostIn = 0;
        for (int t = 0; t < 60 && lostIn == 0; ++t)
            lostIn += lostAfterPowerCut(c.options, 5000u + std::uint32_t(t)) > 0;
        EXPECT_GT(lostIn, 0) << c.name << " passed 60 power-cut trials";
    }
}

}  // namespace
