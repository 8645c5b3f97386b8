// Passengers board at a stop as a player sees it: the bus stands in the first stop of the coast
// route, the DOOR control is pressed, the fare is paid at once, and the waiting people walk in turn
// to the door and get in; they stop walking while the door is shut, carry nothing the bus can hit, and stay
// at the shelter when the bus drives off without them.
#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/StaticCollider.h"
#include "progress/ProgressKeys.h"
#include "route/conbush.h"
#include "scenes/driving/StopBoarding.h"
#include "scenes/island/PropModels.h"
#include "tests/scenes/PressFixture.h"

namespace {

class StopBoardingTest : public scenetest::PressTest {
protected:
    // The bus stood still in the first stop of r2g (turned round if asked), with the stop's
    // boarding people.
    void atFirstStop(bool turnedRound = false) {
        drive("r2g");
        stop = volumes(0, "stop").front();
        bd::Placement at = stop->findChild("transformMod")->transform().placement();
        if (turnedRound) at.rotation = at.rotation * glm::angleAxis(glm::radians(180.0f), bd::Vec3(0, 1, 0));
        placeBus(at);
        steps(150);
        boarding = stop->findChild("boarding")->getComponent<scenes::StopBoarding>();
        ASSERT_NE(boarding, nullptr);
    }
    std::vector<bd::Vec3> where() const {
        std::vector<bd::Vec3> out;
        for (bd::SceneObject* p : boarding->people) out.push_back(p->transform().position());
        return out;
    }
    int shownPeople() const {
        return int(
            std::count_if(boarding->people.begin(), boarding->people.end(), [](auto* p) { return p->activeSelf(); }));
    }
    float doorDistance(const bd::SceneObject& person) const {
        const bd::Vec3 d = scene->find("bus")->transform().transformPoint(scenes::StopBoarding::kDoorStep) -
                           person.transform().position();
        return glm::length(glm::vec2(d.x, d.z));
    }

    bd::SceneObject* stop = nullptr;
    scenes::StopBoarding* boarding = nullptr;
};

TEST_F(StopBoardingTest, PeopleWalkToTheOpenDoorAndGetIn) {
    atFirstStop();
    EXPECT_EQ(shownPeople(), 0) << "the waiting group stands for them until the door opens";
    for (bd::SceneObject* p : boarding->people)
        EXPECT_FALSE(p->getComponent<bd::StaticCollider>() || p->getComponent<bd::RigidBody>())
            << "nothing for the bus to hit";
    tap("door");
    steps(5);
    EXPECT_FLOAT_EQ(progress::get(engine->prefs(), progress::keys::moneyern), 100.0f) << "the fare as before";
    EXPECT_FALSE(stop->findChild("busraod")->activeSelf());
    EXPECT_EQ(shownPeople(), scenes::kPassengerFigures);

    // On their way: the first one nearer the door than it stood, none through the bus's side.
    const float start = doorDistance(*boarding->people.front());
    steps(60);
    EXPECT_LT(doorDistance(*boarding->people.front()), start - 1.0f);
    for (bd::SceneObject* p : boarding->people) {
        const bd::Vec3 local = scene->find("bus")->transform().inverseTransformPoint(p->transform().position());
        EXPECT_LT(local.x, -1.3f) << "walks on the kerb side, outside the bus";
    }

    // The door shut: they wait where they are.
    tap("door");
    EXPECT_EQ(conbush::doorOpen, 0);
    const auto halted = where();
    steps(50);
    const auto still = where();
    for (std::size_t i = 0; i < halted.size(); ++i) EXPECT_LT(glm::distance(halted[i], still[i]), 1e-3f) << i;

    // Open again: all of them get in.
    tap("door");
    steps(600);
    EXPECT_EQ(boarding->boarded(), scenes::kPassengerFigures);
    EXPECT_EQ(shownPeople(), 0);
    EXPECT_FLOAT_EQ(progress::get(engine->prefs(), progress::keys::moneyern), 100.0f) << "paid once";
}

// A bus that came in facing the other way has its door on the road side: the people walk round
// its nose to the door, never through its body.
TEST_F(StopBoardingTest, FromTheFarSideTheyWalkRoundTheBus) {
    atFirstStop(true);
    tap("door");
    const bd::Transform& bus = scene->find("bus")->transform();
    for (int i = 0; i < 900 && boarding->boarded() < scenes::kPassengerFigures; ++i) {
        steps(1);
        for (bd::SceneObject* p : boarding->people) {
            if (!p->activeSelf()) continue;
            const bd::Vec3 local = bus.inverseTransformPoint(p->transform().position());
            ASSERT_FALSE(std::abs(local.x) < 1.25f && std::abs(local.z) < 6.0f)
                << "inside the bus at " << local.x << ", " << local.z;
        }
    }
    EXPECT_EQ(boarding->boarded(), scenes::kPassengerFigures);
}

TEST_F(StopBoardingTest, ThoseLeftBehindWaitAtTheShelter) {
    atFirstStop();
    const auto home = where();
    tap("door");
    steps(30);
    tap("door");
    // The bus put down well past the stop: the people not yet in go back to their places.
    bd::Placement away = stop->findChild("transformMod")->transform().placement();
    away.position += away.rotation * bd::Vec3(0, 0, 80.0f);
    placeBus(away);
    steps(5);
    int waiting = 0;
    for (std::size_t i = 0; i < home.size(); ++i) {
        if (!boarding->people[i]->activeSelf()) continue;
        ++waiting;
        EXPECT_LT(glm::distance(boarding->people[i]->transform().position(), home[i]), 1e-3f) << i;
    }
    EXPECT_GT(waiting, 0);
    EXPECT_EQ(waiting + boarding->boarded(), scenes::kPassengerFigures);
}

}  // namespace
