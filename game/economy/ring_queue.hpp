// A first-in first-out queue over one ring of slots. Once reserved to the most it will hold,
// pushing and popping never allocate, which is what a pool cycling the same items every frame
// needs (a std::deque allocates and frees blocks as items wrap through it).
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace Dovrane {

template <class T>
class RingQueue {
 public:
  // Makes room for capacity items; keeps those queued, in order.
  void Reserve(std::size_t capacity) {
    if (capacity <= slots_.size()) return;
    std::vector<T> grown(capacity);
    for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_ = std::move(grown);
    head_ = 0;
  }

  // Grows (doubling) only when full.
  void Enqueue(T item) {
    if (count_ == slots_.size()) Reserve(slots_.empty() ? 4 : slots_.size() * 2);
    slots_[(head_ + count_) % slots_.size()] = std::move(item);
    ++count_;
  }

  // The oldest item; the queue must not be empty.
  T Dequeue() {
    assert(count_ > 0 && "dequeue from an empty queue");
    T item = std::move(slots_[head_]);
    slots_[head_] = T{};
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return item;
  }

  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  std::size_t Capacity() const { return slots_.size(); }

 private:
  std::vector<T> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace Dovrane
