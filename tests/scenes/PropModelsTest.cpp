// Prop models as data: the glTF files shipped under data/models are exactly what tools/make_models
// writes, load back into the models the game made, and the island is dressed from them; the loader
// reads a modelling tool's glTF (node transforms, short indices, no normals, an outside buffer) the
// right way round and refuses broken files with a clear reason.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/render/GltfLoader.h"
#include "platform/render/GltfWriter.h"
#include "scenes/island/IslandProps.h"
#include "scenes/island/PropLibrary.h"
#include "scenes/island/PropModels.h"
#include "tests/support/TempDir.h"

namespace {

// Reads the file's bytes unchanged: binary mode keeps line ends from being translated, which the
// byte-for-byte comparison below depends on. A file that can't be opened gives an empty string, so
// a missing model shows up as a difference, not as an exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
// closed before a loader opens it. The text is written by its length, so zero bytes in a binary
// buffer get through too.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(PropModels, ShippedFilesAreWhatTheToolWrites) {
    const std::string folder = scenes::PropLibrary::defaultFolder();
    for (const bd::Model& m : scenes::makePropModels()) {
        const std::string shipped = readFile(folder + "/" + m.name + ".gltf");
        // Compared with == inside EXPECT_TRUE so that a failure prints the hint below instead of
        // two whole files. Any change to a model's shape, to the writer's formatting or to the
        // generator string means the shipped files must be written again.
        EXPECT_TRUE(shipped == bd::writeGltf(m, scenes::kPropModelGenerator))
            << m.name << ".gltf differs from what the game makes: run ./build/make_models data/models";
    }
}

TEST(PropModels, ShippedFilesLoadBackIntoTheGamesModelsAndDressTheIsland) {
    const scenes::PropLibrary& lib = scenes::PropLibrary::shared();
    // The message is evaluated only when the check fails, that is when the list has an entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(lib.problems().empty()) << lib.problems().front();
    for (const bd::Model& made : scenes::makePropModels()) {
        const bd::Model& loaded = lib.model(made.name);
        // Has to stop the test on a mismatch, since the loop below indexes both part lists with
        // the same p; the two size checks inside it guard the vertex loop in the same way.
        ASSERT_EQ(loaded.parts.size(), made.parts.size()) << made.name;
        for (std::size_t p = 0; p < made.parts.size(); ++p) {
            const bd::Mesh &a = *made.parts[p].mesh, &b = *loaded.parts[p].mesh;
            EXPECT_EQ(loaded.parts[p].doubleSided, made.parts[p].doubleSided) << made.name;
            ASSERT_EQ(a.positions.size(), b.positions.size()) << made.name;
            ASSERT_EQ(a.indices.size(), b.indices.size()) << made.name;
            for (std::size_t i = 0; i < a.positions.size(); ++i) {
                // Vertices are compared by index, so the round trip must keep their order as well
                // as their places.
                EXPECT_LT(glm::length(a.positions[i] - b.positions[i]), 1e-3f) << made.name << " vertex " << i;
                EXPECT_LT(glm::length(a.colors[i] - b.colors[i]), 1e-3f) << made.name << " colour " << i;
            }
            // Faces keep their side: each triangle's corners go round its stored normal as made.
            for (std::size_t t = 0; t + 2 < a.indices.size(); t += 3) {
                // Only the direction of this cross product matters, so it isn't normalised. Two
                // swapped corners would negate it and make the dot product below negative; a
                // triangle of no area gives zero, which the >= lets through.
                auto facing = [](const bd::Mesh& m, std::size_t first) {
                    const bd::Vec3 p0 = m.positions[m.indices[first]], p1 = m.positions[m.indices[first + 1]],
                                   p2 = m.positions[m.indices[first + 2]];
                    return glm::cross(p1 - p0, p2 - p0);
                };
                EXPECT_GE(glm::dot(facing(a, t), facing(b, t)), 0.0f) << made.name << " triangle " << t / 3;
            }
        }
    }
    // The island's stop shelter is the shipped model.
    EXPECT_EQ(scenes::shelterModel()->triangleCount(), lib.model("shelter").triangleCount());
}

