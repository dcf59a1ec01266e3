// Takes the store's encoded snapshots and writes them through its back end. For a back end that
// waits on a disk the writes run on a thread of their own, so a frame never waits for them; a
// snapshot not yet begun is replaced by a newer one (only the newest needs writing), so the disk
// is never more than the write in progress behind. Elsewhere (an in-memory place, a build without
// threads) each snapshot is written as it is handed over.
//
// The writer never logs: the outcomes are collected by the store on its own thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/prefs_backend.hpp"

namespace engine {

// How one handed-over snapshot fared; snapshots are numbered from 1 in the order handed over.
struct PrefsWriteOutcome {
  std::uint64_t snapshot = 0;
  PrefsIoResult result;
};

class PrefsWriter {
 public:
  // offTheFrame: write on a thread of its own where the build has threads (and one can be had).
  PrefsWriter(PrefsBackend& backend, bool offTheFrame);
  ~PrefsWriter();  // writes what was handed over, then stops
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  bool offTheFrame() const { return offTheFrame_; }

  // Hands over the newest snapshot and returns its number. Never waits for a write in progress.
  std::uint64_t HandOver(std::string text);
  // Blocks until every snapshot handed over is written or has failed.
  void Wait();
  // Moves the outcomes finished since the last call into out (cleared first), in order. Skipped
  // snapshots (replaced before their write began) have none.
  void TakeOutcomes(std::vector<PrefsWriteOutcome>& out);

 private:
  void Run();

  PrefsBackend& backend_;
  bool offTheFrame_;  // cleared for good when no thread can be started
  std::uint64_t handedOver_ = 0;  // the store's thread only

  std::mutex mutex_;
  std::condition_variable wake_;  // a snapshot is waiting, or the writer should stop
  std::condition_variable idle_;  // nothing waits and nothing is being written
  std::optional<std::string> waiting_;
  std::uint64_t waitingSnapshot_ = 0;
  bool writing_ = false;
  bool stopping_ = false;
  std::vector<PrefsWriteOutcome> outcomes_;
  std::thread thread_;  // started by the first hand-over, so a store that only reads has none
};

}  // namespace engine
