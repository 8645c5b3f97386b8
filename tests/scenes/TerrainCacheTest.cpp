// The terrain kept on disk: what is read back is what was built, and a file from another world or
// build, cut short or damaged is never used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "scenes/island/TerrainCache.h"
#include "tests/support/TempDir.h"

namespace {

using scenes::IslandTerrain;
using scenes::TerrainCache;

// Makes one flat triangle at height y. sample() asks for heights 3, -1.2 and 0.5, so the land, sea
// and river water differ in their positions and a reader that mixed them up would fail the
// comparison.
world::Mesh triangle(float y) {
    world::Mesh m;
    m.positions = {{0, y, 0}, {1, y, 0}, {0, y, 1}};
    m.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    m.uvs = {{0, 0}, {1, 0}, {0, 1}};
    // The order 0, 2, 1 makes the face point up like its normals: (0,0,1) cross (1,0,0) is
    // (0,1,0).
    m.indices = {0, 2, 1};
    return m;
}

// A small terrain with every field filled.
IslandTerrain sample() {
    IslandTerrain t;
    t.land = triangle(3);
    t.landColors = {{0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}, {0.7f, 0.8f, 0.9f, 1}};
    t.sea = triangle(-1.2f);
    t.seaColors = {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 0.5f, 1}};
    t.coast = {{0, 0}, {100.5, 0}, {100.5, 80.25}};
    // The two rivers differ in length, two course points with two water values against one of
    // each, so a reader that assumes a fixed size per river loses its place.
    t.rivers.push_back({"Kalu Ganga", {{1, 2}, {3, 4}}, {0.5f, 0.25f}, 30});
    t.rivers.push_back({"Gin Ganga", {{5, 6}}, {0.75f}, 18});
    t.riverWater = triangle(0.5f);
    t.riverColors = {{0.16f, 0.4f, 0.42f, 1}, {0.16f, 0.4f, 0.42f, 1}, {0.16f, 0.4f, 0.42f, 1}};
    t.origin = {-120, -40};
    t.cell = 40;
    t.columns = 3;
    t.rows = 2;
    // One height per grid point: 3 columns by 2 rows makes 6, so these three fields must change
    // together.
    t.heights = {1, 2, 3, 4, 5, 6};
    return t;
}

// The grid size here equals the cell of sample(). The damage cases below change one part of this
// key at a time.
const TerrainCache::Key kKey{0x1234abcd, "6d3fbe4e2b455bd3", 40.0f};

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector.
std::vector<char> bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putBytes(const std::filesystem::path& p, const std::vector<char>& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight after. Truncating keeps the tail of a longer earlier file from
    // surviving.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(TerrainCache, ReadsBackEveryFieldAsWritten) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/cache/island-terrain.bin";  // the folder is made
    const IslandTerrain t = sample();
    std::string error, why;
    ASSERT_TRUE(TerrainCache::write(path, kKey, t, error)) << error;
    const auto back = TerrainCache::read(path, kKey, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->land.positions, t.land.positions);
    EXPECT_EQ(back->land.normals, t.land.normals);
    EXPECT_EQ(back->land.uvs, t.land.uvs);
    EXPECT_EQ(back->land.indices, t.land.indices);
    EXPECT_EQ(back->landColors, t.landColors);
    EXPECT_EQ(back->sea.positions, t.sea.positions);
    EXPECT_EQ(back->seaColors, t.seaColors);
    EXPECT_EQ(back->coast, t.coast);
    ASSERT_EQ(back->rivers.size(), 2u);
    // Compares the characters, because the name read back need not be the same pointer as the
    // literal.
    EXPECT_STREQ(back->rivers[0].name, "Kalu Ganga");
    EXPECT_STREQ(back->rivers[1].name, "Gin Ganga");
    EXPECT_EQ(back->rivers[0].course, t.rivers[0].course);
    EXPECT_EQ(back->rivers[0].water, t.rivers[0].water);
    EXPECT_EQ(back->rivers[1].width, 18.0f);
    EXPECT_EQ(back->riverWater.positions, t.riverWater.positions);
    EXPECT_EQ(back->riverColors, t.riverColors);
    EXPECT_EQ(back->origin, t.origin);
    EXPECT_EQ(back->columns, 3);
    EXPECT_EQ(back->rows, 2);
    EXPECT_EQ(back->heights, t.heights);
    // Nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "cache"), {}), 1);
}

