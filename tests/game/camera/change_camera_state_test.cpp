// Camera trigger volumes along the track: the bus (tagged "Player") entering one fires its
// trigger on the registry's camera-rig animator, which switches the level's virtual cameras.
#include "game/camera/change_camera_state.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_brain.hpp"
#include "engine/render/camera_rig.hpp"
#include "engine/render/virtual_camera.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "tests/game/scene_parts.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// The volumes are tested in two ways: through physics, with bodies that drive or are placed into
// them, and by calling the trigger handler directly for every row of a table. Results are read as
// trigger counts on the rig animator or as the name of the live virtual camera. BuildHubs creates
// the registry and the animator; cameras and a brain exist only when it is asked for a rig, so
// LiveCamera may be used only then. These names serve as the animator's triggers and states and as
// the keys of the cameras.
constexpr std::array<const char*, 5> kRigTriggers = {"Main", "Top", "Round", "Runner", "End"};

// Moves its object along +z at a steady speed.
struct Cruiser : Component {
  float speed = 10.0f;
  void Update() override { transform().Translate({0, 0, speed * Time::deltaTime()}, true); }
};

class ChangeCameraStateFixture : public holdline::testing::EngineTest {
 protected:
  // The hubs and the registry; the rig animator has a controller when withRig, else it keeps
  // whatever triggers it is given.
  void BuildHubs(bool withRig) {
    const holdline::testing::Hubs hubs = holdline::testing::BuildHubs();
    registry = hubs.registry;
    animator = hubs.rig;
    if (!withRig) return;
    AnimatorControllerDesc desc{.name = "CameraRig"};
    for (const char* t : kRigTriggers) {
      desc.parameters.push_back(AnimatorParameter::Trigger(t));
      desc.states.push_back({.name = t});
      // An empty from lets the transition start in whatever state is current, so Round can be
      // followed by Runner and then End without a transition for each pair.
      desc.transitions.push_back({.from = "", .to = t, .conditions = {AnimatorCondition::If(t)}});
    }
    hubs.rig->SetController(AnimatorController::Create(std::move(desc)));
    auto* cameraRig = hubs.rig->gameObject().AddComponent<CameraRig>();
    for (const char* t : kRigTriggers) {
      auto* v = Make(std::string(t) + "Cam")->AddComponent<VirtualCamera>();
      // The state's name picks the camera: when the animator enters Round, RoundCam becomes the
      // live one.
      cameraRig->Map(t, v);
    }
    rig = cameraRig;
    GameObject* mainCamera = Make("Main Camera");
    mainCamera->SetTag("MainCamera");
    mainCamera->AddComponent<Camera>();
    // A cut of zero length, so no check has to allow for a blend still in progress.
    brain = mainCamera->AddComponent<CameraBrain>(CameraBrainDesc{.defaultBlend = {BlendCurve::Cut, 0.0f}});
  }

  ChangeCameraState* Volume(CameraStates state, float z) {
    GameObject* v = Make("CameraTrigger");
    v->transform().SetPosition({0, 0, z});
    auto* box = v->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Two units deep along the track. The volumes of the driving test stand ten apart, so the bus
    // is in one at a time and is clear of them at the half-way points where the camera is checked.
    box->size = {6, 6, 2};
    auto* change = v->AddComponent<ChangeCameraState>();
    change->targetCameraState = state;
    return change;
  }

  // A kinematic body with one collider, tagged as given.
  GameObject* Body(const char* name, const char* tag, Vec3 at) {
    GameObject* b = Make(name);
    b->SetTag(tag);
    b->transform().SetPosition(at);
    b->AddComponent<BoxCollider>();
    // Kinematic, so a body stays where the test puts it and is not moved by gravity or contacts.
    b->AddComponent<Rigidbody>()->isKinematic = true;
    return b;
  }

  int Fired(const char* trigger) const { return animator->TriggerCount(trigger); }
  std::string LiveCamera() const {
    VirtualCamera* v = brain->ActiveVirtualCamera();
    // An empty name when no camera is live, so the expectation fails with a message and no null
    // pointer is followed.
    return v ? v->gameObject().name() : "";
  }

  Ref<ReferenceManager> registry;
  Ref<Animator> animator;
  Ref<CameraRig> rig;
  Ref<CameraBrain> brain;
};

class ChangeCameraStateTest : public ChangeCameraStateFixture {};

TEST_F(ChangeCameraStateTest, TheBusDrivingThroughTheVolumesSwitchesTheLevelsCameras) {
  engine.BeginBuild();
  BuildHubs(/*withRig=*/true);
  Volume(CameraStates::coasterLoop, 10);
  Volume(CameraStates::Running, 20);
  Volume(CameraStates::smallHills, 30);  // fires nothing
  Volume(CameraStates::EndPointsRevrse, 40);
  GameObject* bus = Body("Bus", "Player", {0, 0, 0});
  bus->AddComponent<Cruiser>();
  engine.EndBuild();

  driver.Step(2);
  EXPECT_EQ(LiveCamera(), "MainCam");  // the controller's first state
  struct Stretch {
    float pastZ;
    const char* camera;
  };
  // RunnerCam appears twice because the volume at z 30 fires nothing, so the camera chosen at z 20
  // has to stay live past it.
  const Stretch stretches[] = {{15, "RoundCam"}, {25, "RunnerCam"}, {35, "RunnerCam"}, {45, "EndCam"}};
  for (const Stretch& s : stretches) {
    // At 10 units a second the longest stretch, from the start to z 15, takes about 1.5 s. The
    // limit of 3 s leaves room for that and still ends the test if the bus stops.
    ASSERT_TRUE(driver.StepUntil([&] { return bus->transform().position().z > s.pastZ; }, 3.0f));
    EXPECT_EQ(LiveCamera(), s.camera) << "past z " << s.pastZ;
  }
  EXPECT_EQ(Fired("Round"), 1);
  EXPECT_EQ(Fired("Runner"), 1);
  EXPECT_EQ(Fired("End"), 1);
  // MainCam was live at the start without its trigger: the animator simply begins in that state.
  EXPECT_EQ(Fired("Main") + Fired("Top"), 0);
}

