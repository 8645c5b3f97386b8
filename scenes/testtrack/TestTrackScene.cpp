// Test track assembly: ground, road ribbon and its collider, placements, bus, controls, camera.
#include "scenes/testtrack/TestTrackScene.h"

#include "driving/VELK_CarController.h"
#include "platform/core/Scene.h"
#include "platform/physics/StaticCollider.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/bus/BusModel.h"
#include "scenes/driving/ChaseCamera.h"
#include "scenes/driving/DrivingHud.h"
#include "scenes/driving/SoundAndSettings.h"
#include "scenes/testtrack/LapGate.h"
#include "scenes/testtrack/TestTrackPath.h"

namespace scenes {

namespace {

using bd::Vec2;
using bd::Vec3;

// A ribbon of `width` along the loop at height `y`; with `dashed`, every other stretch is left out.
bd::MeshPtr ribbon(const TestTrackPath& path, float width, float y, bool dashed, const char* name) {
    // Quads share no vertices: a sample used by two stretches is stored again for the second, at
    // the cost of a larger mesh, so that a dashed stretch can be dropped without touching its
    // neighbours' indices.
    auto m = std::make_shared<bd::Mesh>();
    m->name = name;
    const std::size_t n = path.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Samples are taken in pairs: i = 0 and 1 are drawn, 2 and 3 skipped, 4 and 5 drawn again,
        // so a dash and a gap are both two samples long.
        if (dashed && (i / 2) % 2 == 1) continue;
        // The last sample joins back to sample 0, which closes the loop without a duplicate point
        // in the path.
        const std::size_t j = (i + 1) % n;
        auto edge = [&](std::size_t k, float side) {
            // (d.z, 0, -d.x) is the driving direction turned to the right: heading +Z, (0, 0, 1),
            // gives (1, 0, 0), so side 1 is the right edge and side -1 the left.
            const Vec3 d = path.directions[k];
            return path.points[k] + Vec3(d.z, 0, -d.x) * (side * width * 0.5f) + Vec3(0, y, 0);
        };
        // Taken before the four corners are appended, so that the six indices below point at this
        // quad.
        const auto base = std::uint32_t(m->positions.size());
        // Left back, left front, right front, right back: counter-clockwise seen from above.
        for (Vec3 p : {edge(i, -1), edge(j, -1), edge(j, 1), edge(i, 1)}) {
            m->positions.push_back(p);
            m->normals.push_back(bd::kUp);
        }
        // One texture repeat is as long as the ribbon is wide, which keeps the pattern
        // unstretched: on a 9 m road with samples 2 m apart, v grows by 2 / 9 = 0.22 a quad.
        // Counting from i keeps v in step with the distance across skipped dashes.
        const float v0 = float(i) * path.spacing() / width, v1 = v0 + path.spacing() / width;
        m->uvs.insert(m->uvs.end(), {Vec2(0, v0), Vec2(0, v1), Vec2(1, v1), Vec2(1, v0)});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

void buildWorld(bd::Scene& scene, const TestTrackPath& path) {
    auto& ground = scene.createObject("ground");
    // The middle of the loop: the first straight lies at x = 0 and the back straight at x = 140,
    // both between z = 0 and 500, so the centre is (70, 250). The 2 cm drop keeps the grass from
    // flickering through the road, which lies at y = 0.
    ground.transform().setPosition({TestTrackPath::kRadius, -0.02f, TestTrackPath::kStraight * 0.5f});
    auto grass = bd::makeMaterial("grass", {0.32f, 0.52f, 0.22f, 1});
    grass->pattern = "grass";
    auto& groundRenderer = ground.addComponent<bd::MeshRenderer>(bd::meshes::plane({1400, 1400}, 4.0f), grass);
    groundRenderer.isStatic = true;
    groundRenderer.castShadows = false;
    auto& groundBox = scene.createObject("groundCollider");
    // The box takes half extents, so its centre goes half a metre under the grass: from -0.52 it
    // reaches up to -0.02, level with the drawn plane.
    groundBox.transform().setPosition(ground.transform().position() - Vec3(0, 0.5f, 0));
    groundBox.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape({700, 0.5f, 700})});

