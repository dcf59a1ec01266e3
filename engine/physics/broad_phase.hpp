// The broad phase: which proxies' boxes may overlap, kept from step to step so that only what
// moved costs anything.
//
// Each proxy has a fat box: its shape's box grown by a margin and stretched along its last
// motion (neither for fixed proxies, which do not move). While the shape's box stays inside it
// nothing happens; when it leaves, the fat box is set afresh, the proxy moves to the cells of a
// uniform hashed grid that the new box covers, and it is marked moved. FindNewPairs reports,
// for the moved proxies only, every proxy whose fat box overlaps theirs (two fixed proxies
// never: they cannot meet); the caller keeps the pairs and drops those whose fat boxes stop
// overlapping. Proxies covering too many cells (the ground, a long zone) are kept aside and
// tested against every moved proxy. The cell edge is chosen from the boxes (three times the
// median size, so that a box mostly covers one or two cells a side: putting a proxy in and
// taking it out costs more than scanning a fuller cell) when the grid is first filled and
// again whenever the number of proxies has doubled since.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/physics/u64_map.hpp"

namespace engine {

struct BroadBox {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  // Without a branch per comparison: most boxes tested do not overlap, and which of the six
  // comparisons fails first cannot be predicted.
  bool Overlaps(const BroadBox& o) const {
    const unsigned x = unsigned{min.x <= o.max.x} & unsigned{o.min.x <= max.x};
    const unsigned y = unsigned{min.y <= o.max.y} & unsigned{o.min.y <= max.y};
    const unsigned z = unsigned{min.z <= o.max.z} & unsigned{o.min.z <= max.z};
    return (x & y & z) != 0;
  }
  bool Contains(const BroadBox& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x && o.max.y <= max.y &&
           o.max.z <= max.z;
  }
};

class BroadPhase {
 public:
  // Puts the proxy (any index; the space grows to fit) where its shape's box is now. True when
  // its fat box was set afresh (it is new, left its fat box or became or stopped being fixed).
  // motion is how far it moved since the last step: the fat box reaches that far ahead a few
  // times over, so that a steady mover leaves it seldom.
  bool Move(std::uint32_t proxy, const BroadBox& box, bool fixed, const Vec3& motion = Vec3(0.0f));
  // Takes the proxy out; its pairs are the caller's to drop.
  void Remove(std::uint32_t proxy);
  bool Contains(std::uint32_t proxy) const { return proxy < proxies_.size() && proxies_[proxy].present; }
  const BroadBox& fatBox(std::uint32_t proxy) const { return proxies_[proxy].fat; }
  bool FatOverlap(std::uint32_t a, std::uint32_t b) const { return proxies_[a].fat.Overlaps(proxies_[b].fat); }

  // Calls pair(a, b) for each proxy a moved since the last call and each proxy b whose fat box
  // overlaps a's now but did not at the last call (not both fixed); a pair of two moved proxies
  // once. A caller that keeps the reported pairs while their fat boxes overlap so holds them all.
  template <class Fn>
  void FindNewPairs(Fn&& pair);

  float cellSize() const { return cell_; }
  std::size_t largeCount() const { return large_.size(); }
  std::size_t cellCount() const { return cellIndex_.size(); }

 private:
  struct Cell3 {
    std::int32_t x = 0, y = 0, z = 0;
  };
  struct Proxy {
    BroadBox fat;
    Cell3 lo, hi;  // the cells the fat box covers, when not large
    bool present = false, fixed = false, large = false, moved = false;
    // Where it was at the last FindNewPairs: pairs that overlapped then are known already.
    BroadBox before;
    bool wasPresent = false, wasFixed = false;
  };

  // A proxy in a cell, with what the search reads first copied in (it changes only when the
  // proxy is put in afresh), so that a cell is scanned without visiting its proxies.
  struct Entry {
    BroadBox fat;
    Cell3 lo;
    std::uint32_t proxy = 0;
    bool fixed = false;
  };

  Cell3 CellOf(const Vec3& p) const;
  static std::uint64_t Key(std::int32_t x, std::int32_t y, std::int32_t z);
  std::vector<Entry>* FindCell(std::uint64_t key);
  std::vector<Entry>& AddCell(std::uint64_t key);
  void DropCell(std::uint64_t key);
  void Insert(std::uint32_t proxy);
  void Erase(std::uint32_t proxy);
  void Rebuild();
  float Margin(const BroadBox& box, bool fixed) const;

  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> moved_;
  std::vector<std::uint32_t> large_;
  U64Map cellIndex_;  // cell key -> index into cells_
  std::vector<std::vector<Entry>> cells_;
  std::vector<std::uint32_t> freeCells_;
  std::size_t present_ = 0, presentAtChoice_ = 0;
  float cell_ = 0.0f;  // 0 until first filled
  double inverse_ = 1.0;
};

template <class Fn>
void BroadPhase::FindNewPairs(Fn&& pair) {
  if (moved_.empty()) return;
  if (cell_ == 0.0f || present_ > 2 * presentAtChoice_ + 16) Rebuild();
  for (std::uint32_t a : moved_) {
    const Proxy& pa = proxies_[a];
    if (!pa.present || !pa.moved) continue;
    auto consider = [&](std::uint32_t b) {
      const Proxy& pb = proxies_[b];
      if (b == a || (pa.fixed && pb.fixed) || !pa.fat.Overlaps(pb.fat)) return;
      if (pa.wasPresent) {  // reported before, unless they have only now come to overlap
        const BroadBox& other = pb.moved ? pb.before : pb.fat;
        const bool otherWas = pb.moved ? pb.wasPresent : true;
        const bool otherFixed = pb.moved ? pb.wasFixed : pb.fixed;
        if (otherWas && !(pa.wasFixed && otherFixed) && pa.before.Overlaps(other)) return;
      }
      pair(a, b);
    };
    if (pa.large) {  // against everything; of two moved large ones, the first
      for (std::uint32_t b = 0; b < proxies_.size(); ++b) {
        const Proxy& pb = proxies_[b];
        if (pb.present && !(pb.large && pb.moved && b < a)) consider(b);
      }
      continue;
    }
    for (std::uint32_t b : large_)
      if (!proxies_[b].moved) consider(b);  // moved large ones find a themselves
    for (std::int32_t x = pa.lo.x; x <= pa.hi.x; ++x)
      for (std::int32_t y = pa.lo.y; y <= pa.hi.y; ++y)
        for (std::int32_t z = pa.lo.z; z <= pa.hi.z; ++z) {
          const std::vector<Entry>* cell = FindCell(Key(x, y, z));
          if (!cell) continue;
          for (const Entry& e : *cell) {
            if (!pa.fat.Overlaps(e.fat)) continue;  // most entries: tested first
            // Only from the lowest cell both cover, so a pair sharing several cells comes once.
            if (std::max(pa.lo.x, e.lo.x) != x || std::max(pa.lo.y, e.lo.y) != y ||
                std::max(pa.lo.z, e.lo.z) != z)
              continue;
            if (pa.fixed && e.fixed) continue;
            if (proxies_[e.proxy].moved && e.proxy < a) continue;  // of two moved ones, the first
            consider(e.proxy);
          }
        }
  }
  for (std::uint32_t a : moved_)
    if (a < proxies_.size()) proxies_[a].moved = false;
  moved_.clear();
}

}  // namespace engine
