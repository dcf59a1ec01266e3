/*
 * Pins down the order in which a destroyed tree gets its hooks, and the limit on destruction that
 * keeps causing more destruction. Destroy queues an object, and the next step of the driver works
 * the queue off. Components write to the shared journal as their hooks run, so its lines show the
 * order.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/support/engine_fixture.hpp"

using namespace engine;
using holdline::testing::Journal;
using holdline::testing::Recorder;
using ::testing::ElementsAre;

namespace {

class DestroyOrderTest : public holdline::testing::EngineTest {};

// Records, in OnDestroy, whether the sibling it watches still tests alive.
struct Watcher : Component {
  Journal* journal = nullptr;
  // Tests false once its target is destroyed, so reading it in OnDestroy tells whether the target
  // has gone yet.
  Ref<Component> watched;
  void OnDestroy() override { journal->Add(watched ? "watched alive" : "watched gone"); }
};

TEST_F(DestroyOrderTest, ATreeDisablesEverythingThenDestroysParentsFirstInChildOrder) {
  GameObject* root = Make("root");
  root->AddComponent<Recorder>(journal, "root.a");
  root->AddComponent<Recorder>(journal, "root.b");
  GameObject* first = Make("first", &root->transform());
  first->AddComponent<Recorder>(journal, "first");
  GameObject* grandchild = Make("grandchild", &first->transform());
  auto* leaf = grandchild->AddComponent<Recorder>(journal, "grandchild");
  GameObject* second = Make("second", &root->transform());
  second->AddComponent<Recorder>(journal, "second");
  auto* watcher = root->AddComponent<Watcher>();
  watcher->journal = &journal;
  // The target sits two levels below the root. \"watched alive\" therefore shows that the root's
  // OnDestroy hooks run before its descendants are gone.
  watcher->watched = leaf;
  driver.Step();
  // Drops the lines from creation and the first frame, leaving those of the destroying frame.
  journal.lines.clear();

  Destroy(root);
  driver.Step();
  // The frame still runs its updates before the queue is worked off. The search for \"Update\"
  // also matches FixedUpdate and LateUpdate, so these lines go too.
  std::erase_if(journal.lines, [](const std::string& line) { return line.find("Update") != std::string::npos; });
  EXPECT_THAT(journal.lines,
              ElementsAre("root.a.OnDisable", "root.b.OnDisable", "first.OnDisable", "grandchild.OnDisable",
                          "second.OnDisable", "root.a.OnDestroy", "root.b.OnDestroy", "watched alive",
                          "first.OnDestroy", "grandchild.OnDestroy", "second.OnDestroy"));
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

// Each destroy queues a fresh object that does the same: a chain that never ends.
struct Regrower : Component {
  // The new object is created and queued while its predecessor is being destroyed, so each round
  // leaves work for another one.
  void OnDestroy() override { Destroy(&GameObject::Create("next")->AddComponent<Regrower>()->gameObject()); }
};

TEST_F(DestroyOrderTest, AnEndlessDestroyChainStopsAtTheCapAndLogsOnce) {
  Destroy(&Make("seed")->AddComponent<Regrower>()->gameObject());
  // Three frames each meet the endless chain, yet the message is expected once.
  driver.Step(3);
  EXPECT_EQ(log.Count("destroying queued objects stopped after 64 rounds: destroy hooks keep asking for more "
                      "destruction"),
            1);
  // Every round removes one object and creates one, so the count stays at 1 wherever the chain is
  // cut.
  EXPECT_EQ(engine.ObjectCount(), 1u);  // the chain's next link waits for the next frame
}

}  // namespace
