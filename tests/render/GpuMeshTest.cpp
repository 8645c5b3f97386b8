// Meshes reach the screen whatever their size and form (float arrays or packed): with two-byte
// indices up to 65,536 vertices and four-byte ones past that, a triangle made of the last vertices
// still draws where it stands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gl/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kSize = 64;

// `vertices` vertices, all but the last four piled far behind the camera; those four make a
// square 6 m in front of it, 2 m across.
bd::MeshPtr squareAtTheEnd(std::size_t vertices) {
    auto m = std::make_shared<bd::Mesh>();
    m->positions.assign(vertices - 4, bd::Vec3(0, 0, -50));
    const std::uint32_t a = std::uint32_t(vertices - 4);
    for (bd::Vec3 p : {bd::Vec3(-1, -1, 6), bd::Vec3(1, -1, 6), bd::Vec3(1, 1, 6), bd::Vec3(-1, 1, 6)})
        m->positions.push_back(p);
    m->normals.assign(vertices, bd::Vec3(0, 0, -1));
    m->indices = {a, a + 2, a + 1, a, a + 3, a + 2};
    return m;
}

TEST(GpuMesh, ASquareMadeOfTheLastVerticesDrawsAtAnySize) {
    for (std::size_t vertices : {std::size_t(8), std::size_t(65536), std::size_t(70000)})
        for (bool packed : {false, true}) {
            testsupport::TempDir dir;
            bd::Engine engine(bd::EngineConfig{.dataDir = dir.str(), .headless = false, .echoLog = false});
            std::string error;
            bd::Window* window = rendertest::openOffscreenWindow(engine, kSize, kSize, error);
            ASSERT_TRUE(window) << error;
            auto scene = engine.makeScene("square");
            scene->createObject("camera").addComponent<bd::Camera>();
            auto paint = bd::makeMaterial("red", {1, 0, 0, 1});
            paint->unlit = true;
            bd::MeshPtr square = squareAtTheEnd(vertices);
            if (packed) {
                square->pack();  // two-byte indices kept up to 65,536 vertices, four-byte ones past that
                EXPECT_EQ(square->shortIndices.empty(), vertices > 65536) << vertices << " vertices";
            }
            scene->createObject("square").addComponent<bd::MeshRenderer>(square, paint);
            engine.setScene(std::move(scene));
            engine.frame(1.0 / 60.0);
            const auto pixels = window->capture();
            const std::size_t centre = (std::size_t(kSize / 2) * kSize + kSize / 2) * 3;
            EXPECT_GT(pixels[centre], 200) << vertices << " vertices" << (packed ? ", packed" : "");
            EXPECT_LT(pixels[centre + 2], 60) << vertices << " vertices" << (packed ? ", packed" : "");
        }
}

}  // namespace
