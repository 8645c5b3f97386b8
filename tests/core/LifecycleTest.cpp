// Component lifecycle: wake before any start, start before the first per-frame routine, hidden
// objects skipped (however they are switched on or off), scene replacement ends everything but class-wide values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "tests/support/TempDir.h"

namespace {

// Steps a `bd::Engine` through frames and watches it with small probe components and services.
// `Recorder` writes its events into this shared journal, where `indexOf` finds their order;
// `Counter` counts its routines, so that tests can compare them with the frames run; `Switcher`
// changes the scene in the middle of a pass. The journal outlives each engine, and components
// destroyed with a fixture still write to it, so `SetUp` has to empty it before the next test. The
// service tests at the end use engines of their own and watch the draw step.
std::vector<std::string> journal;

// Each entry is the id and the event, such as `a.start`, so several recorders can share one
// journal. The destructor writes too, which is how tests see that a scene really let go of its
// components.
class Recorder : public bd::Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    ~Recorder() override { journal.push_back(id_ + ".destroyed"); }
    void awake() override { journal.push_back(id_ + ".awake"); }
    void start() override { journal.push_back(id_ + ".start"); }
    void update() override { journal.push_back(id_ + ".update"); }
    void fixedUpdate() override { journal.push_back(id_ + ".fixed"); }

private:
    std::string id_;
};

struct Counter : bd::Component {
    // One value for all counters, which no fixture resets; a test that reads it must set it first.
    static inline int classWide = 0;
    int updates = 0;
    int fixedSteps = 0;
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedSteps; }
};

// When armed, its next routine shows one object and hides another.
struct Switcher : bd::Component {
    bd::SceneObject* show = nullptr;
    bd::SceneObject* hide = nullptr;
    void update() override { flip(); }
    void fixedUpdate() override { flip(); }
    void flip() {
        if (show) show->setActive(true);
        if (hide) hide->setActive(false);
        // Disarmed after one use: a frame with a physics step calls `flip()` from `fixedUpdate`
        // and again from `update`, and the second call must change nothing.
        show = hide = nullptr;
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    // Declared before the engine so that it is destroyed after it: the engine's data folder stays
    // in place as long as the engine lives.
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
};

// Gives the place of the first matching entry, or -1. Since -1 is less than any real place, a
// missing entry on the left of a "less than" check would pass unnoticed.
int indexOf(const std::string& entry) {
    for (std::size_t i = 0; i < journal.size(); ++i)
        if (journal[i] == entry) return int(i);
    return -1;
}

TEST_F(LifecycleTest, EveryWakeRunsBeforeAnyStartAndStartBeforeFirstUpdate) {
    auto scene = engine.makeScene("s");
    scene->createObject("a").addComponent<Recorder>("a");
    scene->createObject("b").addComponent<Recorder>("b");
    // The components were added to a scene that was not running yet; making it the current one
    // wakes them, while start waits for the first frame.
    engine.setScene(std::move(scene));
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "b.awake"}));
    engine.frame(0.02);
    ASSERT_GE(indexOf("b.start"), 0);
    // `b.awake` is known to stand at 1, so each later entry in this chain must exist to be greater
    // than the one before it.
    EXPECT_LT(indexOf("b.awake"), indexOf("a.start"));
    EXPECT_LT(indexOf("a.start"), indexOf("a.fixed"));  // start comes before the first physics step too
    EXPECT_LT(indexOf("a.fixed"), indexOf("a.update"));
    EXPECT_LT(indexOf("a.start"), indexOf("a.update"));
}

TEST_F(LifecycleTest, ComponentAddedToRunningSceneWakesAtOnce) {
    auto& obj = engine.scene().createObject("late");
    obj.addComponent<Recorder>("late");
    EXPECT_EQ(journal, (std::vector<std::string>{"late.awake"}));
}

