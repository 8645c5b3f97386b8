// A vertex packed as the renderer uploads it for untextured surfaces: position as floats, the
// normal in three signed 10-bit parts and the colour in four bytes, 20 bytes in all (against 48
// for the separate float arrays). Meshes kept for a whole run (the island's cells) are held in
// this form, and on software GL every uploaded buffer lives in the process's memory too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Math.h"

namespace bd {

struct PackedVertex {
    Vec3 position{0.0f};
    std::uint32_t normal = 0;  // x, y, z from the low bits up, 10 bits each, two's complement
    std::uint8_t color[4] = {255, 255, 255, 255};
};
static_assert(sizeof(PackedVertex) == 20);

// A unit normal in 10-bit parts (GL_INT_2_10_10_10_REV, normalised).
inline std::uint32_t packNormal(Vec3 n) {
    auto part = [](float f) { return std::uint32_t(int(std::round(std::clamp(f, -1.0f, 1.0f) * 511.0f)) & 0x3FF); };
    return part(n.x) | part(n.y) << 10 | part(n.z) << 20;
}

inline Vec3 unpackNormal(std::uint32_t bits) {
    auto part = [](std::uint32_t b) {
        int v = int(b & 0x3FF);
        if (v >= 512) v -= 1024;
        return std::max(float(v) / 511.0f, -1.0f);
    };
    return {part(bits), part(bits >> 10), part(bits >> 20)};
}

// A colour's channels, 0..1, in bytes.
inline void packColor(Vec4 c, std::uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

inline Vec4 unpackColor(const std::uint8_t in[4]) {
    return Vec4(float(in[0]), float(in[1]), float(in[2]), float(in[3])) / 255.0f;
}

inline PackedVertex packVertex(Vec3 position, Vec3 normal, Vec4 color) {
    PackedVertex v;
    v.position = position;
    v.normal = packNormal(normal);
    packColor(color, v.color);
    return v;
}

}  // namespace bd
