// The bus model as data and the cockpit it carries: data/models/bus_shell.gltf is what
// tools/make_models writes and loads back whole; a file short of a part keeps the rest and names the
// gap; the garage's bus and the driving bus wear the same model; and in the driver's seat the
// speedometer, the fuel gauge, the steering wheel and the dashboard's indicator arrows follow the
// bus as the player drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "driving/VELK_CarController.h"
#include "platform/render/GltfWriter.h"
#include "platform/render/MeshRenderer.h"
#include "route/gamecounvh.h"
#include "scenes/bus/BusShell.h"
#include "scenes/bus/BusShellModel.h"
#include "scenes/driving/CockpitDashboard.h"
#include "scenes/island/PropLibrary.h"
#include "scenes/island/PropModels.h"
#include "tests/scenes/PressFixture.h"

namespace {

// Binary mode keeps line endings untouched, which a byte-for-byte comparison needs. A file that
// cannot be opened gives an empty string, so the comparison fails instead of the read.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Guards against the shipped file and the code that generates it drifting apart, then checks that
// loading loses no part or triangle.
TEST(BusShellModel, ShippedFileIsWhatTheToolWritesAndLoadsBackWhole) {
    const bd::Model made = scenes::makeBusShellModel();
    const std::string path = scenes::PropLibrary::defaultFolder() + "/" + scenes::kBusShellName + ".gltf";
    // Comparing inside EXPECT_TRUE keeps a failure short: it prints the path and the command to
    // run, not the contents of both files.
    EXPECT_TRUE(readFile(path) == bd::writeGltf(made, scenes::kPropModelGenerator))
        << path << " differs from what the game makes: run ./build/make_models data/models";
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(scenes::busShellProblems().empty()) << scenes::busShellProblems().front();
    const bd::Model& loaded = scenes::busShellModel();
    // Stops the test on a mismatch, because the loop below indexes both lists with the same i.
    // Parts must also come back in the order they were made.
    ASSERT_EQ(loaded.parts.size(), made.parts.size());
    for (std::size_t i = 0; i < made.parts.size(); ++i) {
        EXPECT_EQ(loaded.parts[i].material, made.parts[i].material);
        EXPECT_EQ(loaded.parts[i].mesh->triangleCount(), made.parts[i].mesh->triangleCount()) << made.parts[i].material;
    }
    // A 12 m bus, 2.5 m wide, its roof 3.4 m up; cheap enough for software rendering.
    bd::Vec3 lo, hi;
    // Measures the body part alone, so parts that stick out beyond it do not affect the size. The
    // triangle limit below covers the whole model.
    scenes::busShellPart(scenes::kBusBodyPart)->bounds(lo, hi);
    EXPECT_NEAR(hi.z - lo.z, 12.0f, 0.01f);
    EXPECT_NEAR(hi.x - lo.x, 2.5f, 0.01f);
    EXPECT_NEAR(hi.y, 3.4f, 0.01f);
    EXPECT_LT(made.triangleCount(), 4000u);
}

TEST(BusShellModel, AFileShortOfPartsKeepsWhatItHasAndNamesTheRest) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/" + scenes::kBusShellName + ".gltf";
    // An artist's body alone: a box where the body goes.
    bd::Model body;
    body.name = scenes::kBusShellName;
    // A single box has 6 faces of 2 triangles, so the count of 12 checked below identifies this
    // body among the loaded parts.
    scenes::addBox(*body.part(scenes::kBusBodyPart).mesh, glm::mat4(1.0f), {2, 3, 10}, {0, 1, 0, 1});
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary) << bd::writeGltf(body, "an artist");
    std::vector<std::string> problems;
    const bd::Model loaded = scenes::loadBusShellModel(dir.str(), problems);
    const bd::Model made = scenes::makeBusShellModel();
    EXPECT_EQ(loaded.parts.size(), made.parts.size());
    // Only the body was supplied. Each other part is filled in from the built-in model and
    // reported on a line of its own.
    EXPECT_EQ(problems.size(), made.parts.size() - 1) << "one line per missing part";
    EXPECT_NE(problems.front().find(path), std::string::npos) << problems.front();
    for (const bd::ModelPart& p : loaded.parts)
        if (p.material == scenes::kBusBodyPart) {
            EXPECT_EQ(p.mesh->triangleCount(), 12u) << "the artist's body is used";
        }

    std::ofstream(path, std::ios::binary) << "{ not a model";
    // Emptied so that the single problem expected below belongs to the second load alone. An
    // unreadable file gives one line for the whole model, not one per part.
    problems.clear();
    EXPECT_EQ(scenes::loadBusShellModel(dir.str(), problems).triangleCount(), made.triangleCount());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("built-in bus"), std::string::npos) << problems.front();
}

class BusCockpit : public scenetest::PressTest {
protected:
    // The needle's or wheel's turn, clockwise from straight up as the driver sees it.
    static float clockwiseDegrees(const bd::SceneObject& o) {
        // Turns the up vector by the object's rotation and measures where its tip went. A tip at
        // (1, 0) gives 90 and one at (-0.87, -0.5) gives -120. Results wrap at 180 degrees, so a
        // larger turn to the right would read as negative.
        const bd::Vec3 tip = o.transform().localRotation() * bd::Vec3(0, 1, 0);
        return glm::degrees(std::atan2(tip.x, tip.y));
    }
    // Presses with finger 1 for the given number of frames and then lets go. A missing control
    // ends only this helper, not the calling test.
    void hold(const std::string& name, int frames) {
        bd::SceneObject* o = shownObject(name);
        ASSERT_TRUE(o) << name;
        fingerDown(1, centre(*o));
        steps(frames);
        fingerUp(1, centre(*o));
    }
};