TEST_F(LifecycleTest, HiddenObjectsAndTheirChildrenRunNoRoutines) {
    auto& parent = engine.scene().createObject("parent");
    auto& child = engine.scene().createObject("child", &parent);
    auto& c = child.addComponent<Counter>();
    parent.setActive(false);
    // Frames of 0.02 s match the physics step, so ten frames would give ten updates and ten fixed
    // steps if the child were running.
    bd::HeadlessRunner(engine, 0.02).run(10);
    EXPECT_EQ(c.updates, 0);
    EXPECT_EQ(c.fixedSteps, 0);
    EXPECT_FALSE(child.activeInHierarchy());
    // Hiding the parent leaves the child's own flag alone, which is why showing the parent is
    // enough to bring the child back.
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    bd::HeadlessRunner(engine, 0.02).run(10);
    EXPECT_EQ(c.updates, 10);
    EXPECT_EQ(c.fixedSteps, 10);
}

TEST_F(LifecycleTest, TheScenesKeptListsFollowEveryWayAComponentIsSwitchedOnOrOff) {
    bd::Scene& scene = engine.scene();
    auto& shown = scene.createObject("shown");
    auto& hidden = scene.createObject("hidden");
    hidden.setActive(false);
    auto& mover = scene.createObject("mover", &shown);
    auto& moved = mover.addComponent<Counter>();
    auto& waiting = shown.addComponent<Counter>();
    waiting.enabled = false;
    bd::HeadlessRunner runner(engine, 0.02);
    runner.run(3);
    EXPECT_EQ(moved.updates, 3);
    // The object is shown, but a disabled component does not even get its start.
    EXPECT_FALSE(waiting.hasStarted());

    // Switched on by its own flag alone, with nothing else in the scene changing.
    waiting.enabled = true;
    runner.run(2);
    EXPECT_TRUE(waiting.hasStarted());
    EXPECT_EQ(waiting.updates, 2);

    // Moved under a hidden parent it stops; moved back it goes on.
    mover.setParent(&hidden);
    EXPECT_FALSE(mover.activeInHierarchy());
    runner.run(2);
    // 3 updates from the first run and 2 from the second; the two frames under the hidden parent
    // add none.
    EXPECT_EQ(moved.updates, 5);
    mover.setParent(&shown);
    runner.run(2);
    EXPECT_EQ(moved.updates, 7);

    // A grandparent hidden and shown again reaches the grandchild.
    auto& grandchild = scene.createObject("grandchild", &mover);
    auto& deep = grandchild.addComponent<Counter>();
    shown.setActive(false);
    runner.run(2);
    EXPECT_FALSE(deep.hasStarted());
    shown.setActive(true);
    runner.run(1);
    // Start and the first update fall in the same frame, the first one in which the whole chain of
    // parents is shown.
    EXPECT_EQ(deep.updates, 1);

    // Switched off under a hidden parent, the parent shown, then switched on by its own flag alone.
    auto& late = scene.createObject("late", &hidden);
    auto& off = late.addComponent<Counter>();
    off.enabled = false;
    runner.run(1);
    hidden.setActive(true);
    runner.run(1);
    EXPECT_FALSE(off.hasStarted());
    off.enabled = true;
    runner.run(1);
    EXPECT_EQ(off.updates, 1);
    hidden.setActive(false);
    // Hidden first, so that the removal is tried on an object that is not running.
    scene.destroy(late);
    runner.run(1);

    // The kept list of a kind gains and loses members as objects come and go.
    EXPECT_EQ(scene.allOf<Counter>().size(), 3u);
    scene.destroy(grandchild);
    runner.run(1);
    EXPECT_EQ(scene.allOf<Counter>().size(), 2u);
    scene.createObject("late").addComponent<Counter>();
    // A new component is in the list at once, without a frame; the removals above were given a
    // frame to take effect.
    EXPECT_EQ(scene.allOf<Counter>().size(), 3u);
}

