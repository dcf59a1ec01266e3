// Which collider pairs may touch: a matrix of layer pairs (every pair collides until told
// otherwise) and a set of single pairs kept apart. Colliders are named by keys handed out on
// first use and kept for the collider's life, so an ignored pair outlives disabling and
// re-enabling either collider; the owner forgets a key when its collider is destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class CollisionFilter {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kNoKey = 0;

  CollisionFilter() { layers_.fill(~0u); }

  // Layers outside 0..kLayerCount-1 collide with everything and cannot be set.
  static bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
  void SetLayersIgnored(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const {
    return !ValidLayer(a) || !ValidLayer(b) || ((layers_[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
  }

  // A key never handed out before (never kNoKey).
  std::uint32_t NewKey() { return nextKey_++; }
  void SetPairIgnored(std::uint32_t a, std::uint32_t b, bool ignore);
  bool PairIgnored(std::uint32_t a, std::uint32_t b) const {
    return a != kNoKey && b != kNoKey && !pairs_.empty() && pairs_.contains(PairKey(a, b));
  }
  // Drops every ignored pair the key is in.
  void Forget(std::uint32_t key);
  std::size_t IgnoredPairCount() const { return pairs_.size(); }

  // Both layers collide and the pair is not ignored.
  bool MayTouch(int layerA, std::uint32_t keyA, int layerB, std::uint32_t keyB) const {
    return LayersCollide(layerA, layerB) && !PairIgnored(keyA, keyB);
  }

 private:
  static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
  }

  std::array<std::uint32_t, kLayerCount> layers_;  // bit b of entry a: layers a and b collide
  std::unordered_set<std::uint64_t> pairs_;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> partners_;  // to forget a key's pairs
  std::uint32_t nextKey_ = 1;
};

}  // namespace engine
