// Preference store: defaults, one type per key, any key text, reopening, corrupt and read-only files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "tests/store/StoreFileReader.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override { log.setEcho(false); }
    std::string file() const { return (dir.path() / "prefs.sqlite").string(); }
    testsupport::TempDir dir;
    bd::Log log;
};

TEST_F(PrefStoreTest, AbsentKeysReadAsDefaults) {
    bd::PrefStore store(file(), log);
    EXPECT_EQ(store.getInt("exprVal"), 0);
    EXPECT_EQ(store.getFloat("moneycoun"), 0.0f);
    EXPECT_EQ(store.getString("nametype"), "");
}

TEST_F(PrefStoreTest, KeysAreCaseSensitiveAndKeepTheirType) {
    bd::PrefStore store(file(), log);
    store.setInt("Key", 1);
    store.setInt("key", 2);
    store.setFloat("money", 250.7f);
    EXPECT_EQ(store.getInt("Key"), 1);
    EXPECT_EQ(store.getInt("key"), 2);
    EXPECT_EQ(store.getInt("KEY"), 0);
    EXPECT_FLOAT_EQ(store.getFloat("money"), 250.7f);
    // Reading with another type gives that type's default rather than a reinterpretation.
    EXPECT_EQ(store.getInt("money"), 0);
    EXPECT_EQ(store.getString("money"), "");
}

TEST_F(PrefStoreTest, AnyKeyAndStringSurviveReopening) {
    const std::string big(10 * 1024, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"quote's \"double\"", "Robert'); DROP TABLE prefs;--"},
        {"unicode කොළඹ ගාල්ල", "ශ්‍රී ලංකා 🚌"},
        {"", "empty key"},
        {"big", big},
        {"nul", std::string("a\0b", 3)},
    };
    {
        bd::PrefStore store(file(), log);
        for (auto& [k, v] : cases) store.setString(k, v);
        store.setInt("exprVal", -42);
        store.setFloat("fuelcoun", 29.5f);
    }
    bd::PrefStore reopened(file(), log);
    for (auto& [k, v] : cases) EXPECT_EQ(reopened.getString(k), v) << k;
    EXPECT_EQ(reopened.getInt("exprVal"), -42);
    EXPECT_EQ(reopened.getFloat("fuelcoun"), 29.5f);
    EXPECT_EQ(reopened.getString("DROP"), "");
}

TEST_F(PrefStoreTest, OverwriteReplacesValueAndType) {
    {
        bd::PrefStore store(file(), log);
        store.setInt("k", 5);
        store.setInt("k", 6);
        store.setString("k2", "a");
        store.setFloat("k2", 1.5f);
    }
    bd::PrefStore reopened(file(), log);
    EXPECT_EQ(reopened.getInt("k"), 6);
    EXPECT_EQ(reopened.getFloat("k2"), 1.5f);
    EXPECT_EQ(reopened.getString("k2"), "");
}

// Writing the value the file already holds does not touch the file (each commit would hold up the
// frame for a sync) but still counts as a write, acknowledged at once; a new value or a new type is
// written.
TEST_F(PrefStoreTest, WritingTheStoredValueAgainLeavesTheFileAlone) {
    // SQLite counts the file's changes in its header (four bytes, big-endian, at offset 24).
    auto changes = [&] {
        std::ifstream in(file(), std::ios::binary);
        unsigned char b[28] = {};
        in.read(reinterpret_cast<char*>(b), sizeof b);
        return (std::uint32_t(b[24]) << 24) | (std::uint32_t(b[25]) << 16) | (std::uint32_t(b[26]) << 8) | b[27];
    };
    {
        bd::PrefStore store(file(), log);
        store.setInt("routsml", 0);
        store.setString("nametype", "Nimal");
        const std::uint32_t before = changes();
        store.setInt("routsml", 0);
        store.setString("nametype", "Nimal");
        EXPECT_EQ(changes(), before);
        // Left out of the file, they still count as writes, saved: write n is acknowledged by
        // savedThrough() >= n for every write alike.
        EXPECT_EQ(store.writeCount(), 4u);
        EXPECT_EQ(store.savedThrough(), 4u);
        store.setFloat("routsml", 0.0f);
        EXPECT_GT(changes(), before) << "another type is another value";
    }
    bd::PrefStore reopened(file(), log);
    const std::uint32_t before = changes();
    reopened.setString("nametype", "Nimal");
    EXPECT_EQ(changes(), before) << "the value read from the file";
    reopened.setString("nametype", "Kamal");
    EXPECT_GT(changes(), before);
    EXPECT_EQ(reopened.getFloat("routsml"), 0.0f);
    EXPECT_EQ(reopened.getString("nametype"), "Kamal");
}

