#include "engine/physics/broad_phase.hpp"

#include <algorithm>

namespace engine {

int SweepAndPrune::ChooseAxis(std::span<const BroadBox> boxes) const {
  Vec3 sum{0.0f}, sumSq{0.0f};
  float n = 0.0f;
  for (const BroadBox& b : boxes) {
    if (!b.live) continue;
    const Vec3 c = (b.min + b.max) * 0.5f;
    sum += c;
    sumSq += c * c;
    n += 1.0f;
  }
  if (n < 2.0f) return axis_ < 0 ? 0 : axis_;
  const Vec3 variance = sumSq / n - (sum / n) * (sum / n);
  int best = variance.y > variance.x ? 1 : 0;
  if (variance.z > variance[best]) best = 2;
  // Keep the current axis unless another is clearly better: a switch costs a full sort.
  if (axis_ >= 0 && variance[axis_] * 1.5f >= variance[best]) return axis_;
  return best;
}

void SweepAndPrune::Sort() {
  // Insertion sort is near linear on last step's order; give up on it when the order changed a lot.
  const std::size_t n = entries_.size();
  std::size_t budget = 8 * n + 64;
  for (std::size_t i = 1; i < n; ++i) {
    const Entry e = entries_[i];
    std::size_t j = i;
    while (j > 0 && entries_[j - 1].min > e.min) {
      entries_[j] = entries_[j - 1];
      --j;
      if (--budget == 0) {
        entries_[j] = e;
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.min < b.min; });
        return;
      }
    }
    entries_[j] = e;
  }
}

void SweepAndPrune::FindPairs(std::span<const BroadBox> boxes, std::vector<IndexPair>& out) {
  out.clear();
  const int axis = ChooseAxis(boxes);
  if (axis != axis_) {
    axis_ = axis;
    entries_.clear();
  }
  const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
  auto fill = [&](Entry& e, const BroadBox& b) {
    e.min = b.min[axis];
    e.max = b.max[axis];
    e.min1 = b.min[a1];
    e.max1 = b.max[a1];
    e.min2 = b.min[a2];
    e.max2 = b.max[a2];
  };

  // Refresh last call's entries in their order, drop the dead, then add the new.
  present_.assign(boxes.size(), 0);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::uint32_t index = entries_[i].index;
    if (index >= boxes.size() || !boxes[index].live || present_[index]) continue;
    present_[index] = 1;
    Entry e = entries_[i];
    fill(e, boxes[index]);
    entries_[kept++] = e;
  }
  entries_.resize(kept);
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i].live || present_[i]) continue;
    Entry e;
    e.index = i;
    fill(e, boxes[i]);
    entries_.push_back(e);
  }
  Sort();

  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    for (std::size_t j = i + 1; j < n && entries_[j].min <= e.max; ++j) {
      const Entry& f = entries_[j];
      if (f.min1 > e.max1 || f.max1 < e.min1 || f.min2 > e.max2 || f.max2 < e.min2) continue;
      out.push_back(e.index < f.index ? IndexPair{e.index, f.index} : IndexPair{f.index, e.index});
    }
  }
}

}  // namespace engine
