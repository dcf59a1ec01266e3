// Callbacks of the outside services, delivered on the main thread during a frame - never from
// inside the call that caused them. Services post here; the services system delivers in its
// per-frame update (after the components' Update, before LateUpdate).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Runs fn at the first delivery once the frame count has grown by `frames` (0: the coming
  // delivery - later in this frame, or in the next frame when posted between frames). Callbacks
  // posted while delivering wait for the next frame. Callbacks due together run in post order.
  void Post(std::function<void()> fn, int frames = 0);
  // Runs the callbacks due at this frame number.
  void Deliver(std::int64_t frame);
  // The frame number delivery is measured against (the engine's frame count).
  void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

  std::size_t pending() const { return queue_.size(); }
  void Clear() { queue_.clear(); }

 private:
  struct Item {
    std::int64_t due;
    std::function<void()> fn;
  };
  std::int64_t Now() const;

  std::vector<Item> queue_;
  std::vector<Item> ready_;  // reused between deliveries
  std::function<std::int64_t()> clock_;
  bool delivering_ = false;
  std::int64_t deliveringFrame_ = -1;
};

}  // namespace engine
