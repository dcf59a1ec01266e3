// The smooth camera rig: finding the target, the state table, the three update hooks, and a
// preset state following, turning and zooming the rig on the headless driver.
#include "game/camera/smooth_camera.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/camera/follow_cameras.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// Counts its updates; created after the rig, so it updates after the rig's Update.
struct UpdateCounter : Component {
  // Read by ProbeState during the rig's update, to tell whether the frame's ordinary updates have
  // already run.
  int updates = 0;
  void Update() override { ++updates; }
};

// Records every update it is given.
class ProbeState : public BaseCameraState {
 public:
  // A snapshot of one call: the arguments as passed, plus the clock mode and the counter at that
  // moment, neither of which could be recovered after the frame.
  struct Call {
    Transform* target;
    Transform* camera;
    Transform* pivot;
    float deltaTime;
    bool inFixedStep;
    int laterUpdates;  // the counter's updates so far
  };
  std::vector<Call> calls;
  // Not owned. Left null, each call records -1, which no real count can match.
  const UpdateCounter* counter = nullptr;

  // Records without moving anything, so whatever happens to the rig in these tests comes from the
  // rig itself.
  void UpdateCamera(Transform* target, Transform& camera, Transform* pivot, float deltaTime) override {
    calls.push_back({target, &camera, pivot, deltaTime, Engine::Get().time().inFixedStep,
                     counter ? counter->updates : -1});
  }
};

// Moves its object along +x at a steady speed.
struct Mover : Component {
  float speed = 5.0f;
  // Scaled by the frame step, so the distance covered depends on time and not on the number of
  // frames.
  void Update() override { transform().Translate({speed * Time::deltaTime(), 0, 0}, true); }
};

// What a test may vary about the rig; the rest keeps its default. Tests fill it with designated
// initialisers, which must follow the order of declaration, so moving a field can break their
// compilation.
struct RigSetup {
  std::vector<CameraStateInfo> table;
  SmoothCamera::UpdateType updateType = SmoothCamera::UpdateType::PerFrame;
  bool autoFindPlayer = true;
  std::string targetTag = "Player";
  bool sceneTarget = false;  // the scene sets the target itself
};

class SmoothCameraFixture : public holdline::testing::EngineTest {
 protected:
  SmoothCamera* BuildRig(RigSetup setup) {
    // The rig's fields are assigned after AddComponent, so the build stays open until the whole
    // scene is configured and is closed last.
    engine.BeginBuild();
    bus = Make("Bus");
    // Matches the default targetTag, so the bus is what the rig finds unless a test changes the
    // tag.
    bus->SetTag("Player");
    bus->transform().SetPosition({0, 0, 10});
    GameObject* rigObject = Make("Rig");
    pivot = Make("Pivot", &rigObject->transform());
    lens = Make("Lens", &pivot->transform())->AddComponent<Camera>();
    rig = rigObject->AddComponent<SmoothCamera>();
    rig->updateType = setup.updateType;
    rig->pivot = &pivot->transform();
    rig->autoFindPlayer = setup.autoFindPlayer;
    rig->targetTag = setup.targetTag;
    if (setup.sceneTarget) rig->target = &bus->transform();
    // setup is taken by value, so the table can be moved out of it.
    rig->cameraStates = std::move(setup.table);
    // Must stay after the rig. PerFrame is told apart from PerLateFrame by whether this counter
    // has updated yet.
    counter = Make("Counter")->AddComponent<UpdateCounter>();
    engine.EndBuild();
    return rig.Get();
  }

  GameObject* bus = nullptr;
  GameObject* pivot = nullptr;
  Ref<Camera> lens;
  Ref<SmoothCamera> rig;
  Ref<UpdateCounter> counter;
};

class SmoothCameraTest : public SmoothCameraFixture {};

