/*
 * Covers the Event handler list and the number ranges of Random. Handlers are added as an object
 * with a method or as a callable, and Raise runs them in the order they were added. The listeners
 * append to a shared vector, so its contents show who ran, when and with what value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/random.hpp"

using namespace engine;

namespace {

struct Listener {
  std::vector<int>* seen;
  int id;
  // Packs listener and value into one number: listener 2 raised with 6 gives 206.
  void On(int v) { seen->push_back(id * 100 + v); }
};

TEST(Event, HandlersRunInOrderAddedAndRemoveByBinding) {
  std::vector<int> seen;
  Listener a{&seen, 1}, b{&seen, 2};
  Event<int> e;
  e.Raise(0);  // no handler: nothing happens
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Raise(5);
  e.Remove(&a, &Listener::On);
  e.Raise(6);
  EXPECT_EQ(seen, (std::vector<int>{105, 205, 206}));
  EXPECT_EQ(e.Count(), 1);
}

TEST(Event, ChangesDuringARaiseAreSafe) {
  Event<> e;
  std::vector<std::string> seen;
  // Both ids are declared ahead of the handlers because the first handler captures them by
  // reference and reads them during the raise, when they have been assigned.
  HandlerId second = 0;
  HandlerId self = 0;
  self = e.Add([&] {
    seen.push_back("first");
    e.Remove(self);
    e.Remove(second);
    e.Add([&] { seen.push_back("added"); });
  });
  second = e.Add([&] { seen.push_back("second"); });
  e.Raise();
  // The second handler is removed before its turn and does not run, and the one added during the
  // raise waits for the next raise.
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  e.Raise();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, ClearAndRemoveAllDropEveryHandlerTheyName) {
  std::vector<int> seen;
  Listener a{&seen, 1}, b{&seen, 2};
  Event<int> e;
  for (int i = 0; i < 3; ++i) {
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
  }
  // Drops all three bindings of a at once and leaves the three of b.
  e.RemoveAll(&a);
  EXPECT_EQ(e.Count(), 3);
  e.Raise(1);
  EXPECT_EQ(seen, (std::vector<int>{201, 201, 201}));
  e.Add([&](int) { seen.push_back(-1); });
  e.Clear();
  EXPECT_TRUE(e.Empty());
  e.Raise(2);
  EXPECT_EQ(seen.size(), 3u);
  e.Add(&a, &Listener::On);  // still usable after a clear
  e.Raise(3);
  EXPECT_EQ(seen.back(), 103);
}

TEST(RandomTest, RangesFollowTheConventions) {
  Random r(42);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper bound, while the float range below may return it.
    const int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow |= v == 0;
    const float f = r.Range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range gives its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  Random x(7), y(7);
  EXPECT_EQ(x.NextU32(), y.NextU32());
}

}  // namespace