TEST_F(ChangeCameraStateTest, OnlyThePlayerFiresAndEveryEntryFiresAgain) {
  engine.BeginBuild();
  BuildHubs(/*withRig=*/false);
  Volume(CameraStates::coasterLoop, 10);
  GameObject* rider = Body("Rider", "Passenger", {0, 0, 0});
  GameObject* ragdoll = Body("Ragdoll", "RagDoll", {0, 0, 0});
  GameObject* bus = Body("Bus", "Player", {0, 0, 0});
  engine.EndBuild();
  driver.Step();

  for (GameObject* other : {rider, ragdoll}) {
    // Both bodies are left inside the volume, so the bus's visits below are counted with others
    // already there.
    other->transform().SetPosition({0, 0, 10});
    driver.Step(3);
  }
  EXPECT_EQ(Fired("Round"), 0);

  for (int visit = 1; visit <= 2; ++visit) {
    bus->transform().SetPosition({0, 0, 10});
    driver.Step(3);
    EXPECT_EQ(Fired("Round"), visit);
    // The bus has to leave, and physics has to run with it outside, before the next visit counts
    // as a new entry.
    bus->transform().SetPosition({0, 0, 0});
    driver.Step(3);
  }
}

TEST_F(ChangeCameraStateTest, WithoutARigAnimatorNothingIsFiredAndItIsReportedOnce) {
  engine.BeginBuild();
  BuildHubs(/*withRig=*/false);
  // Clears only the registry's reference. The fixture still holds the animator, so its trigger
  // count can be read afterwards.
  registry->CameraRigAnimation.Reset();
  Volume(CameraStates::Running, 10);
  GameObject* bus = Body("Bus", "Player", {0, 0, 0});
  engine.EndBuild();
  for (int visit = 0; visit < 2; ++visit) {
    bus->transform().SetPosition({0, 0, 10});
    driver.Step(3);
    bus->transform().SetPosition({0, 0, 0});
    driver.Step(3);
  }
  EXPECT_EQ(Fired("Runner"), 0);
  EXPECT_EQ(log.Count("ChangeCameraState: the scene registry has no camera rig animator; no camera switch"),
            1);
}

struct TriggerCase {
  CameraStates state;
  const char* trigger;  // null: none
  // GoogleTest prints the parameter with this when a case fails; without it the message would show
  // the raw bytes of the struct.
  friend std::ostream& operator<<(std::ostream& os, const TriggerCase& c) {
    return os << "state " << static_cast<int>(c.state);
  }
};

class ChangeCameraStateTableTest : public ChangeCameraStateFixture,
                                   public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(ChangeCameraStateTableTest, EachStateFiresItsTriggerOrNone) {
  const TriggerCase c = GetParam();
  BuildHubs(/*withRig=*/false);
  ChangeCameraState* volume = Volume(c.state, 10);
  GameObject* bus = Body("Bus", "Player", {0, 0, 0});
  // The handler is called directly and no frame is run, so the positions do not matter and only
  // the choice of trigger is tested.
  volume->OnTriggerEnter(*bus->GetComponent<Collider>());
  // All five names are checked, so a wrong or extra trigger fails too: coasterLoop must give 1 for
  // Round and 0 for the other four. A null trigger is tested first because a std::string cannot be
  // built from null.
  for (const char* t : kRigTriggers)
    EXPECT_EQ(Fired(t), c.trigger && std::string(c.trigger) == t ? 1 : 0) << t;
}

// No row expects Main or Top, so no state in the table may fire them. Test names may hold only
// letters, digits and underscores and must differ, hence the suffix made from the state's number.
INSTANTIATE_TEST_SUITE_P(
    AllStates, ChangeCameraStateTableTest,
    ::testing::Values(
        TriggerCase{CameraStates::MainMenu, nullptr}, TriggerCase{CameraStates::Running, "Runner"},
        TriggerCase{CameraStates::FinalMomentum, nullptr}, TriggerCase{CameraStates::Falling, nullptr},
        TriggerCase{CameraStates::Complete, nullptr}, TriggerCase{CameraStates::Fail, nullptr},
        TriggerCase{CameraStates::coasterLoop, "Round"}, TriggerCase{CameraStates::smallHills, nullptr},
        TriggerCase{CameraStates::smallHills90, nullptr}, TriggerCase{CameraStates::smallHills180, nullptr},
        TriggerCase{CameraStates::EndPoint180, nullptr}, TriggerCase{CameraStates::EndPoints90, nullptr},
        TriggerCase{CameraStates::EndPointsMinius90, nullptr},
        TriggerCase{CameraStates::EndPointsRevrse, "End"}),
    [](const auto& info) { return "State" + std::to_string(static_cast<int>(info.param.state)); });

}  // namespace