TEST_F(SmoothCameraTest, FindsThePlayerAndStartsInTheFirstEntry) {
  auto a = std::make_shared<ProbeState>();
  auto b = std::make_shared<ProbeState>();
  // The first entry is deliberately not the first enum value: the starting state is chosen by its
  // place in the table.
  BuildRig({.table = {{a, CameraStates::Running}, {b, CameraStates::MainMenu}}});
  EXPECT_FALSE(rig->target);  // found on the first frame
  driver.Step();
  EXPECT_EQ(rig->target.Get(), &bus->transform());
  EXPECT_EQ(rig->cameraState, a);
  // A single call that already carries the target shows that the search comes before the first
  // state update.
  ASSERT_EQ(a->calls.size(), 1u);
  EXPECT_EQ(a->calls[0].target, &bus->transform());
  EXPECT_EQ(a->calls[0].camera, &rig->transform());
  EXPECT_EQ(a->calls[0].pivot, &pivot->transform());
  EXPECT_TRUE(b->calls.empty());
}

TEST_F(SmoothCameraTest, WithoutAutoFindTheSceneTargetStays) {
  auto a = std::make_shared<ProbeState>();
  GameObject* other = Make("Other");
  other->SetTag("Player");  // would be found first
  BuildRig({.table = {{a, CameraStates::MainMenu}}, .autoFindPlayer = false, .sceneTarget = true});
  driver.Step();
  EXPECT_EQ(rig->target.Get(), &bus->transform());
}

TEST_F(SmoothCameraTest, AMissingTagLeavesTheTargetUnset) {
  auto a = std::make_shared<ProbeState>();
  BuildRig({.table = {{a, CameraStates::MainMenu}}, .targetTag = "Nobody"});
  // The state still runs each frame with a null target, so every state has to accept one. Two
  // frames, one report.
  driver.Step(2);
  EXPECT_FALSE(rig->target);
  ASSERT_EQ(a->calls.size(), 2u);
  EXPECT_EQ(a->calls[1].target, nullptr);
  EXPECT_EQ(log.Count("SmoothCamera: no object is tagged 'Nobody'; the target stays unset"), 1);
}

TEST_F(SmoothCameraTest, ChangingStateTakesTheLastMatchingEntry) {
  auto a = std::make_shared<ProbeState>();
  auto b = std::make_shared<ProbeState>();
  auto c = std::make_shared<ProbeState>();
  auto d = std::make_shared<ProbeState>();
  BuildRig({.table = {{a, CameraStates::MainMenu},
                      {b, CameraStates::Running},
                      {c, CameraStates::Running},
                      {d, CameraStates::Fail}}});
  driver.Step();
  struct Step {
    CameraStates request;
    std::shared_ptr<ProbeState> expected;
  };
  // The rows run in order on the same rig, so each starts from the state the previous one left.
  // That is what makes the coasterLoop row meaningful: d is still active from the Fail row and
  // must stay.
  const Step steps[] = {
      {CameraStates::Running, c},      // two entries: the later one
      {CameraStates::Fail, d},         //
      {CameraStates::coasterLoop, d},  // not in the table: unchanged
      {CameraStates::MainMenu, a},
  };
  for (const Step& s : steps) {
    rig->ChangeCamerastate(s.request);
    EXPECT_EQ(rig->cameraState, s.expected) << static_cast<int>(s.request);
    // Counted relative to the previous step, since a and d have each been updated before by the
    // time they come up a second time.
    const std::size_t before = s.expected->calls.size();
    driver.Step();
    EXPECT_EQ(s.expected->calls.size(), before + 1);
  }
  // b shares its key with c and is always shadowed, so it must not run even for a frame.
  EXPECT_TRUE(b->calls.empty());
}

TEST_F(SmoothCameraTest, AnEmptyTableLeavesTheRigAlone) {
  BuildRig({});
  const Vec3 start = rig->transform().position();
  // Three frames without a state: the rig does not move, and the empty table is reported once
  // rather than each frame.
  driver.Step(3);
  EXPECT_EQ(rig->cameraState, nullptr);
  EXPECT_EQ(rig->transform().position(), start);
  EXPECT_EQ(log.Count("SmoothCamera: the state table is empty; the rig stays where it is"), 1);
}