    auto asphalt = bd::makeMaterial("asphalt", {0.22f, 0.22f, 0.24f, 1});
    asphalt->pattern = "asphalt";
    auto& road = scene.createObject("road");
    // Held in a variable because the renderer and the collider both use it; the surface driven on
    // is the one drawn.
    auto roadMesh = ribbon(path, TestTrackPath::kRoadWidth, 0.0f, false, "testTrackRoad");
    auto& roadRenderer = road.addComponent<bd::MeshRenderer>(roadMesh, asphalt);
    roadRenderer.isStatic = true;
    // The collision tree is built here, on the loading thread when there is one.
    road.addComponent<bd::StaticCollider>(
        bd::StaticColliderDef{.shape = bd::makeMeshShape(*roadMesh), .friction = 0.9f});

    auto& line = scene.createObject("centreLine");
    // A centimetre above the asphalt, so the two surfaces do not fight for the same depth. The
    // paint has no collider.
    auto& lineRenderer = line.addComponent<bd::MeshRenderer>(ribbon(path, 0.15f, 0.01f, true, "testTrackCentreLine"),
                                                             bd::makeMaterial("roadPaint", {0.95f, 0.95f, 0.9f, 1}));
    lineRenderer.isStatic = true;
    lineRenderer.castShadows = false;

    auto& gate = scene.createObject("startLine");
    // With these half extents the gate covers the road's 9 m width, y from 0 to 3 and z from 19.5
    // to 20.5.
    gate.transform().setPosition({0, 1.5f, 20.0f});
    gate.addComponent<bd::TriggerVolume>(
        bd::TriggerVolumeDef{.halfExtents = {TestTrackPath::kRoadWidth * 0.5f, 1.5f, 0.5f}});
    gate.addComponent<LapGate>();
    auto& gatePost = scene.createObject("startLinePainted");
    // The box is 1 cm thick, so its top is at 0.016, just over the centre line's dashes at 0.01.
    gatePost.transform().setPosition({0, 0.011f, 20.0f});
    gatePost.addComponent<bd::MeshRenderer>(bd::meshes::box({TestTrackPath::kRoadWidth, 0.01f, 0.6f}),
                                            bd::makeMaterial("startPaint", {0.95f, 0.95f, 0.95f, 1}));

    auto& sun = scene.createObject("sun");
    sun.transform().setRotation(bd::euler(50.0f, 30.0f, 0.0f));
    auto& light = sun.addComponent<bd::Light>();
    light.type = bd::Light::Type::Directional;
    light.intensity = 1.7f;
    light.castShadows = true;

    scene.service<bd::RenderSettings>();
}

}  // namespace

// The order follows what each step needs: the start point places the bus and the camera, and the
// bus supplies the controller that the controls are built on.
void buildTestTrack(bd::Scene& scene) {
    const TestTrackPath& path = TestTrackPath::get();
    buildWorld(scene, path);

    auto& startPoint = scene.createObject("startPoint");
    startPoint.transform().setPosition({0, 0.05f, 5.0f});
    auto& resetPoint = scene.createObject("resetPoint");
    // The start point is 15 m short of the gate at z = 20 and this one 20 m past it, so a bus put
    // back here stands beyond the line.
    resetPoint.transform().setPosition({0, 0.05f, 40.0f});

    BusModel bus = buildBus(scene, startPoint.transform().placement());
    VELK_CarController& cc = *bus.controller;
    cc.locatSml = {&resetPoint};
    cc.resetRod = &resetPoint;

    addChaseCamera(scene, bus.bus->transform(), startPoint.transform().placement());

    // ---- on-screen controls (1280x720 reference, origin bottom-left) ----
    DrivingHud hud = buildDrivingHud(scene, cc);

    // Horns, music player, settings and a reload behind the loading bar.
    buildSoundAndSettings(scene, *hud.canvas, *hud.panels);
}

}  // namespace scenes
