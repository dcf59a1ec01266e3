/*
 * Queues callbacks with the frame each falls due; delivery first moves the due ones out of the
 * queue, so callbacks can post more while it runs.
 */
#include "engine/services/main_thread_queue.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {

std::int64_t MainThreadQueue::Now() const {
  if (clock_) return clock_();
  Engine* e = Engine::Current();
  return e ? e->time().frameCount : 0;
}

void MainThreadQueue::Post(std::function<void()> fn, int frames) {
  if (!fn) return;
  std::int64_t due = Now() + std::max(frames, 0);
  // While frame 10 is delivered, a post with 0 frames gets due 11.
  if (delivering_) due = std::max(due, deliveringFrame_ + 1);
  queue_.push_back({due, std::move(fn)});
}

void MainThreadQueue::Deliver(std::int64_t frame) {
  if (delivering_ || queue_.empty()) return;
  // queue_ is in post order, so ready_ is too.
  ready_.clear();
  std::size_t keep = 0;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    if (queue_[i].due <= frame) {
      ready_.push_back(std::move(queue_[i]));
    } else {
      // Moving an item onto itself could empty its function.
      if (keep != i) queue_[keep] = std::move(queue_[i]);
      ++keep;
    }
  }
  queue_.resize(keep);
  delivering_ = true;
  deliveringFrame_ = frame;
  for (auto& item : ready_) item.fn();
  delivering_ = false;
  ready_.clear();
}

}  // namespace engine
