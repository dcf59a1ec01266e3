// A map from 64-bit keys to 32-bit values: open addressing with linear probing, erased entries
// shifted back so that no tombstones pile up. The broad phase's cells and the world's pairs use
// it; it allocates only when it grows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class U64Map {
 public:
  // The value for key, or null.
  const std::uint32_t* Find(std::uint64_t key) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key, mask);; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  // The value for key, to change in place, or null.
  std::uint32_t* Find(std::uint64_t key) {
    return const_cast<std::uint32_t*>(static_cast<const U64Map&>(*this).Find(key));
  }
  // Adds key with value unless it is there; returns the stored value and whether it was added.
  std::pair<std::uint32_t, bool> Insert(std::uint64_t key, std::uint32_t value) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key, mask);
    for (; slots_[i].used; i = (i + 1) & mask)
      if (slots_[i].key == key) return {slots_[i].value, false};
    slots_[i] = Slot{key, value, true};
    ++count_;
    return {value, true};
  }
  void Erase(std::uint64_t key) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key, mask);
    for (;; i = (i + 1) & mask) {
      if (!slots_[i].used) return;
      if (slots_[i].key == key) break;
    }
    slots_[i].used = false;
    --count_;
    // Later entries of the probe run move back into the hole, so lookups never stop early.
    for (std::size_t j = (i + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
      const std::size_t home = Home(slots_[j].key, mask);
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      slots_[j].used = false;
      i = j;
    }
  }
  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }
  std::size_t size() const { return count_; }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const Slot& s : slots_)
      if (s.used) fn(s.key, s.value);
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t value = 0;
    bool used = false;
  };
  static std::size_t Home(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (!s.used) continue;
      std::size_t i = Home(s.key, mask);
      while (slots_[i].used) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace engine
