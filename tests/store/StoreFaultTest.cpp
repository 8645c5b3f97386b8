// The store under the faults a real machine has: a file that cannot be read at start, a second copy
// of the game, a disk that refuses writes, damaged files, data paths that cannot be checked, and a
// file locked by another program. After each, the file is read independently and must hold
// exactly what was acknowledged.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "tests/store/StoreFileReader.h"
#include "tests/store/TestVfs.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::readStoreFile;
using testsupport::StoredRows;
using testsupport::TestVfs;

namespace {

constexpr int kLongWaitMs = 10000;

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        TestVfs::instance().reset();
    }
    void TearDown() override { TestVfs::instance().reset(); }
    std::string file() const { return (dir.path() / "prefs.sqlite").string(); }
    bd::PrefStoreOptions throughTestVfs() const {
        bd::PrefStoreOptions o;
        o.vfs = TestVfs::kName;
        return o;
    }
    // The profile of a player who has played a while.
    void seedProfile() {
        bd::PrefStore store(file(), log);
        store.setFloat("moneycoun", 987654.0f);
        store.setInt("whelmat", 2);
        store.setFloat("fuelcoun", 80.0f);
        store.setString("nametype", "Saman");
    }
    static StoredRows seededRows() {
        return {{"moneycoun", 987654.0}, {"whelmat", 2}, {"fuelcoun", 80.0}, {"nametype", std::string("Saman")}};
    }
    testsupport::TempDir dir;
    bd::Log log;
};

