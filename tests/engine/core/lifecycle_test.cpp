/*
 * Describes the life of a component as seen through its hooks: creation, enabling, start, updates,
 * disabling and destruction. Recorder components write each hook to the shared journal, and the
 * tests compare its lines with the expected order. Creation and enabling happen inside the call
 * that causes them, unless a build is open, while Start and the updates need a step of the driver.
 * Destruction is queued and carried out in a later step. Lookups, templates, fixed steps and
 * exceptions in hooks are covered as well.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/support/engine_fixture.hpp"

using namespace engine;
using holdline::testing::Journal;
using holdline::testing::Recorder;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public holdline::testing::EngineTest {
 protected:
};

TEST_F(LifecycleTest, FrameRunsHooksInOrder) {
  GameObject* go = Make("a");
  go->AddComponent<Recorder>(journal, "a");
  // Outside a build, both hooks have already run when AddComponent returns.
  EXPECT_THAT(journal.lines, ElementsAre("a.OnCreate", "a.OnEnable"));
  journal.lines.clear();
  // The fixed step is 0.02 s, so a frame of this length holds exactly one FixedUpdate.
  driver.SetFrameTime(0.02f);
  driver.Step();
  EXPECT_THAT(journal.lines, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, BuildDefersCreationUntilTheWholeTreeExists) {
  engine.BeginBuild();
  GameObject* root = Make("root");
  root->AddComponent<Recorder>(journal, "root");
  GameObject* child = Make("child", &root->transform());
  child->AddComponent<Recorder>(journal, "child");
  EXPECT_TRUE(journal.lines.empty());
  // The hooks held back since BeginBuild run here, with the parent created and enabled before its
  // child.
  engine.EndBuild();
  EXPECT_THAT(journal.lines, ElementsAre("root.OnCreate", "root.OnEnable", "child.OnCreate", "child.OnEnable"));
}

// Instantiates a template from its own OnCreate, as a pool filling itself does.
struct PoolFiller : Component {
  // Has no initial value, so it must be set before OnCreate runs; the test does so while the build
  // is still open.
  Journal* journal;
  Template item;
  void OnCreate() override {
    journal->Add("pool.begin");
    // Runs while the outer build is creating its objects, so this is a build within a build.
    item.Instantiate();
    journal->Add("pool.end");
  }
};

TEST_F(LifecycleTest, ABuildOpenedDuringCreationMakesOnlyItsOwnTree) {
  Template item("Item", [this](GameObject& root) { root.AddComponent<Recorder>(journal, "item"); });
  engine.BeginBuild();
  auto* pool = Make("pool")->AddComponent<PoolFiller>();
  pool->journal = &journal;
  pool->item = item;
  Make("later")->AddComponent<Recorder>(journal, "later");
  engine.EndBuild();
  // The item is finished before Instantiate returns, between the two pool lines. The object named
  // later belongs to the outer build and still waits for its turn.
  EXPECT_THAT(journal.lines, ElementsAre("pool.begin", "item.OnCreate", "item.OnEnable", "pool.end",
                                         "later.OnCreate", "later.OnEnable"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
  GameObject* go = Make("a");
  // Switched off before the component is added, so AddComponent runs no hook.
  go->SetActive(false);
  go->AddComponent<Recorder>(journal, "a");
  driver.Step(3);
  EXPECT_TRUE(journal.lines.empty());
  go->SetActive(true);
  EXPECT_THAT(journal.lines, ElementsAre("a.OnCreate", "a.OnEnable"));
  journal.lines.clear();
  // Creation happens once: switching off and on again gives OnDisable and OnEnable without a
  // second OnCreate.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_THAT(journal.lines, ElementsAre("a.OnDisable", "a.OnEnable"));
}

// Switched on, it adds a sibling and moves the last sibling to the front, as a level's content
// does while it is being switched on.
struct SiblingShuffler : Component {
  Journal* journal = nullptr;
  void OnEnable() override {
    journal->Add("a.OnEnable");
    Transform* root = transform().parent();
    GameObject::Create("late", root)->AddComponent<Recorder>(*journal, "late");
    // With the new sibling there are four children: a, b, c, late. Index 4 - 2 = 2 picks c, the
    // last of the original ones, and the order becomes c, a, b, late.
    root->GetChild(root->childCount() - 2)->SetAsFirstSibling();
  }
};

TEST_F(LifecycleTest, ActivationVisitsTheChildrenItFoundOnceEachWhateverTheHooksDoToThem) {
  GameObject* root = Make("root");
  // An inactive root holds back the hooks of everything added below it, so the shuffler's journal
  // can be set before its OnEnable uses it.
  root->SetActive(false);
  Make("a", &root->transform())->AddComponent<SiblingShuffler>()->journal = &journal;
  Make("b", &root->transform())->AddComponent<Recorder>(journal, "b");
  GameObject* c = Make("c", &root->transform());
  c->AddComponent<Recorder>(journal, "c");
  Make("c1", &c->transform())->AddComponent<Recorder>(journal, "c1");
  root->SetActive(true);
  // Moving c to the front neither skips b nor visits c twice. The late object gets its hooks from
  // its own AddComponent, inside the hook of a, and is not visited again.
  EXPECT_THAT(journal.lines, ElementsAre("a.OnEnable", "late.OnCreate", "late.OnEnable", "b.OnCreate", "b.OnEnable",
                                         "c.OnCreate", "c.OnEnable", "c1.OnCreate", "c1.OnEnable"));
  EXPECT_EQ(root->transform().GetChild(0), &c->transform()) << "the hook's reordering stands";
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndStopsUpdates) {
  GameObject* parent = Make("p");
  GameObject* child = Make("c", &parent->transform());
  child->AddComponent<Recorder>(journal, "c");
  driver.Step();
  journal.lines.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched; it is inactive through its parent alone.
  EXPECT_TRUE(child->activeSelf());
  driver.Step();
  EXPECT_THAT(journal.lines, ElementsAre("c.OnDisable"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoHooksAndStartsWhenEnabled) {
  GameObject* go = Make("a");
  auto* r = go->AddComponent<Recorder>(journal, "a");
  // Disabled before the first frame, so Start has not run yet. It stays due and comes in the first
  // frame after enabling.
  r->SetEnabled(false);
  driver.Step(2);
  EXPECT_THAT(journal.lines, ElementsAre("a.OnCreate", "a.OnEnable", "a.OnDisable"));
  journal.lines.clear();
  r->SetEnabled(true);
  driver.SetFrameTime(0.02f);
  driver.Step();
  EXPECT_THAT(journal.lines, ElementsAre("a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = Make("a");
  go->AddComponent<Recorder>(journal, "a");
  GameObject* child = Make("child", &go->transform());
  // Refs test false once their target is destroyed, whereas the plain pointers would dangle after
  // the step.
  Ref<GameObject> ref(go), childRef(child);
  Destroy(go);
  EXPECT_TRUE(ref);  // still alive until the frame ends
  journal.lines.clear();
  driver.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  // The frame runs its other hooks before it destroys the object, so the journal holds more lines
  // than these two.
  EXPECT_THAT(journal.lines, ::testing::IsSupersetOf({"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  Ref<GameObject> ref(Make("a"));
  Destroy(ref.Get(), 1.0f);
  // 0.9 s falls short of the 1 s delay; the 0.2 s that follow bring it to 1.1 s and past it.
  driver.StepSeconds(0.9f);
  EXPECT_TRUE(ref);
  driver.StepSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  GameObject* go = Make("a");
  Ref<Recorder> r(go->AddComponent<Recorder>(journal, "a"));
  Destroy(r.Get());
  driver.Step();
  EXPECT_FALSE(r);
  // The component's lookup entry is gone too, while the object that carried it stays alive.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(go));
}

struct Thrower : Component {
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  // Attached before the recorder, so its exception comes earlier in the same update pass.
  auto* t = Make("t")->AddComponent<Thrower>();
  Make("a")->AddComponent<Recorder>(journal, "a");
  driver.Step(2);
  // The thrower is not switched off by its exception: it is called again in the second frame and
  // logs a second error.
  EXPECT_EQ(t->updates, 2);
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_TRUE(log.HasFragment("boom"));
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a.Update"), 2);
}

struct Spawner : Component {
  Journal* journal;
  void Update() override {
    // The flag limits this to one object, however many frames are stepped.
    if (!spawned) Make();
  }
  void Make() {
    spawned = true;
    GameObject::Create("spawned")->AddComponent<Recorder>(*journal, "s");
  }
  bool spawned = false;
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* s = Make("spawner")->AddComponent<Spawner>();
  s->journal = &journal;
  driver.Step();
  // The new component gets its creation hooks at once, but no Start and no update in the frame
  // that made it.
  EXPECT_THAT(journal.lines, ElementsAre("s.OnCreate", "s.OnEnable"));
  journal.lines.clear();
  driver.Step();
  EXPECT_EQ(journal.lines.front(), "s.Start");
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* c = Make()->AddComponent<Counter>();
  driver.StepSeconds(1.0f);  // 60 frames of 1/60 s
  // One second of game time at 0.02 s a step makes 50 steps, although 60 frames were run.
  EXPECT_EQ(c->fixed, 50);
  Time::SetTimeScale(0.0f);
  // With the time scale at 0 game time does not advance, so another 60 frames add no fixed step.
  driver.StepSeconds(1.0f);
  EXPECT_EQ(c->fixed, 50);
  Time::SetTimeScale(1.0f);
  driver.SetFrameTime(5.0f);  // a stalled frame runs at most a third of a second of steps
  driver.Step();
  // A third of a second holds 0.333 / 0.02 = 16.7 steps, so with a remainder carried over at most
  // 17 can run.
  EXPECT_LE(c->fixed, 50 + 17);
}

TEST_F(LifecycleTest, LookupsFindComponentsThroughTheHierarchy) {
  GameObject* root = Make("root");
  GameObject* mid = Make("mid", &root->transform());
  GameObject* leaf = Make("leaf", &mid->transform());
  auto* r = leaf->AddComponent<Recorder>(journal, "leaf");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  // The search upwards begins with the object itself, which is where this recorder sits.
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  mid->SetActive(false);
  // The leaf is inactive through mid, so the plain search passes it over; the argument true
  // includes inactive objects.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
  // The path is relative to the root and is followed by name, even through the inactive mid.
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

TEST_F(LifecycleTest, TagsAndFind) {
  GameObject* a = Make("a");
  a->SetTag("Player");
  EXPECT_EQ(FindWithTag("Player"), a);
  EXPECT_EQ(Find("a"), a);
  // Lookup by tag finds active objects only, so the same object is no longer returned.
  a->SetActive(false);
  EXPECT_EQ(FindWithTag("Player"), nullptr);
}

TEST_F(LifecycleTest, TemplateInstantiatesAFreshTreeAtAPose) {
  // This function runs for each Instantiate, so every car gets a recorder and a wheel of its own.
  Template t("Car", [this](GameObject& root) {
    root.AddComponent<Recorder>(journal, "car");
    GameObject::Create("wheel", &root.transform())->transform().SetLocalPosition({1, 0, 0});
  });
  GameObject* a = t.Instantiate(Vec3(0, 0, 10), Euler(0, 90, 0));
  GameObject* b = t.Instantiate(Vec3(5, 0, 0), Identity());
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "Car");
  // The wheel's local offset (1, 0, 0) turned by 90 degrees becomes (0, 0, -1); added to the car's
  // (0, 0, 10) it gives (0, 0, 9).
  const Vec3 wheel = a->transform().GetChild(0)->position();
  EXPECT_NEAR(wheel.x, 0.0f, 1e-5f);
  EXPECT_NEAR(wheel.z, 9.0f, 1e-5f);  // +x turned by a positive yaw points to -z
  EXPECT_THAT(journal.lines, ElementsAre("car.OnCreate", "car.OnEnable", "car.OnCreate", "car.OnEnable"));
}

}  // namespace
