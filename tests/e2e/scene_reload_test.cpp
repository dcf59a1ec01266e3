// Reloading the game scene again and again leaves nothing of the old scenes behind: the engine's
// objects and components, and the bytes the process holds, come back to where they were.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define HOLDLINE_E2E_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOLDLINE_E2E_ASAN 1
#endif
#endif
#if defined(HOLDLINE_E2E_ASAN)
// The sanitizer runtime's allocator statistics (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "content/event_log.hpp"
#include "content/scenes/game_scene.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

// Bytes the program has allocated and not freed. Under the address sanitizer its own allocator
// counts them (freed blocks in its quarantine are not counted).
std::size_t AllocatedBytes() {
#if defined(HOLDLINE_E2E_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct Footprint {
  std::size_t objects = 0;
  std::size_t components = 0;
  std::size_t bytes = 0;
};

// Room for allocator bookkeeping and caches that settle; one game scene holds about a megabyte.
constexpr std::size_t kByteSlack = 64 * 1024;

class SceneReload : public GameSceneTest {
 protected:
  Footprint Measure() {
    // The records of calls and lines grow by design; they are not the scene's.
    log.Clear();
    content::EventLog::Get().Clear();
    engine::Services::Get().log().Clear();
    Footprint f;
    f.objects = engine().ObjectCount();
    for (const auto& o : engine().objects())
      if (o) f.components += o->components().size();
    f.bytes = AllocatedBytes();
    return f;
  }
  // Asks for the game scene again, as the screens' buttons do, and lets it settle.
  void Reload() {
    const engine::Ref<ReferenceManager> old = ReferenceManager::instance;
    engine::Scenes().LoadScene(content::kGameScene);
    ASSERT_TRUE(StepUntil([&] { return !old && ReferenceManager::instance; }, 1.0f));
    driver().Step(3);
  }
};

TEST_F(SceneReload, AHundredReloadsLeaveTheObjectsAndMemoryWhereTheyWere) {
  StartProcess(/*persistent=*/false);
  LoadGame();
  for (int i = 0; i < 5; ++i) Reload();  // warm-up: pools, caches and the log's buffers reach size
  const Footprint before = Measure();
  ASSERT_GT(before.objects, 100u) << "the game scene is not built";

  for (int i = 0; i < 100; ++i) {
    Reload();
    if (HasFatalFailure()) return;
    if (i % 10 == 9) Measure();  // keep the records from growing
  }
  const Footprint after = Measure();
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.components, before.components);
  EXPECT_LT(after.bytes, before.bytes + kByteSlack)
      << "grew by " << (after.bytes - before.bytes) << " bytes over 100 reloads";
  EXPECT_EQ(State(), GameState::Home);
}

// Reloads from the fail screen in the middle of a run, with thrown riders still tumbling and
// cool-down timers pending, leave nothing behind either.
TEST_F(SceneReload, RetriesAfterLosingEveryRiderLeaveNothingBehind) {
  StartProcess(/*persistent=*/false);
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kTopDownDrop); });
  auto loseAndRetry = [&] {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_TRUE(ReleaseToStopAt(kTopDownZoneStart + 4.0));
    ASSERT_TRUE(StepUntil([&] { return State() == GameState::Fail; }, 10.0f));
    const engine::Ref<ReferenceManager> failed = ReferenceManager::instance;
    Tap(ButtonOn(Ui().levelFailPanel.Get()));
    ASSERT_TRUE(StepUntil([&] { return !failed && ReferenceManager::instance; }, 1.0f));
    driver().Step(3);
  };
  loseAndRetry();
  ASSERT_FALSE(HasFatalFailure());
  const Footprint before = Measure();

  for (int i = 0; i < 10; ++i) {
    loseAndRetry();
    if (HasFatalFailure()) return;
    Measure();
  }
  const Footprint after = Measure();
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.components, before.components);
  EXPECT_LT(after.bytes, before.bytes + kByteSlack)
      << "grew by " << (after.bytes - before.bytes) << " bytes over 10 retries";
  EXPECT_EQ(Riders().currentPessenger, 6);
}

}  // namespace
}  // namespace holdline::e2e
