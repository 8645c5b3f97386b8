// The world's programs built in variants: each stage gets only the defines it uses, so variants
// that differ in the other stage give it the same text, and every variant still builds.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/Shaders.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/TempDir.h"

namespace {

using bd::gl::stageHead;
namespace shaders = bd::gl::shaders;

struct Variant {
    int pattern, textured, unlit, shadows, fogPixel, instanced, vertexLamps, pixelLamps;
    std::string head(const char* source) const {
        return stageHead(source, {{"PATTERNED", pattern},
                                  {"TEXTURED", textured},
                                  {"UNLIT", unlit},
                                  {"SHADOWS", shadows},
                                  {"FOG_PIXEL", fogPixel},
                                  {"INSTANCED", instanced},
                                  {"VERTEX_LAMPS", vertexLamps},
                                  {"PIXEL_LAMPS", pixelLamps}});
    }
};

TEST(WorldPrograms, VariantsOfTheVertexStageShareTheFragmentText) {
    const Variant plain{0, 0, 0, 0, 0, 0, 0, 0}, lamps{0, 0, 0, 0, 0, 0, 2, 0}, copies{0, 0, 0, 0, 0, 1, 4, 0};
    EXPECT_EQ(plain.head(shaders::kWorldFragment), lamps.head(shaders::kWorldFragment));
    EXPECT_EQ(plain.head(shaders::kWorldFragment), copies.head(shaders::kWorldFragment));
    EXPECT_NE(plain.head(shaders::kWorldVertex), lamps.head(shaders::kWorldVertex));
    EXPECT_NE(lamps.head(shaders::kWorldVertex), copies.head(shaders::kWorldVertex));
    // What the fragments do use still tells their texts apart.
    const Variant fog{0, 0, 0, 0, 1, 0, 0, 0}, spots{0, 0, 0, 0, 0, 0, 0, 3};
    EXPECT_NE(plain.head(shaders::kWorldFragment), fog.head(shaders::kWorldFragment));
    EXPECT_NE(plain.head(shaders::kWorldFragment), spots.head(shaders::kWorldFragment));
    EXPECT_EQ(stageHead("void main() {}", {{"UNUSED", 1}}), "#version 330 core\n");
}

TEST(WorldPrograms, EveryKindOfVariantBuilds) {
    testsupport::TempDir dir;
    bd::Engine engine(rendertest::drawingEngineConfig(dir.str()));
    std::string error;
    ASSERT_TRUE(rendertest::openOffscreenWindow(engine, 64, 64, error)) << error;
    const Variant variants[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},                         // plain
        {1, 1, 0, 1, 1, 0, 0, 0},                         // patterned, textured, shadowed, fog per pixel
        {1, 0, 0, 0, 0, 1, shaders::kMaxLocalLights, 0},  // copies with every lamp at the vertices
        {0, 1, 1, 0, 0, 0, 0, 0},                         // unlit
        {1, 0, 0, 1, 1, 0, 4, shaders::kMaxLocalLights},  // lamps at the vertices and per pixel
    };
    for (const Variant& v : variants) {
        const std::string vs = v.head(shaders::kWorldVertex) + shaders::kWorldVertex;
        const std::string fs = v.head(shaders::kWorldFragment) + shaders::kWorldFragment;
        bd::gl::Program program;
        EXPECT_TRUE(program.build(vs.c_str(), fs.c_str(), error)) << error;
    }
}

}  // namespace
