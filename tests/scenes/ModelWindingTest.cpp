// Models are wound the way they face: the renderer culls the back faces of every surface not drawn
// double-sided, so a triangle whose corners go round the wrong way (or whose normals point inward)
// would vanish from where the player sees it. Checked over the shipped model files, the basic
// shapes, every traffic kind and what the driving scene and the garage build.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driving/TrafficKind.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PackedVertex.h"
#include "scenes/SceneList.h"
#include "scenes/bus/BusShell.h"
#include "scenes/driving/TrafficModels.h"
#include "scenes/island/PropLibrary.h"
#include "scenes/island/PropModels.h"
#include "tests/scenes/SceneFixture.h"

namespace {

// The triangles of `mesh` that turn their back on their own vertex normals (slivers of no area
// face nowhere and are passed over), with the first one's number for the message.
struct Facing {
    std::size_t away = 0, first = 0;
};
Facing facingAway(const bd::Mesh& mesh) {
    Facing f;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        bd::Vec3 p[3], normal(0.0f);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t i = mesh.indexAt(3 * t + k);
            p[k] = mesh.positionAt(i);
            normal += mesh.isPacked() ? bd::unpackNormal(mesh.packed[i].normal) : mesh.normals[i];
        }
        const bd::Vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
        if (glm::length(face) < 1e-7f) continue;
        if (glm::dot(face, normal) < 0.0f && f.away++ == 0) f.first = t;
    }
    return f;
}

void expectFacingOut(const bd::Mesh& mesh, const std::string& what) {
    const Facing f = facingAway(mesh);
    EXPECT_EQ(f.away, 0u) << what << ": " << f.away << " of " << mesh.triangleCount()
                          << " triangles face away from their normals, the first is triangle " << f.first;
}

// Every opaque single-sided renderer of `scene`, at least `least` of them (blended surfaces, the
// surf's foam, keep both faces).
void expectSceneFacingOut(bd::Scene& scene, const std::string& where, std::size_t least) {
    std::size_t checked = 0;
    for (bd::MeshRenderer* r : scene.allOf<bd::MeshRenderer>()) {
        if (!r->mesh || !r->sharedMaterial || r->sharedMaterial->doubleSided || r->sharedMaterial->color.a < 1.0f)
            continue;
        expectFacingOut(*r->mesh, where + " " + r->object().name + " [" + r->sharedMaterial->name + "]");
        ++checked;
    }
    EXPECT_GE(checked, least) << where << " has its models";
}

TEST(ModelWinding, ShippedModelsFaceTheWayTheirNormalsPoint) {
    const scenes::PropLibrary& lib = scenes::PropLibrary::shared();
    for (const bd::Model& made : scenes::makePropModels())
        for (const bd::ModelPart& part : lib.model(made.name).parts)
            if (part.mesh && !part.doubleSided) expectFacingOut(*part.mesh, made.name + " " + part.material);
    for (const bd::ModelPart& part : scenes::busShellModel().parts)
        if (!part.doubleSided) expectFacingOut(*part.mesh, "bus shell " + part.material);
}

TEST(ModelWinding, BasicShapesFaceOutward) {
    const std::pair<const char*, bd::MeshPtr> shapes[] = {{"box", bd::meshes::box({1, 2, 3})},
                                                          {"wheel", bd::meshes::cylinderX(0.5f, 0.3f, 12)},
                                                          {"post", bd::meshes::cylinderY(0.2f, 2.0f)},
                                                          {"plane", bd::meshes::plane({4, 4})},
                                                          {"disc", bd::meshes::discZ(0.3f)}};
    for (const auto& [name, mesh] : shapes) expectFacingOut(*mesh, name);
    // And outward, not merely consistent: a wheel's caps face along its axle away from its middle,
    // a post's side away from its axis (its top faces up).
    const bd::MeshPtr wheel = bd::meshes::cylinderX(0.5f, 0.3f, 12);
    const bd::MeshPtr post = bd::meshes::cylinderY(0.2f, 2.0f);
    for (const bd::MeshPtr& m : {wheel, post})
        for (std::size_t i = 0; i < m->positions.size(); ++i) {
            const bd::Vec3 centre = m == wheel ? bd::Vec3(0.0f) : bd::Vec3(0, m->positions[i].y, 0);
            if (glm::length(m->positions[i] - centre) < 1e-4f || (m == post && m->normals[i].y > 0.5f)) continue;
            EXPECT_GT(glm::dot(m->normals[i], m->positions[i] - centre), 0.0f) << m->name << " vertex " << i;
        }
}

class ModelWindingInScenes : public scenetest::SceneTest {};

TEST_F(ModelWindingInScenes, TrafficDrivingSceneAndGarageFaceOut) {
    for (const TrafficKind& kind : TrafficKind::all()) {
        bd::SceneObject& vehicle = scene->createObject("traffic_" + std::string(kind.name));
        scenes::buildTrafficLooks(*scene, vehicle, kind, 0);
    }
    expectSceneFacingOut(*scene, "traffic", 2 * TrafficKind::all().size());
    load(scenes::kDrivingScene);
    expectSceneFacingOut(*scene, "driving scene", 50);
    load(scenes::kMenuScene);
    expectSceneFacingOut(*scene, "garage", 20);
}

}  // namespace