TEST_F(BusCockpit, GarageBusAndDrivingBusWearTheSameModel) {
    // Maps each part's name to the address of its mesh. Comparing addresses proves that the mesh
    // is shared, where an equal copy would fail.
    auto shellOf = [](const bd::SceneObject& bus) {
        std::map<std::string, const bd::Mesh*> out;
        const bd::SceneObject* shell = bus.findChild("busShell");
        EXPECT_TRUE(shell);
        if (shell)
            for (bd::Transform* c : shell->transform().children())
                if (auto* r = c->object().getComponent<bd::MeshRenderer>()) out[c->object().name] = r->mesh.get();
        return out;
    };
    load(scenes::kMenuScene);
    const auto garage = shellOf(*scene->find("garageBus"));
    drive("r2g");
    const auto road = shellOf(*scene->find("bus"));
    // Without a minimum, a garage bus with no parts would leave the loop below with nothing to
    // compare.
    EXPECT_GE(garage.size(), 4u);
    for (const auto& [name, mesh] : garage) {
        ASSERT_TRUE(road.count(name)) << name;
        EXPECT_EQ(road.at(name), mesh) << name << " is the same mesh";
    }
}

TEST_F(BusCockpit, InstrumentsAndWheelFollowTheDrive) {
    drive("r2g");
    const auto* dash = scene->find("bus")->getComponent<scenes::CockpitDashboard>();
    ASSERT_TRUE(dash && dash->speedNeedle && dash->fuelNeedle && dash->steeringWheel);
    const bd::SceneObject& speed = *dash->speedNeedle;
    const bd::SceneObject& fuel = *dash->fuelNeedle;
    const bd::SceneObject& wheel = *dash->steeringWheel;
    EXPECT_EQ(speed.parent()->parent(), scene->find("bus")) << "the player's own bus";
    steps(2);
    EXPECT_NEAR(clockwiseDegrees(speed), -120.0f, 1.0f) << "standing still";
    EXPECT_NEAR(clockwiseDegrees(wheel), 0.0f, 1.0f) << "wheel straight";
    scene->find("fuel")->getComponent<gamecounvh>()->fuelValSampl = 100.0f;
    steps(1);
    EXPECT_NEAR(clockwiseDegrees(fuel), 60.0f, 1.0f) << "a full tank reads full";
    // Both readings fit a scale of 1.2 degrees a unit: 75 units less than full turns the needle
    // back 90 degrees, from 60 to -30.
    scene->find("fuel")->getComponent<gamecounvh>()->fuelValSampl = 25.0f;
    steps(1);
    EXPECT_NEAR(clockwiseDegrees(fuel), -30.0f, 1.0f) << "a quarter tank";

    hold("accelerator", 150);
    const float kph = scene->find("bus")->getComponent<VELK_CarController>()->CurrentSpeed();
    ASSERT_GT(kph, 5.0f);
    EXPECT_NEAR(clockwiseDegrees(speed), scenes::CockpitDashboard::speedNeedleDegrees(kph), 3.0f);
    // The needle rests at -120, so passing -115 shows real movement beyond the 1 degree tolerance
    // used at standstill.
    EXPECT_GT(clockwiseDegrees(speed), -115.0f) << "the needle has risen";

    // Steering right on the side buttons turns the wheel's top to the right; it comes back after.
    tap("steerMode");
    bd::SceneObject* right = shownObject("steerRight");
    ASSERT_TRUE(right);
    fingerDown(2, centre(*right));
    steps(10);
    EXPECT_GT(clockwiseDegrees(wheel), 20.0f);
    // The upper limit keeps the reading clear of the wrap at 180 degrees, where a turn to the
    // right would change sign.
    EXPECT_LT(clockwiseDegrees(wheel), 170.0f);
    fingerUp(2, centre(*right));
    // Gives the released wheel time to turn back; it must end within 2 degrees of straight.
    steps(80);
    EXPECT_NEAR(clockwiseDegrees(wheel), 0.0f, 2.0f);
}

TEST_F(BusCockpit, DashboardArrowBlinksWithTheIndicator) {
    drive("r2g");
    const auto* arrow = scene->find("dashSignalLeft")->getComponent<bd::MeshRenderer>();
    const auto* lamp = scene->find("signalFrontLeft")->getComponent<bd::MeshRenderer>();
    const auto* other = scene->find("dashSignalRight")->getComponent<bd::MeshRenderer>();
    // A lamp counts as lit when its material emits any light, whatever the colour.
    auto lit = [](const bd::MeshRenderer* r) { return glm::length(r->sharedMaterial->emission) > 0.0f; };
    EXPECT_FALSE(lit(arrow));
    tap("indicatorLeft");
    int litFrames = 0, changes = 0;
    bool last = lit(arrow);
    for (int i = 0; i < 150; ++i) {
        steps(1);
        // Arrow and outside lamp must agree in each frame, so a blink that is even one frame late
        // fails.
        EXPECT_EQ(lit(arrow), lit(lamp)) << "frame " << i;
        EXPECT_FALSE(lit(other));
        litFrames += lit(arrow);
        // Counts switches in either direction. Three of them mean at least on, off and on again,
        // which an arrow that merely stays lit cannot reach.
        changes += lit(arrow) != last;
        last = lit(arrow);
    }
    EXPECT_GT(litFrames, 10);
    EXPECT_GE(changes, 3) << "it blinks";
}

}  // namespace
