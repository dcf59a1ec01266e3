#include "engine/prefs/prefs_writer.hpp"

#include <system_error>
#include <utility>

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;  // the browser build runs on the page's one thread
#else
constexpr bool kHasThreads = true;
#endif

}  // namespace

PrefsWriter::PrefsWriter(PrefsBackend& backend, bool offTheFrame)
    : backend_(backend), offTheFrame_(offTheFrame && kHasThreads) {}

PrefsWriter::~PrefsWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::uint64_t PrefsWriter::HandOver(std::string text) {
  const std::uint64_t snapshot = ++handedOver_;
  if (offTheFrame_ && !thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      offTheFrame_ = false;  // no thread to be had: write here, as a build without threads does
    }
  }
  if (!offTheFrame_) {
    PrefsIoResult result = backend_.Write(text);
    std::lock_guard lock(mutex_);
    outcomes_.push_back({snapshot, std::move(result)});
    return snapshot;
  }
  {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(text);  // an older one not yet begun is dropped: this one holds it all
    waitingSnapshot_ = snapshot;
  }
  wake_.notify_one();
  return snapshot;
}

void PrefsWriter::Wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void PrefsWriter::TakeOutcomes(std::vector<PrefsWriteOutcome>& out) {
  out.clear();
  std::lock_guard lock(mutex_);
  out.swap(outcomes_);
}

void PrefsWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return waiting_ || stopping_; });
    if (!waiting_) return;  // stopping, and everything handed over is written
    std::string text = std::move(*waiting_);
    waiting_.reset();
    const std::uint64_t snapshot = waitingSnapshot_;
    writing_ = true;
    lock.unlock();
    PrefsIoResult result = backend_.Write(text);
    lock.lock();
    outcomes_.push_back({snapshot, std::move(result)});
    writing_ = false;
    if (!waiting_) idle_.notify_all();
  }
}

}  // namespace engine
