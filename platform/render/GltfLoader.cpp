// glTF reading through tinygltf: accessors to positions, normals, colours, uvs and indices.
#include "platform/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <functional>

namespace bd {

namespace {

// Images are never decoded: the loader keeps only what the game draws.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // True tells tinygltf the image was dealt with; false would make the whole load fail.
    return true;
}

// Reads accessor `index` as `width` floats per element (normalized integers become 0..1).
bool readFloats(const tinygltf::Model& m, int index, int width, std::vector<float>& out, std::string& error) {
    if (index < 0 || std::size_t(index) >= m.accessors.size()) return error = "an accessor is missing", false;
    const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
    const int have = tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    // A glTF accessor may leave out its buffer view; such accessors are refused here rather than
    // read as zeros.
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= m.bufferViews.size())
        return error = "an accessor has no data", false;
    const tinygltf::BufferView& view = m.bufferViews[std::size_t(a.bufferView)];
    if (view.buffer < 0 || std::size_t(view.buffer) >= m.buffers.size()) return error = "a buffer is missing", false;
    const std::vector<unsigned char>& data = m.buffers[std::size_t(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    const int stride = a.ByteStride(view);
    // One component fewer than asked is allowed: RGB colours (3) pass for a width of 4. tinygltf
    // answers -1 for a component size or stride it can't work out, which these tests catch before
    // the values serve as sizes.
    if (have < width - 1 || have > 4 || size <= 0 || stride <= 0)
        return error = "an accessor has an unusable type", false;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: two float VEC3s at stride 32
    // need 32 + 12 = 44 bytes. An empty accessor skips the test, since count - 1 would wrap round.
    if (a.count > 0 && start + (a.count - 1) * std::size_t(stride) + std::size_t(have * size) > data.size())
        return error = "an accessor runs past its buffer", false;
    // Filling with 1 first gives a component the file lacks its value: an RGB colour comes out
    // with alpha 1.
    out.assign(a.count * std::size_t(width), 1.0f);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * std::size_t(stride);
        for (int c = 0; c < std::min(have, width); ++c) {
            float v = 0.0f;
            switch (a.componentType) {
                // Copied with memcpy because the bytes need not be aligned for a float.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p + c * 4, 4); break;
                // A normalized byte of 51 becomes 51 / 255 = 0.2; one not normalized stays 51.
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = float(p[c]) / (a.normalized ? 255.0f : 1.0f); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, p + c * 2, 2);
                    v = float(s) / (a.normalized ? 65535.0f : 1.0f);
                    break;
                }
                default: return error = "an accessor has an unusable component type", false;
            }
            out[i * std::size_t(width) + std::size_t(c)] = v;
        }
    }
    return true;
}

// Widens byte, short and int indices to 32 bits. Only the read itself is bounds-checked; whether
// an index names a real vertex is left to addPrimitive().
bool readIndices(const tinygltf::Model& m, int index, std::vector<std::uint32_t>& out, std::string& error) {
    if (index < 0 || std::size_t(index) >= m.accessors.size()) return error = "an index accessor is missing", false;
    const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= m.bufferViews.size())
        return error = "indices have no data", false;
    const tinygltf::BufferView& view = m.bufferViews[std::size_t(a.bufferView)];
    if (view.buffer < 0 || std::size_t(view.buffer) >= m.buffers.size()) return error = "a buffer is missing", false;
    const std::vector<unsigned char>& data = m.buffers[std::size_t(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    const int stride = a.ByteStride(view);
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The signs are tested first: a size or stride of -1 turned into std::size_t would be huge and
    // spoil the sum after it.
    if (size <= 0 || stride <= 0 ||
        (a.count > 0 && start + (a.count - 1) * std::size_t(stride) + std::size_t(size) > data.size()))
        return error = "indices run past their buffer", false;
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * std::size_t(stride);
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = p[0]; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p, 2);
                out[i] = s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out[i], p, 4); break;
            default: return error = "indices have an unusable type", false;
        }
    }
    return true;
}

// Local transform of a node: its matrix when it has one, otherwise translation * rotation * scale,
// with an absent part left as identity. A point is scaled first and moved last, so scale 2 with
// translation 5 takes x = 1 to 7.
glm::mat4 nodeTransform(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        // glTF and glm both store matrices column by column, so the numbers go over in order.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[std::size_t(i)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
    // glTF lists a quaternion as x, y, z, w while glm's constructor takes w first, hence element 3
    // in front.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
    return m;
}

