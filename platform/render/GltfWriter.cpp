// glTF writing: packed little-endian floats and indices, base64 inside the JSON.
#include "platform/render/GltfWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bd {

namespace {

// Turns a model into self-contained glTF JSON. writeGltf() goes through the parts, packs their
// rounded vertex data and their indices into one byte buffer, and records a view and an accessor
// for each block; base64() then puts that buffer into the document as a data URI. Entries refer to
// one another by position in their JSON arrays, so the order in which they are pushed matters.
std::string base64(const std::vector<unsigned char>& data) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // Three bytes make 24 bits, read out as four 6-bit digits; missing bytes count as 0 and
        // their digits become '='. A lone 0x4D gives 19 and 16, so "TQ==".
        const std::uint32_t n = (std::uint32_t(data[i]) << 16) |
                                (i + 1 < data.size() ? std::uint32_t(data[i + 1]) << 8 : 0u) |
                                (i + 2 < data.size() ? std::uint32_t(data[i + 2]) : 0u);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Floats rounded to 1/10000 so the text stays the same whatever the last bit of a sum was.
float tidy(float v) { return float(std::lround(double(v) * 10000.0)) / 10000.0f; }

}  // namespace

std::string writeGltf(const Model& model, const std::string& generator) {
    using nlohmann::json;
    std::vector<unsigned char> bytes;
    json accessors = json::array(), views = json::array(), materials = json::array(), primitives = json::array();
    // Pads to a multiple of 4 before appending, since glTF wants data aligned to its component
    // size: after 10 bytes the next block starts at 12. Returns the new view's index.
    auto addView = [&](const void* data, std::size_t size, int target) {
        while (bytes.size() % 4) bytes.push_back(0);
        const std::size_t offset = bytes.size();
        bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, data, size);
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
        return int(views.size() - 1);
    };
    auto addFloats = [&](const std::vector<float>& v, int width, const char* type, bool bounds) {
        const int view = addView(v.data(), v.size() * sizeof(float), 34962);
        json a = {
            {"bufferView", view}, {"componentType", 5126}, {"count", v.size() / std::size_t(width)}, {"type", type}};
        // glTF requires min and max on positions, so only they ask for bounds. i % width picks the
        // component: with width 3, value 7 is a y.
        if (bounds) {
            std::vector<float> lo(std::size_t(width), 1e30f), hi(std::size_t(width), -1e30f);
            for (std::size_t i = 0; i < v.size(); ++i) {
                lo[i % std::size_t(width)] = std::min(lo[i % std::size_t(width)], v[i]);
                hi[i % std::size_t(width)] = std::max(hi[i % std::size_t(width)], v[i]);
            }
            a["min"] = lo;
            a["max"] = hi;
        }
        accessors.push_back(a);
        return int(accessors.size() - 1);
    };
    for (const ModelPart& part : model.parts) {
        // A skipped part writes no material either, so a material's index counts written parts,
        // not entries of model.parts.
        if (!part.mesh || part.mesh->indices.empty()) continue;
        const Mesh& m = *part.mesh;
        std::vector<float> pos, nor, col;
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            // The game's +X (right) is glTF's -X.
            pos.insert(pos.end(), {tidy(-m.positions[i].x), tidy(m.positions[i].y), tidy(m.positions[i].z)});
            const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
            // tidy() goes through a whole number, so a negated 0 is stored as plain 0 rather than
            // -0.
            nor.insert(nor.end(), {tidy(-n.x), tidy(n.y), tidy(n.z)});
            const Vec4 c = i < m.colors.size() ? m.colors[i] : Vec4(1.0f);
            col.insert(col.end(), {tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)});
        }
        // Mirrored, each face's corners go the other way round to keep it facing out.
        std::vector<std::uint32_t> idx = m.indices;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
        // A braced list is evaluated left to right, which fixes the order of the three blocks in
        // the buffer.
        json attributes = {{"POSITION", addFloats(pos, 3, "VEC3", true)},
                           {"NORMAL", addFloats(nor, 3, "VEC3", false)},
                           {"COLOR_0", addFloats(col, 4, "VEC4", false)}};
        const int indexView = addView(idx.data(), idx.size() * sizeof(std::uint32_t), 34963);
        accessors.push_back(
            {{"bufferView", indexView}, {"componentType", 5125}, {"count", idx.size()}, {"type", "SCALAR"}});
        materials.push_back({{"name", part.material},
                             {"doubleSided", part.doubleSided},
                             {"pbrMetallicRoughness",
                              {{"baseColorFactor", {1, 1, 1, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 1}}}});
        // Both indices are taken as size() - 1, so this must come right after the two pushes,
        // before another accessor or material is added.
        primitives.push_back({{"attributes", attributes},
                              {"indices", int(accessors.size() - 1)},
                              {"material", int(materials.size() - 1)},
                              {"mode", 4}});
    }
    while (bytes.size() % 4) bytes.push_back(0);
    json doc = {{"asset", {{"version", "2.0"}, {"generator", generator}}},
                {"scene", 0},
                {"scenes", {{{"nodes", {0}}}}},
                {"nodes", {{{"name", model.name}, {"mesh", 0}}}},
                {"meshes", {{{"name", model.name}, {"primitives", primitives}}}},
                {"materials", materials},
                {"accessors", accessors},
                {"bufferViews", views},
                {"buffers",
                 {{{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + base64(bytes)}}}}};
    // nlohmann's json keeps object keys sorted, so the text doesn't depend on the order they are
    // listed above.
    return doc.dump(1) + "\n";
}

}  // namespace bd