// A store that cannot be read at start writes nothing; once it reads, the file's values win over
// what the scenes wrote meanwhile from absent values (the start's fuel top-up of an "empty" tank),
// and keys the file lacks keep this run's value.
TEST_F(StoreFaultTest, UnreadableAtStartWritesNothingThenKeepsTheFilesValues) {
    struct Case {
        const char* name;
        bool walMode;
        std::function<void(const std::string&)> startFault;
        std::function<StoredRows()> fileWhileFaulty;
        std::function<void()> clearFault;
    };
    std::unique_ptr<testsupport::FileLocker> locker;
    const Case cases[] = {
        {"locked by another program", false,
         [&](const std::string& path) { locker = std::make_unique<testsupport::FileLocker>(path); },
         [&] { return locker->rows(); }, [&] { locker.reset(); }},
        {"reads fail with a disk error", false, [](const std::string&) { TestVfs::instance().failReads(SQLITE_IOERR); },
         [&] { return readStoreFile(file()); }, [] { TestVfs::instance().failReads(0); }},
        {"WAL store that cannot be opened (read-only folder)", true,
         [](const std::string&) { TestVfs::instance().failReads(SQLITE_CANTOPEN); },
         [&] { return readStoreFile(file()); }, [] { TestVfs::instance().failReads(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        seedProfile();
        if (c.walMode) {
            ASSERT_TRUE(testsupport::execOnFile(file(), "PRAGMA journal_mode=WAL"));
        }
        c.startFault(file());
        {
            bd::PrefStore store(file(), log, throughTestVfs());
            EXPECT_FALSE(store.status().loaded);
            EXPECT_NE(store.status().problem, bd::SaveProblem::None);
            // What the scenes write at start while nothing was read.
            store.setFloat("moneycoun", 27000.0f);
            store.setFloat("fuelcoun", 20.0f);
            store.setInt("exprVal", 3);
            EXPECT_EQ(store.getFloat("fuelcoun"), 20.0f);
            EXPECT_EQ(store.unsavedCount(), 3u);
            EXPECT_EQ(store.savedThrough(), 0u);
            EXPECT_EQ(c.fileWhileFaulty(), seededRows());

            c.clearFault();
            ASSERT_TRUE(store.waitUntilSaved(kLongWaitMs));
            EXPECT_TRUE(store.status().loaded);
            EXPECT_EQ(store.status().problem, bd::SaveProblem::None);
            EXPECT_EQ(store.getFloat("moneycoun"), 987654.0f);
            EXPECT_EQ(store.getInt("whelmat"), 2);
            EXPECT_EQ(store.getFloat("fuelcoun"), 80.0f);
            EXPECT_EQ(store.getInt("exprVal"), 3);
        }
        const StoredRows expected = {{"moneycoun", 987654.0},
                                     {"whelmat", 2},
                                     {"fuelcoun", 80.0},
                                     {"nametype", std::string("Saman")},
                                     {"exprVal", 3}};
        EXPECT_EQ(readStoreFile(file()), expected);
        EXPECT_NE(log.history().find("writable again; all values saved"), std::string::npos);
        log.clearHistory();
    }
}

// Two copies of the game on one profile: the second says so and saves nothing of its own.
TEST_F(StoreFaultTest, SecondCopyOnOneProfilePlaysFromAReadOnlyCopy) {
    seedProfile();
    {
        bd::PrefStore first(file(), log);
        bd::PrefStore second(file(), log);
        EXPECT_EQ(first.status().problem, bd::SaveProblem::None);
        EXPECT_EQ(second.status().problem, bd::SaveProblem::ProfileInUse);
        EXPECT_NE(log.history().find("in use by another copy of the game"), std::string::npos);
        EXPECT_EQ(second.getFloat("moneycoun"), 987654.0f);  // it plays from the file's values

        first.setFloat("moneycoun", 991654.0f);
        second.setFloat("moneycoun", 986654.0f);
        EXPECT_EQ(first.savedThrough(), first.writeCount());
        EXPECT_EQ(second.unsavedCount(), 1u);
        EXPECT_EQ(second.getFloat("moneycoun"), 986654.0f);
    }
    EXPECT_NE(log.history().find("were not saved"), std::string::npos);
    StoredRows expected = seededRows();
    expected["moneycoun"] = 991654.0;
    EXPECT_EQ(readStoreFile(file()), expected);
    // The profile is free again once the writer has gone.
    bd::PrefStore next(file(), log);
    EXPECT_EQ(next.status().problem, bd::SaveProblem::None);
}

// A disk that refuses writes: the problem and its reason are reported, the count follows the
// writes, the store retries on its own, and what never got saved is named at exit.
TEST_F(StoreFaultTest, RefusedWritesAreReportedCountedRetriedAndNamedAtExit) {
    const struct {
        const char* name;
        int code;
        bd::SaveProblem problem;
    } cases[] = {
        {"full disk", SQLITE_FULL, bd::SaveProblem::DiskFull},
        {"read-only file", SQLITE_READONLY, bd::SaveProblem::ReadOnly},
        {"disk error", SQLITE_IOERR, bd::SaveProblem::DiskError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file());
        seedProfile();
        {
            bd::PrefStore store(file(), log, throughTestVfs());
            TestVfs::instance().failWrites(c.code);
            store.setFloat("moneycoun", 1000.0f);
            EXPECT_EQ(store.status().problem, c.problem);
            EXPECT_FALSE(store.status().detail.empty());
            store.setInt("exprVal", 5);
            EXPECT_EQ(store.status().unsaved, 2u);
            EXPECT_LT(store.savedThrough(), store.writeCount());
            EXPECT_NE(log.history().find("cannot be written"), std::string::npos);
            TestVfs::instance().failWrites(0);
            ASSERT_TRUE(store.waitUntilSaved(kLongWaitMs));  // no further write needed
            EXPECT_EQ(store.status().problem, bd::SaveProblem::None);
            EXPECT_EQ(store.savedThrough(), store.writeCount());
        }
        StoredRows expected = seededRows();
        expected["moneycoun"] = 1000.0;
        expected["exprVal"] = 5;
        EXPECT_EQ(readStoreFile(file()), expected);

        log.clearHistory();
        {
            bd::PrefStore store(file(), log, throughTestVfs());
            TestVfs::instance().failWrites(c.code);
            store.setInt("exprVal", 6);
        }
        TestVfs::instance().failWrites(0);
        EXPECT_NE(log.history().find("1 value(s) could not be saved and are lost"), std::string::npos);
        EXPECT_NE(log.history().find("\"exprVal\""), std::string::npos);
        EXPECT_EQ(readStoreFile(file()), expected);
    }
}

// A damaged store or one carrying a schema item from a newer SQLite: every row that still reads
// goes into the new store; the old file is kept aside.
TEST_F(StoreFaultTest, DamagedStoreKeepsEveryRowThatStillReads) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"damaged index page",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_stmt* s = nullptr;
             sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type='index'", -1, &s, nullptr);
             ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
             const int page = sqlite3_column_int(s, 0);
             sqlite3_finalize(s);
             sqlite3_close(db);
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(std::streamoff(page - 1) * 4096 + 16);
             std::string noise(2000, '\xA5');
             f.write(noise.data(), std::streamsize(noise.size()));
         }},
        {"view from a newer SQLite",
         [](const std::string& path) {
             ASSERT_TRUE(testsupport::execOnFile(
                 path,
                 "PRAGMA writable_schema=ON; INSERT INTO sqlite_master VALUES('view','later','later',0,"
                 "'CREATE VIEW later AS SELECT group_concat(key ORDER BY key) FROM prefs')"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        StoredRows expected = {{"moneycoun", 987654.0}};
        for (int i = 0; i < 40; ++i) expected["key" + std::to_string(i)] = "value " + std::to_string(i);
        ASSERT_TRUE(testsupport::execOnFile(
            file(), testsupport::kCreatePrefsTable +
                        std::string(";"
                                    "INSERT INTO prefs VALUES('moneycoun', 1, 987654.0);"
                                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) "
                                    "INSERT INTO prefs SELECT 'key' || i, 2, 'value ' || i FROM n")));
        c.damage(file());
        {
            bd::PrefStore store(file(), log);
            const bd::SaveStatus status = store.status();
            ASSERT_FALSE(status.movedAsidePath.empty());
            EXPECT_TRUE(fs::exists(status.movedAsidePath));
            EXPECT_EQ(status.recoveredValues, expected.size());
            EXPECT_EQ(store.getFloat("moneycoun"), 987654.0f);
            EXPECT_EQ(store.unsavedCount(), 0u);
            EXPECT_NE(log.history().find("kept 41 value(s)"), std::string::npos);
        }
        EXPECT_EQ(readStoreFile(file()), expected);
    }
}

// Data paths whose checks fail: reported, played on, never an uncaught exception.
TEST_F(StoreFaultTest, DataPathsThatCannotBeCheckedAreReportedAndPlayedOn) {
    fs::create_directory_symlink(dir.path() / "loop", dir.path() / "loop");
    const std::string longName(300, 'n');
    std::vector<std::string> paths = {
        (dir.path() / "loop" / "prefs.sqlite").string(),
        (dir.path() / longName / "prefs.sqlite").string(),
        (dir.path() / ("prefs" + longName + ".sqlite")).string(),
    };
    if (geteuid() != 0) {
        fs::create_directories(dir.path() / "closed" / "inner");
        fs::permissions(dir.path() / "closed", fs::perms::none);
        paths.push_back((dir.path() / "closed" / "inner" / "prefs.sqlite").string());
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.substr(dir.str().size()));
        log.clearHistory();
        EXPECT_NO_THROW({
            bd::PrefStore store(path, log);
            store.setInt("exprVal", 4);
            EXPECT_EQ(store.getInt("exprVal"), 4);
            EXPECT_NE(store.status().problem, bd::SaveProblem::None);
        });
        EXPECT_NE(log.history().find(path), std::string::npos);
    }
    std::error_code ec;
    fs::permissions(dir.path() / "closed", fs::perms::owner_all, ec);
}

// A file locked by another program: writes wait in memory in order and land once it is free; then
// writes are acknowledged at once again.
TEST_F(StoreFaultTest, LockedFileWritesWaitAndLandInOrderWhenFree) {
    seedProfile();
    bd::PrefStore store(file(), log);
    testsupport::FileLocker locker(file());
    ASSERT_TRUE(locker.locked());
    for (int i = 0; i < 10; ++i) store.setInt("seq", i);
    store.setString("nametype", "Nimal");
    store.setString("nametype", "Kamal");
    EXPECT_EQ(store.status().problem, bd::SaveProblem::Locked);
    EXPECT_EQ(store.getInt("seq"), 9);
    EXPECT_LT(store.savedThrough(), store.writeCount());
    EXPECT_EQ(locker.rows(), seededRows());

    locker.release();
    ASSERT_TRUE(store.waitUntilSaved(kLongWaitMs));
    StoredRows expected = seededRows();
    expected["seq"] = 9;
    expected["nametype"] = std::string("Kamal");
    EXPECT_EQ(readStoreFile(file()), expected);

    store.setInt("after", 1);
    EXPECT_EQ(store.savedThrough(), store.writeCount());
    EXPECT_EQ(readStoreFile(file())["after"], testsupport::StoredValue(1));
}

}  // namespace