TEST_F(LifecycleTest, AnObjectShownOrHiddenByAnEarlierRoutineCountsInTheSamePass) {
    bd::Scene& scene = engine.scene();
    auto& switcher = scene.createObject("switcher").addComponent<Switcher>();
    auto& first = scene.createObject("first");
    auto& second = scene.createObject("second");
    auto& a = first.addComponent<Counter>();
    auto& b = second.addComponent<Counter>();
    bd::HeadlessRunner runner(engine, 0.02);
    runner.run(1);
    second.setActive(false);
    runner.run(2);
    // `a` ran in all three frames, `b` just in the one before it was hidden.
    ASSERT_EQ(a.updates, 3);
    ASSERT_EQ(b.updates, 1);

    // The per-frame pass: the switcher runs first, so `a` is skipped and `b` runs at once.
    switcher.show = &second;
    switcher.hide = &first;
    // A frame of no time has no physics step, so the switcher flips in `update` and not earlier.
    engine.frame(0.0);
    EXPECT_EQ(a.updates, 3);
    EXPECT_EQ(b.updates, 2);

    // The same within a physics step (one step of 0.02 s, then the frame's pass).
    const int aSteps = a.fixedSteps, bSteps = b.fixedSteps;
    switcher.show = &first;
    switcher.hide = &second;
    engine.frame(0.02);
    EXPECT_EQ(a.fixedSteps, aSteps + 1);
    EXPECT_EQ(b.fixedSteps, bSteps);
    EXPECT_EQ(a.updates, 4);
    EXPECT_EQ(b.updates, 2);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    auto& c = engine.scene().createObject("c").addComponent<Counter>();
    bd::HeadlessRunner(engine, 0.05).run(4);  // 0.2 s: ten steps of 0.02 s
    EXPECT_EQ(c.fixedSteps, 10);
    // At scale zero the next 20 frames add nothing to game time, so no step falls due, while
    // updates go from 4 to 24.
    engine.time().setTimeScale(0.0f);
    bd::HeadlessRunner(engine, 0.05).run(20);
    EXPECT_EQ(c.fixedSteps, 10);
    EXPECT_EQ(c.updates, 24);  // per-frame routines still run while paused
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.2);
}

// It does not end by itself, so just the loss of its component or scene stops it. The counter is
// held by reference and must outlive the routine.
bd::Routine forever(int& resumes) {
    for (;;) {
        co_await bd::nextFrame();
        ++resumes;
    }
}

TEST_F(LifecycleTest, SceneChangeDestroysObjectsAndRoutinesButKeepsClassWideValues) {
    Counter::classWide = 0;
    int resumes = 0;
    auto& c = engine.scene().createObject("c").addComponent<Counter>();
    engine.scene().createObject("r").addComponent<Recorder>("r");
    c.startRoutine(forever(resumes));
    Counter::classWide = 7;
    engine.frame(0.02);
    EXPECT_EQ(resumes, 1);
    // From here on `c` refers to a destroyed component, which is why `classWide` is read through
    // the class below.
    engine.setScene(engine.makeScene("next"));
    EXPECT_GE(indexOf("r.destroyed"), 0);
    EXPECT_EQ(engine.scene().routines().pending(), 0u);
    engine.frame(0.02);
    // Still 1 after another frame: the old scene's routine was dropped and not carried over into
    // the new one.
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(Counter::classWide, 7);
}

TEST_F(LifecycleTest, UnknownSceneIndexIsRefusedAndTheSceneStays) {
    // The function is kept under index 0 and fills the scene when that index is loaded.
    engine.scenes().add(0, "menu", [](bd::Scene& s) { s.createObject("menuRoot"); });
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_FALSE(engine.loadSceneNow(42));
    EXPECT_EQ(engine.scene().name(), "menu");
    EXPECT_NE(engine.log().lastLine().find("42"), std::string::npos);
}

