/*
 * Edits the layer matrix and the set of ignored pairs. Each ignored pair is held three times, once
 * in pairs_ for quick lookup and once in each partner's list, and the edits keep these in step so
 * that Forget can find a key's pairs without scanning the set.
 */
#include "engine/physics/collision_filter.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

void CollisionFilter::SetLayersIgnored(int a, int b, bool ignore) {
  assert(ValidLayer(a) && ValidLayer(b));
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  if (ignore) {
    // Both mirrored bits change, because LayersCollide reads just one of them, whichever order it
    // is asked in.
    layers_[ua] &= ~(1u << b);
    layers_[ub] &= ~(1u << a);
  } else {
    layers_[ua] |= 1u << b;
    layers_[ub] |= 1u << a;
  }
}

void CollisionFilter::SetPairIgnored(std::uint32_t a, std::uint32_t b, bool ignore) {
  assert(a != kNoKey && b != kNoKey && a != b);
  const std::uint64_t key = PairKey(a, b);
  if (ignore) {
    if (!pairs_.insert(key).second) return;
    partners_[a].push_back(b);
    partners_[b].push_back(a);
    return;
  }
  if (pairs_.erase(key) == 0) return;
  auto drop = [this](std::uint32_t from, std::uint32_t partner) {
    auto it = partners_.find(from);
    if (it == partners_.end()) return;
    std::erase(it->second, partner);
    if (it->second.empty()) partners_.erase(it);
  };
  drop(a, b);
  drop(b, a);
}

void CollisionFilter::Forget(std::uint32_t key) {
  auto it = partners_.find(key);
  if (it == partners_.end()) return;
  // Moved out first, since erasing the entry destroys its list while the loop still needs it.
  const std::vector<std::uint32_t> partners = std::move(it->second);
  partners_.erase(it);
  for (std::uint32_t other : partners) {
    pairs_.erase(PairKey(key, other));
    auto theirs = partners_.find(other);
    if (theirs == partners_.end()) continue;
    std::erase(theirs->second, key);
    if (theirs->second.empty()) partners_.erase(theirs);
  }
}

}  // namespace engine
