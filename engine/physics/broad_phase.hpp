// The broad phase: finds the pairs of boxes that overlap, in time linear in the boxes and
// pairs. Boxes go into the cells of a uniform grid (cell edge twice the median box size); the
// (cell, box) entries are bucketed by a hash of the cell with a counting sort and the boxes of
// each cell tested against each other. A pair is reported only from the lowest cell both share,
// so never twice. Boxes covering too many cells (the ground, a long zone) are kept aside and
// tested against every box.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

struct BroadBox {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  bool live = false;  // boxes that are not live take no part
  bool fixed = false;  // two fixed boxes are never paired: they cannot meet
};

struct IndexPair {
  std::uint32_t a;  // the smaller index
  std::uint32_t b;
};

class GridBroadPhase {
 public:
  // Replaces out with every pair of live boxes, not both fixed, that overlap on all three axes
  // (touching counts), in a fixed order for the same boxes.
  void FindPairs(std::span<const BroadBox> boxes, std::vector<IndexPair>& out);
  float cellSize() const { return cell_; }
  std::size_t largeCount() const { return large_.size(); }

 private:
  struct Entry {
    std::uint64_t cell;
    std::uint32_t index;
    std::uint32_t bucket;
  };
  float ChooseCellSize(std::span<const BroadBox> boxes);
  void Bucket();

  std::vector<Entry> entries_, bucketed_;
  std::vector<std::uint32_t> bucketStart_;
  std::vector<std::uint32_t> large_;
  std::vector<std::uint8_t> isLarge_;
  std::vector<float> sizes_;
  float cell_ = 1.0f;
};

}  // namespace engine