TEST_F(PrefStoreTest, CorruptFileIsMovedAsideAndReported) {
    {
        std::ofstream junk(file(), std::ios::binary);
        junk << "this is not a database, it is a note left by a careless tool\n";
        for (int i = 0; i < 200; ++i) junk << "garbage garbage garbage\n";
    }
    auto store = std::make_unique<bd::PrefStore>(file(), log);
    ASSERT_FALSE(store->movedAsidePath().empty());
    EXPECT_TRUE(fs::exists(store->movedAsidePath()));
    std::ifstream kept(store->movedAsidePath());
    std::string firstLine;
    std::getline(kept, firstLine);
    EXPECT_EQ(firstLine, "this is not a database, it is a note left by a careless tool");
    EXPECT_NE(log.history().find(file()), std::string::npos);
    EXPECT_NE(log.history().find(store->movedAsidePath()), std::string::npos);
    // The fresh store works and persists.
    store->setInt("exprVal", 3);
    store.reset();
    bd::PrefStore reopened(file(), log);
    EXPECT_EQ(reopened.getInt("exprVal"), 3);
    EXPECT_TRUE(reopened.movedAsidePath().empty());
}

TEST_F(PrefStoreTest, DamagedDatabasePagesAreDetected) {
    // 300 rows of 200 letters in the store's table, written in one transaction.
    ASSERT_TRUE(testsupport::execOnFile(
        file(), testsupport::kCreatePrefsTable +
                    std::string(";"
                                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                                "INSERT INTO prefs SELECT 'key' || i, 2, replace(hex(zeroblob(200)), '00', char(97 + i "
                                "% 26)) FROM n")));
    {
        // Scribble over the middle of the file, past the header.
        std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8192);
        std::string noise(16384, '\xA5');
        f.write(noise.data(), std::streamsize(noise.size()));
    }
    bd::PrefStore store(file(), log);
    EXPECT_FALSE(store.movedAsidePath().empty());
    store.setInt("after", 1);
    EXPECT_EQ(store.getInt("after"), 1);
}

TEST_F(PrefStoreTest, ReadOnlyFolderKeepsReadingAndRetriesWrites) {
    if (geteuid() == 0) {
        // Root ignores permission bits; make writing impossible instead by pointing the journal's
        // name at a folder that does not exist.
        {
            bd::PrefStore store(file(), log);
            store.setFloat("moneycoun", 1000.0f);
        }
        fs::create_symlink(dir.path() / "missing" / "journal", file() + "-journal");
        bd::PrefStore store(file(), log);
        EXPECT_EQ(store.getFloat("moneycoun"), 1000.0f);
        store.setFloat("moneycoun", 500.0f);
        EXPECT_EQ(store.getFloat("moneycoun"), 500.0f);  // memory keeps the value
        EXPECT_EQ(store.unsavedCount(), 1u);
        EXPECT_NE(log.history().find("wait in memory"), std::string::npos);
        fs::remove(file() + "-journal");  // the symlink itself
        store.setInt("exprVal", 2);
        EXPECT_TRUE(store.waitUntilSaved(10000));  // the background writer saves both
        EXPECT_EQ(store.unsavedCount(), 0u);
        bd::PrefStore reopened(file(), log);
        EXPECT_EQ(reopened.getFloat("moneycoun"), 500.0f);
        EXPECT_EQ(reopened.getInt("exprVal"), 2);
        return;
    }
    {
        bd::PrefStore store(file(), log);
        store.setFloat("moneycoun", 1000.0f);
    }
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(file(), fs::perms::owner_read);
    {
        bd::PrefStore store(file(), log);
        EXPECT_EQ(store.getFloat("moneycoun"), 1000.0f);
        store.setFloat("moneycoun", 500.0f);
        EXPECT_EQ(store.getFloat("moneycoun"), 500.0f);
        EXPECT_EQ(store.unsavedCount(), 1u);
        fs::permissions(dir.path(), fs::perms::owner_all);
        fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
        store.setInt("exprVal", 2);
        EXPECT_TRUE(store.waitUntilSaved(10000));
        EXPECT_EQ(store.unsavedCount(), 0u);
    }
    bd::PrefStore reopened(file(), log);
    EXPECT_EQ(reopened.getFloat("moneycoun"), 500.0f);
}

TEST_F(PrefStoreTest, MissingFolderIsReportedAndTheGameGoesOn) {
    std::string nowhere = (dir.path() / "no" / "such" / "folder" / "prefs.sqlite").string();
    bd::PrefStore store(nowhere, log);
    store.setInt("exprVal", 4);
    EXPECT_EQ(store.getInt("exprVal"), 4);
    EXPECT_NE(log.history().find(nowhere), std::string::npos);
}

}  // namespace
