#include <gtest/gtest.h>

#include <vector>

#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class TrackedBindingTest : public holdline::testing::EngineTest {};

Event<int> hub;  // a static hub, as the game's are: it outlives every scene

// Binds itself and never removes its handlers.
struct Forgetful : Component {
  std::vector<int>* seen = nullptr;
  int id = 0;
  void OnCreate() override {
    hub.Add(this, &Forgetful::OnValue);
    hub.Add(this, [this](int v) { seen->push_back(-(id * 100 + v)); });
  }
  void OnValue(int v) { seen->push_back(id * 100 + v); }
};

TEST_F(TrackedBindingTest, ADestroyedComponentsHandlersAreSkippedAndDropped) {
  std::vector<int> seen;
  auto* gone = Make("gone")->AddComponent<Forgetful>();
  gone->seen = &seen;
  gone->id = 1;
  auto* kept = Make("kept")->AddComponent<Forgetful>();
  kept->seen = &seen;
  kept->id = 2;
  hub.Raise(1);
  EXPECT_EQ(seen, (std::vector<int>{101, -101, 201, -201}));
  EXPECT_EQ(hub.Count(), 4);

  Destroy(&gone->gameObject());
  driver.Step();  // frees it: a raise that called it now would read freed memory
  EXPECT_EQ(hub.Count(), 2);
  seen.clear();
  hub.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{202, -202}));

  Destroy(kept);  // a component alone, its object kept
  driver.Step();
  hub.Raise(3);
  EXPECT_EQ(seen, (std::vector<int>{202, -202}));
  EXPECT_TRUE(hub.Empty());
}

// Raises the hub from its own OnDestroy: the rest of its dying tree still hears it.
struct Announcer : Component {
  void OnDestroy() override { hub.Raise(0); }
};

TEST_F(TrackedBindingTest, ATreeBeingDestroyedStillHearsEventsRaisedByItsOwnDestroyHooks) {
  std::vector<int> seen;
  GameObject* root = Make("root");
  root->AddComponent<Announcer>();
  auto* child = Make("child", &root->transform())->AddComponent<Forgetful>();
  child->seen = &seen;
  child->id = 3;
  Destroy(root);
  driver.Step();
  EXPECT_EQ(seen, (std::vector<int>{300, -300}));
  EXPECT_TRUE(hub.Empty());
}

TEST_F(TrackedBindingTest, RemoveAllDropsTheOwnersLambdasToo) {
  std::vector<int> seen;
  auto* f = Make("f")->AddComponent<Forgetful>();
  f->seen = &seen;
  hub.RemoveAll(f);
  hub.Raise(4);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(hub.Empty());
}

}  // namespace
