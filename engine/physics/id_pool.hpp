// The physics world's one slot pool: colliders' proxies, bodies and joints each live in one.
// An id is a slot index and a generation; the generation comes from one counter for the whole
// pool and is never 0, so an id taken after a slot was freed and reused no longer resolves, and
// of two ids the one with the smaller generation was taken first. A freed slot is reused only
// after ReleaseFreed (the world calls it at the start of a step), so ids read during a step
// stay distinct until the step is over.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct PoolId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no id
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const PoolId&, const PoolId&) = default;
};

template <class T>
class IdPool {
 public:
  // A slot holding value; its id.
  PoolId Add(const T& value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(values_.size());
      values_.emplace_back();
      generations_.push_back(0);
    }
    values_[index] = value;
    generations_[index] = nextGeneration_++;
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    ++count_;
    return {index, generations_[index]};
  }
  // Frees the slot; stale and null ids are ignored.
  void Remove(PoolId id) {
    if (!Valid(id)) return;
    generations_[id.index] = 0;
    freed_.push_back(id.index);
    --count_;
  }
  // Freed slots become reusable.
  void ReleaseFreed() {
    free_.insert(free_.end(), freed_.begin(), freed_.end());
    freed_.clear();
  }

  bool Valid(PoolId id) const {
    return id.generation != 0 && id.index < generations_.size() && generations_[id.index] == id.generation;
  }
  // The value of a live id, or null.
  T* Find(PoolId id) { return Valid(id) ? &values_[id.index] : nullptr; }
  const T* Find(PoolId id) const { return Valid(id) ? &values_[id.index] : nullptr; }

  // Slots by index, live or not: indices run 0..capacity()-1.
  std::uint32_t capacity() const { return static_cast<std::uint32_t>(values_.size()); }
  bool Live(std::uint32_t index) const { return generations_[index] != 0; }
  PoolId IdAt(std::uint32_t index) const { return {index, generations_[index]}; }
  T& operator[](std::uint32_t index) { return values_[index]; }
  const T& operator[](std::uint32_t index) const { return values_[index]; }
  std::size_t size() const { return count_; }

 private:
  // Apart from the values: checking an id reads a dense array, not a value's cache line.
  std::vector<T> values_;
  std::vector<std::uint32_t> generations_;  // per slot; 0 while free
  std::vector<std::uint32_t> free_, freed_;
  std::uint32_t nextGeneration_ = 1;
  std::size_t count_ = 0;
};

}  // namespace engine