// Each case starts again from the same good bytes and has one thing wrong, and the reason given
// must match as well as the refusal.
TEST(TerrainCache, AFileFromElsewhereOrDamagedIsNotUsed) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/island-terrain.bin";
    std::string error;
    ASSERT_TRUE(TerrainCache::write(path, kKey, sample(), error)) << error;
    const std::vector<char> good = bytesOf(path);
    // A null damage leaves the file intact, so only the key differs. The last field is text that
    // the reported reason must contain.
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> damage;
        TerrainCache::Key key;
        const char* why;
    };
    // A different grid is reported as another build. Flipping one bit keeps the length, so only
    // the checksum can reveal it, while one extra byte is refused with the same reason as missing
    // ones: the size must match exactly.
    const Case cases[] = {
        {"another world file", nullptr, {kKey.worldChecksum + 1, kKey.programBuild, 40.0f}, "another world file"},
        {"another build", nullptr, {kKey.worldChecksum, "0000", 40.0f}, "another build"},
        {"another grid", nullptr, {kKey.worldChecksum, kKey.programBuild, 20.0f}, "another build"},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() - 7); }, kKey, "cut short"},
        {"cut inside the header", [](std::vector<char>& b) { b.resize(20); }, kKey, "cut short"},
        {"a byte changed", [](std::vector<char>& b) { b[b.size() - 30] ^= 0x40; }, kKey, "checksum"},
        {"bytes added", [](std::vector<char>& b) { b.push_back(0); }, kKey, "cut short"},
        {"not a terrain file", [](std::vector<char>& b) { b.assign(64, 'x'); }, kKey, "not a terrain file"},
        {"empty", [](std::vector<char>& b) { b.clear(); }, kKey, "not a terrain file"},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes = good;
        // Calling an empty std::function throws, hence the test first.
        if (c.damage) c.damage(bytes);
        putBytes(path, bytes);
        std::string why;
        EXPECT_FALSE(TerrainCache::read(path, c.key, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(TerrainCache::read(dir.str() + "/none.bin", kKey, why));
    // A missing file has its own reason, distinct from that of an empty one.
    EXPECT_EQ(why, "no terrain file yet");
}

TEST(TerrainCache, APlaceItCannotWriteToFailsAndLeavesNothing) {
    testsupport::TempDir dir;
    putBytes(dir.path() / "notAFolder", {'x'});
    std::string error;
    EXPECT_FALSE(TerrainCache::write(dir.str() + "/notAFolder/island-terrain.bin", kKey, sample(), error));
    EXPECT_NE(error.find("notAFolder"), std::string::npos) << error;
    // A folder standing where the file goes: the rename fails and the temporary file goes.
    std::filesystem::create_directories(dir.path() / "taken" / "island-terrain.bin" / "inside");
    // The first failure left its text here, which would satisfy the check below even if the second
    // write reported nothing.
    error.clear();
    EXPECT_FALSE(TerrainCache::write(dir.str() + "/taken/island-terrain.bin", kKey, sample(), error));
    EXPECT_FALSE(error.empty());
    // The one entry is the folder in the way. The iterator does not descend, so "inside" is not
    // counted, and a leftover temporary file would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "taken"), {}), 1);
}

// Both files hold the same empty JSON object and differ by one space, so the checksum must come
// from the raw bytes and not the parsed content.
TEST(TerrainCache, TheKeyFollowsTheWorldFilesBytes) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "world.json";
    putBytes(file, {'{', '}'});
    const auto a = TerrainCache::keyFor(file.string(), 40.0f, "b1");
    putBytes(file, {'{', ' ', '}'});
    const auto b = TerrainCache::keyFor(file.string(), 40.0f, "b1");
    // Both keys are optional results, so they are checked before being dereferenced.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->worldChecksum, b->worldChecksum);
    EXPECT_EQ(a->programBuild, "b1");
    EXPECT_FALSE(TerrainCache::keyFor((dir.path() / "missing.json").string(), 40.0f, "b1"));
}

}  // namespace
