// Saves off the frame: a frame never waits for a write in progress, snapshots that pile up behind
// it collapse into the newest, failures are reported on the frame's thread and written again, and
// Save, a change of place and shutdown wait for what was handed over.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_codec.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// A disk whose writes wait until the test lets them through. Write number i (from 0) fails when
// failing[i] is set.
struct SlowDisk {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  std::vector<std::string> begun;  // the texts, in the order their writes began
  int finished = 0;
  std::vector<bool> failing;
};

class SlowDiskBackend final : public PrefsBackend {
 public:
  explicit SlowDiskBackend(std::shared_ptr<SlowDisk> disk) : disk_(std::move(disk)) {}
  std::string Describe() const override { return "slow disk"; }
  PrefsReadResult Read() override { return {}; }
  PrefsIoResult Write(std::string_view text) override {
    std::unique_lock lock(disk_->mutex);
    const std::size_t n = disk_->begun.size();
    disk_->begun.emplace_back(text);
    disk_->changed.notify_all();
    disk_->changed.wait(lock, [this] { return disk_->open; });
    ++disk_->finished;
    disk_->changed.notify_all();
    if (n < disk_->failing.size() && disk_->failing[n]) return {false, "the disk is full"};
    return {true, {}};
  }
  PrefsIoResult SetAside() override { return {true, {}}; }
  bool WaitsOnTheDisk() const override { return true; }

 private:
  std::shared_ptr<SlowDisk> disk_;
};

// The test's hold on the disk. Opens it when it goes, so a failing test cannot leave the writer
// (and the engine's shutdown) waiting for ever.
class DiskControl {
 public:
  DiskControl() : disk_(std::make_shared<SlowDisk>()) {}
  ~DiskControl() { Open(); }

  std::unique_ptr<PrefsBackend> Backend() const { return std::make_unique<SlowDiskBackend>(disk_); }
  void Fail(std::vector<bool> failing) {
    std::lock_guard lock(disk_->mutex);
    disk_->failing = std::move(failing);
  }
  void Open() {
    std::lock_guard lock(disk_->mutex);
    disk_->open = true;
    disk_->changed.notify_all();
  }
  // Returns once n writes have begun (the writer holds them while the disk is shut).
  void AwaitBegun(std::size_t n) {
    std::unique_lock lock(disk_->mutex);
    disk_->changed.wait(lock, [&] { return disk_->begun.size() >= n; });
  }
  std::vector<std::string> Begun() {
    std::lock_guard lock(disk_->mutex);
    return disk_->begun;
  }
  int Finished() {
    std::lock_guard lock(disk_->mutex);
    return disk_->finished;
  }

 private:
  std::shared_ptr<SlowDisk> disk_;
};

// The text the store writes when it holds only a = value.
std::string StoreOfA(int value) { return EncodePrefs(PrefsMap{{"a", value}}); }

class PrefsWriterTest : public holdline::testing::EngineTest {
 protected:
  DiskControl disk;  // after the engine: goes first, so the engine's shutdown finds it open
};

TEST_F(PrefsWriterTest, FramesGoOnDuringAWriteAndOnlyTheNewestOfTheSnapshotsBehindItIsWritten) {
  Prefs::Store().UseBackend(disk.Backend());
  Prefs::SetInt("a", 1);
  driver.Step();
  disk.AwaitBegun(1);
  for (int value = 2; value <= 4; ++value) {  // each frame returns while the first write waits
    Prefs::SetInt("a", value);
    driver.Step();
  }
  EXPECT_TRUE(Prefs::Store().dirty());
  EXPECT_EQ(disk.Begun(), std::vector<std::string>{StoreOfA(1)});

  disk.Open();
  Prefs::Store().WaitUntilWritten();
  EXPECT_EQ(disk.Begun(), (std::vector<std::string>{StoreOfA(1), StoreOfA(4)}));
  EXPECT_FALSE(Prefs::Store().dirty());
  driver.Step(3);  // nothing changed since
  Prefs::Store().WaitUntilWritten();
  EXPECT_EQ(disk.Finished(), 2);
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PrefsWriterTest, AFailedNewestWriteIsReportedOnceOnTheFramesThreadAndWrittenAgain) {
  disk.Fail({true, true});
  disk.Open();
  Prefs::Store().UseBackend(disk.Backend());
  Prefs::SetInt("a", 1);
  for (int frame = 0; frame < 3; ++frame) {
    driver.Step();
    Prefs::Store().WaitUntilWritten();
  }
  EXPECT_EQ(disk.Begun(), (std::vector<std::string>(3, StoreOfA(1))));
  EXPECT_FALSE(Prefs::Store().dirty());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text,
            "Prefs: cannot save to slow disk (the disk is full); keeping the changes and trying again next frame");
  EXPECT_EQ(log.Lines()[1].text, "Prefs: saved to slow disk after 2 failed attempts");
}

TEST_F(PrefsWriterTest, AFailedWriteWithANewerSnapshotBehindItIsNotWrittenAgain) {
  disk.Fail({true});
  Prefs::Store().UseBackend(disk.Backend());
  Prefs::SetInt("a", 1);
  driver.Step();
  disk.AwaitBegun(1);
  Prefs::SetInt("a", 2);
  driver.Step();
  disk.Open();
  Prefs::Store().WaitUntilWritten();
  driver.Step(2);
  Prefs::Store().WaitUntilWritten();
  EXPECT_EQ(disk.Begun(), (std::vector<std::string>{StoreOfA(1), StoreOfA(2)}));
  EXPECT_FALSE(Prefs::Store().dirty());
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.HasFragment("saved to slow disk after 1 failed attempts"));
}

TEST_F(PrefsWriterTest, SaveWaitsForTheWriteInProgressThenWritesTheNewest) {
  Prefs::Store().UseBackend(disk.Backend());
  Prefs::SetInt("a", 1);
  driver.Step();
  disk.AwaitBegun(1);
  Prefs::SetInt("a", 2);  // not yet handed over
  disk.Open();
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(disk.Finished(), 2);
  EXPECT_EQ(disk.Begun().back(), StoreOfA(2));
  EXPECT_FALSE(Prefs::Store().dirty());
}

TEST_F(PrefsWriterTest, ShutdownWritesWhatIsPendingAndWaitsForIt) {
  {
    Engine run;
    HeadlessDriver d(run);
    Prefs::Store().UseBackend(disk.Backend());
    Prefs::SetInt("a", 1);
    d.Step();
    disk.AwaitBegun(1);
    Prefs::SetInt("a", 2);
    disk.Open();
  }
  EXPECT_EQ(disk.Finished(), 2);
  EXPECT_EQ(disk.Begun().back(), StoreOfA(2));
}

TEST_F(PrefsWriterTest, AnotherPlaceIsTakenOnlyOnceTheWritesHandedOverAreDone) {
  Prefs::Store().UseBackend(disk.Backend());
  Prefs::SetInt("a", 1);
  driver.Step();
  disk.AwaitBegun(1);
  disk.Open();
  Prefs::Store().UseBackend(std::make_unique<MemoryPrefsBackend>());
  EXPECT_EQ(disk.Finished(), 1);
  EXPECT_FALSE(Prefs::HasKey("a"));  // the new place holds nothing yet
}

}  // namespace