// Appends one triangle primitive to its material's part.
bool addPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const glm::mat4& xf, Model& out,
                  std::string& error) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines are not drawn
    auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    std::vector<float> pos, nor, col, uv;
    // Positions are the one attribute a primitive must have. The others stay empty vectors when
    // absent, and the code below tests for that to pick its defaults.
    if (attr("POSITION") < 0) return error = "a primitive has no POSITION", false;
    if (!readFloats(m, attr("POSITION"), 3, pos, error)) return false;
    if (attr("NORMAL") >= 0 && !readFloats(m, attr("NORMAL"), 3, nor, error)) return false;
    if (attr("COLOR_0") >= 0 && !readFloats(m, attr("COLOR_0"), 4, col, error)) return false;
    if (attr("TEXCOORD_0") >= 0 && !readFloats(m, attr("TEXCOORD_0"), 2, uv, error)) return false;
    const std::size_t count = pos.size() / 3;
    std::vector<std::uint32_t> idx;
    if (prim.indices >= 0) {
        if (!readIndices(m, prim.indices, idx, error)) return false;
    } else {
        // Without indices the vertices are taken in file order, three to a triangle, so 0, 1, 2...
        // serves as the index list.
        for (std::size_t i = 0; i < count; ++i) idx.push_back(std::uint32_t(i));
    }
    // Checked before use, as the face normals below look up positions by these numbers with no
    // test of their own. One bad index fails the whole load.
    for (std::uint32_t i : idx)
        if (i >= count) return error = "an index points past the vertices", false;

    // What a primitive with no material gets: plain white in a part called "default".
    Vec4 base(1.0f);
    std::string material = "default";
    bool doubleSided = false;
    if (prim.material >= 0 && std::size_t(prim.material) < m.materials.size()) {
        const tinygltf::Material& mat = m.materials[std::size_t(prim.material)];
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) base = Vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
        // Unnamed materials are told apart by their index, as in "material3".
        material = mat.name.empty() ? "material" + std::to_string(prim.material) : mat.name;
        doubleSided = mat.doubleSided;
    }
    Mesh piece;
    for (std::size_t i = 0; i < count; ++i) {
        piece.positions.push_back(Vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]));
        piece.normals.push_back(nor.empty() ? Vec3(0, 1, 0) : Vec3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]));
        piece.colors.push_back(col.empty() ? base
                                           : base * Vec4(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]));
        piece.uvs.push_back(uv.empty() ? Vec2(0.0f) : Vec2(uv[i * 2], uv[i * 2 + 1]));
    }
    piece.indices = idx;
    if (nor.empty()) {
        // No normals in the file: each face's own, spread to its corners.
        for (Vec3& n : piece.normals) n = Vec3(0.0f);
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vec3 a = piece.positions[idx[t]], b = piece.positions[idx[t + 1]], c = piece.positions[idx[t + 2]];
            // Its length is twice the triangle's area, so at a shared corner big faces weigh more
            // than small ones. The corners are still in the file's own order here; taken after the
            // swap below, these normals would point the other way.
            const Vec3 n = glm::cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) piece.normals[idx[t + std::size_t(k)]] += n;
        }
        // A vertex used by no face, or only by faces without area, has a zero sum; normalizing
        // that would give NaN, so it gets the up vector.
        for (Vec3& n : piece.normals) n = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0, 1, 0);
    }
    // glTF is right-handed (an asset's right side is -X); the game's world is left-handed with +X
    // to the right. Mirroring X keeps a model's front at +Z and its right side on the right; a
    // mirrored transform turns faces over, so their corners are taken the other way round.
    const glm::mat4 toWorld = glm::scale(glm::mat4(1.0f), Vec3(-1, 1, 1)) * xf;
    // An ordinary node ends up with a negative determinant from the X mirror alone. A node that
    // mirrors itself, say with scale (-1, 1, 1), cancels it and keeps its corner order.
    if (glm::determinant(glm::mat3(toWorld)) < 0.0f)
        for (std::size_t t = 0; t + 2 < piece.indices.size(); t += 3)
            std::swap(piece.indices[t + 1], piece.indices[t + 2]);
    // append() applies toWorld to positions and normals and shifts the indices, so pieces from
    // several nodes can gather in one mesh.
    out.part(material, doubleSided).mesh->append(piece, toWorld);
    return true;
}

}  // namespace

// Parses the file, then walks the node tree from the scene's roots, handing primitives to
// addPrimitive() with their accumulated transform. One failure on the way drops the half-built
// model; the helpers report into problem, and the path is put in front of it here.
std::optional<Model> loadGltfModel(const std::string& path, std::string& error) {
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    // A path that doesn't end in exactly ".glb" is read as JSON text.
    const bool binary = path.size() > 4 && path.substr(path.size() - 4) == ".glb";
    const bool ok =
        binary ? reader.LoadBinaryFromFile(&m, &err, &warn, path) : reader.LoadASCIIFromFile(&m, &err, &warn, path);
    if (!ok) {
        error = path + ": " + (err.empty() ? std::string("cannot be read as glTF") : err);
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return std::nullopt;
    }
    Model out;
    const std::size_t slash = path.find_last_of('/');
    out.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // tinygltf leaves defaultScene at -1 when the file names none; the first scene is used then. A
    // file with no scenes gives no roots and ends at the triangle check below.
    const int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
    std::vector<int> roots;
    if (std::size_t(sceneIndex) < m.scenes.size()) roots = m.scenes[std::size_t(sceneIndex)].nodes;
    std::string problem;
    // A std::function, because the lambda has to call itself by name.
    std::function<bool(int, const glm::mat4&, int)> visit = [&](int index, const glm::mat4& parent, int depth) {
        // The depth limit also ends a walk through nodes that list each other as children, which
        // would otherwise recurse without end.
        if (index < 0 || std::size_t(index) >= m.nodes.size() || depth > 64)
            return problem = "a node is missing", false;
        const tinygltf::Node& n = m.nodes[std::size_t(index)];
        // The parent goes on the left, so a point passes through the node's own transform first.
        const glm::mat4 xf = parent * nodeTransform(n);
        if (n.mesh >= 0) {
            if (std::size_t(n.mesh) >= m.meshes.size()) return problem = "a mesh is missing", false;
            for (const tinygltf::Primitive& p : m.meshes[std::size_t(n.mesh)].primitives)
                if (!addPrimitive(m, p, xf, out, problem)) return false;
        }
        for (int c : n.children)
            if (!visit(c, xf, depth + 1)) return false;
        return true;
    };
    for (int r : roots)
        if (!visit(r, glm::mat4(1.0f), 0)) {
            error = path + ": " + problem;
            return std::nullopt;
        }
    // Reached with nothing to draw when the scene is empty or holds only points and lines, which
    // addPrimitive() skips without an error.
    if (out.triangleCount() == 0) {
        error = path + ": no triangles in its scene";
        return std::nullopt;
    }
    return out;
}

}  // namespace bd
