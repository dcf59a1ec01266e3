// Sort and sweep: finds the pairs of boxes that overlap. Boxes are sorted along the axis on
// which they spread the most and swept once; the order of the last call is kept, so that the
// next one, with boxes that moved a little, sorts in near linear time.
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
};

struct IndexPair {
  std::uint32_t a;  // the smaller index
  std::uint32_t b;
};

class SweepAndPrune {
 public:
  // Replaces out with every pair of live boxes that overlap on all three axes (touching counts).
  void FindPairs(std::span<const BroadBox> boxes, std::vector<IndexPair>& out);

 private:
  struct Entry {
    float min, max;              // on the sweep axis
    float min1, max1, min2, max2;  // on the other two
    std::uint32_t index;
  };
  int ChooseAxis(std::span<const BroadBox> boxes) const;
  void Sort();

  std::vector<Entry> entries_;
  std::vector<std::uint8_t> present_;
  int axis_ = -1;
};

}  // namespace engine