// One triangle as a modelling tool would export it: right-handed, lying flat facing up, moved
// 10 m along +Z by its node, short indices, no normals, a red base colour, the buffer beside it.
TEST(GltfLoader, ReadsAToolsExportTheRightWayRound) {
    testsupport::TempDir dir;
    const float positions[] = {0, 0, 0, 0, 0, 1, 1, 0, 0};  // counter-clockwise seen from above in glTF
    // The fourth index only pads the buffer: the index view spans 6 bytes and its accessor counts
    // 3, so it belongs to no triangle.
    const std::uint16_t indices[] = {0, 1, 2, 0};
    // 36 bytes of positions and 8 of indices make the 44 given as byteLength in the JSON, and the
    // indices start at its byteOffset 36. Change the arrays and those numbers together.
    std::string bin(sizeof positions + sizeof indices, '\0');
    std::memcpy(bin.data(), positions, sizeof positions);
    std::memcpy(bin.data() + sizeof positions, indices, sizeof indices);
    writeFile(dir.str() + "/tri.bin", bin);
    writeFile(dir.str() + "/tri.gltf", R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [0, 0, 10]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
      "materials": [{"name": "red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
      "buffers": [{"uri": "tri.bin", "byteLength": 44}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 0, 1]},
                    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})");
    std::string error;
    auto model = bd::loadGltfModel(dir.str() + "/tri.gltf", error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->parts.size(), 1u);
    const bd::Mesh& m = *model->parts[0].mesh;
    EXPECT_EQ(model->parts[0].material, "red");
    ASSERT_EQ(m.positions.size(), 3u);
    // Corner (0, 0, 1) plus the node's (0, 0, 10). The values are small whole numbers, exact in
    // floats, so plain equality holds.
    EXPECT_EQ(m.positions[1], bd::Vec3(0, 0, 11)) << "moved by its node";
    EXPECT_EQ(m.positions[2], bd::Vec3(-1, 0, 10)) << "glTF's +X is the game's left";
    // The file has no vertex colours; the material's base colour has to arrive in the mesh's own.
    EXPECT_EQ(m.colors[0], bd::Vec4(1, 0, 0, 1));
    // Mirroring X alone would turn the triangle over: corners 0, 1, 2 would then give a face of
    // (0, -1, 0). The corners are therefore read through the indices, where the loader must have
    // reversed their order.
    const bd::Vec3 face = glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                                     m.positions[m.indices[2]] - m.positions[m.indices[0]]);
    EXPECT_GT(face.y, 0.0f) << "still facing up in the game's left-handed world";
    EXPECT_GT(m.normals[0].y, 0.9f) << "normals made from the faces";
}

TEST(GltfLoader, BrokenFilesAreRefusedWithTheFileAndTheReason) {
    testsupport::TempDir dir;
    // Shared start of the broken files, without the outer braces: one node that uses mesh 0, so
    // that loading reaches the mesh each case spoils.
    const std::string head =
        R"("asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}])";
    // Each case fails at a different stage: parsing, a primitive without positions, a scene with
    // no nodes, and an accessor wanting three VEC3 floats (36 bytes) from a 12-byte view.
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"notjson", "this is not json", ""},
        {"noposition", "{" + head + R"(, "meshes": [{"primitives": [{"attributes": {}}]}]})", "no POSITION"},
        {"nomesh", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}]})", "no triangles"},
        {"shortbuffer", "{" + head + R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
            "buffers": [{"uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA", "byteLength": 12}],
            "bufferViews": [{"buffer": 0, "byteLength": 12}],
            "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}]})",
         ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir.str() + "/" + c.name + ".gltf";
        writeFile(path, c.text);
        // Fresh for each case, so a message left by the one before can't satisfy the checks.
        std::string error;
        EXPECT_FALSE(bd::loadGltfModel(path, error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(bd::loadGltfModel(dir.str() + "/missing.gltf", error));
    EXPECT_NE(error.find("missing.gltf"), std::string::npos);
}

TEST(PropLibrary, AFileThatCannotBeUsedGivesWayToTheGamesOwnModel) {
    testsupport::TempDir dir;
    writeFile(dir.str() + "/shelter.gltf", "{ broken");
    // A library of its own over the temporary folder, leaving the shared one that other tests use
    // untouched.
    const scenes::PropLibrary lib(dir.str());
    EXPECT_EQ(lib.problems().size(), scenes::makePropModels().size()) << "the broken file and every missing one";
    EXPECT_NE(lib.problems().front().find("shelter.gltf"), std::string::npos);
    // Relies on the shelter being the first model makePropModels() returns; reordering that list
    // breaks this check.
    EXPECT_EQ(lib.model("shelter").triangleCount(), scenes::makePropModels().front().triangleCount());
}

}  // namespace
