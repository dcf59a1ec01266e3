// The headless driver runs a front-end description as the window and the page do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/fx/haptics.hpp"
#include "engine/platform/front_end.hpp"
#include "engine/platform/headless.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_backend.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/support/counting_haptics.hpp"

namespace engine {
namespace {

using holdline::testing::CountingHaptics;

// Checks how HeadlessDriver::Run wraps an engine's frames: the hooks around each frame, the two
// ways a run ends, and what is installed before the first frame. The tests pass Run a description
// with only the fields they need and a limit on frames, then compare the engine's frame count with
// what the hooks saw. Here frameCount goes up between beforeFrame and afterFrame, and done ends
// the run at 2, long before the limit of 100.
TEST(HeadlessRun, EachFrameIsBeforeFrameThenTheFrameThenAfterFrameUntilDone) {
  Engine engine;
  HeadlessDriver driver(engine);
  std::vector<std::string> seen;
  const auto frames = [&engine] { return std::to_string(engine.time().frameCount); };
  const bool done = driver.Run({.beforeFrame = [&] { seen.push_back("before " + frames()); },
                                .afterFrame = [&] { seen.push_back("after " + frames()); },
                                .done = [&] { return engine.time().frameCount == 2; }},
                               100);
  EXPECT_TRUE(done);
  EXPECT_EQ(seen, (std::vector<std::string>{"before 0", "after 1", "before 1", "after 2"}));
}

TEST(HeadlessRun, StopsAtMaxFramesWhenNotDone) {
  struct Case {
    const char* name;
    std::function<bool()> done;
    int frames;
    bool finished;
  };
  // A null done means the limit alone ends the run, and Run then returns false. A done that is
  // true from the start gives 0 frames, so it is asked before the first frame and not only after
  // one.
  const std::vector<Case> cases = {
      {"no done", nullptr, 5, false},
      {"never done", [] { return false; }, 5, false},
      {"done at once", [] { return true; }, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    HeadlessDriver driver(engine);
    const bool finished = driver.Run({.done = c.done}, 5);
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(engine.time().frameCount, c.frames);
  }
}

// An autopilot's tap steps frames from inside beforeFrame: those run without the hooks.
TEST(HeadlessRun, FramesAHookStepsRunWithoutTheHooks) {
  Engine engine;
  HeadlessDriver driver(engine);
  int before = 0, after = 0;
  driver.Run({.beforeFrame =
                  [&] {
                    // Only the first call taps. If the tap's own frames called the hooks, before
                    // and after would end above 3; if they counted towards the limit, frameCount
                    // would end at 3, not 5.
                    if (++before == 1) driver.Tap(driver.ScreenCentre());
                  },
              .afterFrame = [&] { ++after; }},
             3);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 3);
  EXPECT_EQ(engine.time().frameCount, 5);  // the tap's two frames besides the three
}

TEST(HeadlessRun, InstallsTheSizeAndTheBackEndsBeforeTheFirstFrame) {
  // The storage is shared and outlives both engines, so it plays the part of a disk: the inner
  // scope saves to it and is gone before the second engine starts.
  const MemoryPrefsBackend::Storage storage = std::make_shared<std::optional<std::string>>();
  {
    Engine earlier;
    earlier.System<PrefsStore>().UseBackend(std::make_unique<MemoryPrefsBackend>(storage));
    Prefs::SetInt("level", 4);
    ASSERT_TRUE(earlier.System<PrefsStore>().Save());
  }
  Engine engine;
  HeadlessDriver driver(engine);
  int plays = 0;
  int levelAtFirstFrame = -1;
  driver.Run({.size = {90.0f, 160.0f},
              .beforeFrame =
                  [&] {
                    // Read once, in the first frame. A store installed too late would leave the
                    // default 0 here, and the -1 guard keeps a later frame from hiding that.
                    if (levelAtFirstFrame < 0) levelAtFirstFrame = Prefs::GetInt("level", 0);
                    Haptics::Success();
                  },
              .haptics = std::make_unique<CountingHaptics>(plays),
              .store = std::make_unique<MemoryPrefsBackend>(storage)},
             2);
  EXPECT_EQ(levelAtFirstFrame, 4);
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(engine.input().ScreenSize(), Vec2(90, 160));
}

}  // namespace
}  // namespace engine