TEST_F(LifecycleTest, FindFirstActiveSkipsHiddenAndDisabled) {
    auto& hidden = engine.scene().createObject("hidden");
    hidden.addComponent<Counter>();
    hidden.setActive(false);
    auto& disabledObj = engine.scene().createObject("disabled");
    disabledObj.addComponent<Counter>().enabled = false;
    auto& shown = engine.scene().createObject("shown");
    auto& wanted = shown.addComponent<Counter>();
    // The hidden and the disabled counter were made first, so a search that ignored either state
    // would return the wrong one.
    EXPECT_EQ(engine.scene().findFirstActive<Counter>(), &wanted);
    EXPECT_EQ(engine.scene().findAll<Counter>().size(), 3u);
}

TEST_F(LifecycleTest, DestroyedObjectGoesWithItsChildrenAtFrameEnd) {
    auto& parent = engine.scene().createObject("parent");
    engine.scene().createObject("child", &parent).addComponent<Recorder>("child");
    engine.scene().destroy(parent);
    // `destroy` just marks the object: routines later in the same frame can still find it and its
    // children until the frame ends.
    EXPECT_NE(engine.scene().find("child"), nullptr);
    engine.frame(0.02);
    EXPECT_EQ(engine.scene().find("child"), nullptr);
    EXPECT_EQ(engine.scene().find("parent"), nullptr);
    EXPECT_GE(indexOf("child.destroyed"), 0);
}

}  // namespace

namespace {
// A service whose hooks make further services while the frame walks the service list.
template <int N>
struct Spawner : bd::EngineService {
    explicit Spawner(bd::Engine&) {}
    void render(bd::Engine& e) override {
        // Asking for a service that does not exist yet makes it, so this adds to the list while
        // the engine walks it. The next line still uses this object, so a growing list must not
        // move the services it holds.
        e.service<Spawner<N + 1>>();
        ++renders;
    }
    int renders = 0;
};
// Ends the chain: without it each `Spawner` would need the next one and the template would have no
// last instance.
template <>
struct Spawner<8> : bd::EngineService {
    explicit Spawner(bd::Engine&) {}
};
}  // namespace

TEST(EngineServices, AServiceMadeDuringAHookJoinsWithoutBreakingTheFrame) {
    testsupport::TempDir dir;
    bd::EngineConfig config;
    config.dataDir = dir.str();
    config.echoLog = false;
    bd::Engine engine(config);
    auto& first = engine.service<Spawner<0>>();
    engine.frame(1.0 / 60.0);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(first.renders, 2);
    // Reaching 7 takes seven creations. If a new service had to wait for the next frame to be
    // drawn, two frames would reach just 2, so new ones join the pass already under way.
    EXPECT_NE(engine.findService<Spawner<7>>(), nullptr);
}

// Notes, at every draw, whether the scene drawn has started its components.
struct StartWitness : bd::EngineService {
    explicit StartWitness(bd::Engine&) {}
    std::vector<bool> startedWhenDrawn;
    void render(bd::Engine& engine) override {
        auto* c = engine.scene().findFirstActive<Counter>();
        // With no active counter in the scene the entry is false, so a draw of the wrong scene
        // fails the test as well.
        startedWhenDrawn.push_back(c && c->hasStarted());
    }
};

TEST(EngineServices, ASceneSwitchedInAtTheFrameBoundaryHasStartedBeforeItIsFirstDrawn) {
    testsupport::TempDir dir;
    bd::Engine engine(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
    auto& witness = engine.service<StartWitness>();
    auto next = engine.makeScene("next");
    next->createObject("c").addComponent<Counter>();
    // The scene is not switched here but inside the next frame, after that frame's updates and
    // before its draw. That is why the one draw sees a started component with no updates.
    engine.requestScene(std::move(next));
    engine.frame(1.0 / 60.0);
    ASSERT_EQ(witness.startedWhenDrawn.size(), 1u);
    EXPECT_TRUE(witness.startedWhenDrawn[0]);
    EXPECT_EQ(engine.scene().findFirstActive<Counter>()->updates, 0) << "no update before its first frame";
}