struct HookCase {
  const char* name;
  SmoothCamera::UpdateType type;
  // Two for the fixed hook, since a frame of 0.04 s holds two steps of 0.02 s.
  int callsPerFrame;
  float deltaTime;
  bool inFixedStep;
  bool afterUpdates;  // runs after every Update of the frame
  friend std::ostream& operator<<(std::ostream& os, const HookCase& c) { return os << c.name; }
};

class SmoothCameraHookTest : public SmoothCameraFixture, public ::testing::WithParamInterface<HookCase> {};

TEST_P(SmoothCameraHookTest, ExactlyOneHookDrivesTheRig) {
  const HookCase c = GetParam();
  driver.SetFrameTime(0.04f);  // two fixed steps a frame
  auto probe = std::make_shared<ProbeState>();
  BuildRig({.table = {{probe, CameraStates::MainMenu}}, .updateType = c.type});
  // The counter exists only once BuildRig has run, and has to be attached before the first step.
  probe->counter = counter.Get();
  driver.Step(3);
  // Catches a second hook driving the rig as well as a missing one: three frames give 3 calls, or
  // 6 for the fixed step.
  ASSERT_EQ(probe->calls.size(), static_cast<std::size_t>(3 * c.callsPerFrame));
  for (std::size_t i = 0; i < probe->calls.size(); ++i) {
    const ProbeState::Call& call = probe->calls[i];
    // Frame numbers start at 1. With two calls a frame, call index 3 gives 3 / 2 + 1 = 2.
    const int frame = static_cast<int>(i) / c.callsPerFrame + 1;
    EXPECT_NEAR(call.deltaTime, c.deltaTime, 1e-6f);
    EXPECT_EQ(call.inFixedStep, c.inFixedStep);
    if (!c.inFixedStep) {
      // In frame 2 the plain update sees one counter update, from frame 1, and the late update
      // sees two. Fixed steps are left out of this comparison.
      EXPECT_EQ(call.laterUpdates, c.afterUpdates ? frame : frame - 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    UpdateTypes, SmoothCameraHookTest,
    ::testing::Values(HookCase{"PerFrame", SmoothCamera::UpdateType::PerFrame, 1, 0.04f, false, false},
                      HookCase{"PerFixedStep", SmoothCamera::UpdateType::PerFixedStep, 2, 0.02f, true, false},
                      HookCase{"PerLateFrame", SmoothCamera::UpdateType::PerLateFrame, 1, 0.04f, false,
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmoothCameraTest, APresetStateFollowsTurnsAndZoomsTheRig) {
  auto follow = std::make_shared<FollowCamera>();
  follow->SetPosOffset({0, 3, -6});
  follow->changeFOV = true;
  BuildRig({.table = {{follow, CameraStates::Running}}});
  // Moves the bus from its place at z = 10 before any frame runs, so the chase is along x alone.
  bus->transform().SetPosition({0, 0, 0});
  bus->AddComponent<Mover>();
  rig->transform().SetPosition({-10, 0, 0});  // behind the bus, facing +z
  const float startFov = lens->fieldOfView();

  driver.StepSeconds(3.0f);
  const Vec3 toBus = bus->transform().position() - rig->transform().position();
  // The bus covers 15 units in 3 s. Easing at speed 4 behind something moving at 5 settles about 5
  // / 4 = 1.25 units back, hence the bounds of 0.5 and 2; the 10-unit head start has faded by
  // then.
  EXPECT_GT(toBus.x, 0.5f);  // trails the moving bus
  EXPECT_LT(Magnitude(toBus), 2.0f);
  EXPECT_LT(Angle(rig->transform().rotation(), Euler(0, 90, 0)), 2.0f);  // turned to the bus's side
  EXPECT_NEAR(Distance(pivot->transform().localPosition(), {0, 3, -6}), 0.0f, 1e-3f);
  EXPECT_GT(lens->fieldOfView(), startFov + 10.0f);  // easing toward the target field of view
  // Strictly less: the zoom is slower than the follow and has to be still under way after 3 s.
  EXPECT_LT(lens->fieldOfView(), follow->targetFOV);
  EXPECT_EQ(follow->currentFOV, lens->fieldOfView());
}

}  // namespace
