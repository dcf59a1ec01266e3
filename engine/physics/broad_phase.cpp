/*
 * Maintains the hashed grid that FindNewPairs searches. Until the first Rebuild, cell_ is 0 and
 * Move only records boxes; Rebuild then chooses the cell size and inserts each present proxy. From
 * then on Move and Remove take a proxy out of the cells noted at its insertion, so lo, hi and
 * large must not change between Insert and Erase. Emptied cells are reused through freeCells_.
 */
#include "engine/physics/broad_phase.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

constexpr std::int32_t kCellLimit = (1 << 20) - 1;  // 21 bits per axis in a key
constexpr std::int64_t kMaxCellsPerBox = 64;
constexpr float kStepsAhead = 16.0f;  // a steady mover's fat box is set afresh about every 16 steps
constexpr float kMarginShare = 0.03f;  // of the box's largest edge
constexpr std::size_t kKeptCellRoom = 8;  // entries

bool Finite(const BroadBox& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
         std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

}  // namespace

// Clamping in double before the cast keeps far coordinates within the integer range; they share
// the outermost cells, where the box test still separates them.
BroadPhase::Cell3 BroadPhase::CellOf(const Vec3& p) const {
  auto q = [this](float v) {
    return static_cast<std::int32_t>(
        std::clamp(std::floor(static_cast<double>(v) * inverse_), -double{kCellLimit}, double{kCellLimit}));
  };
  return {q(p.x), q(p.y), q(p.z)};
}

// Shifting by 2^20 maps -1048575..1048575 to 1..2097151, which fits in 21 bits, so different cells
// never share a key.
std::uint64_t BroadPhase::Key(std::int32_t x, std::int32_t y, std::int32_t z) {
  const auto u = [](std::int32_t v) { return static_cast<std::uint64_t>(v + kCellLimit + 1); };
  return (u(x) << 42) | (u(y) << 21) | u(z);
}

std::vector<BroadPhase::Entry>* BroadPhase::FindCell(std::uint64_t key) {
  const std::uint32_t* cell = cellIndex_.Find(key);
  return cell ? &cells_[*cell] : nullptr;
}

// The reference lasts only until the next AddCell, which may reallocate cells_.
std::vector<BroadPhase::Entry>& BroadPhase::AddCell(std::uint64_t key) {
  if (const std::uint32_t* cell = cellIndex_.Find(key)) return cells_[*cell];
  std::uint32_t cell;
  if (!freeCells_.empty()) {
    cell = freeCells_.back();
    freeCells_.pop_back();
  } else {
    cell = static_cast<std::uint32_t>(cells_.size());
    cells_.emplace_back();
  }
  cellIndex_.Insert(key, cell);
  return cells_[cell];
}

void BroadPhase::DropCell(std::uint64_t key) {
  const std::uint32_t* cell = cellIndex_.Find(key);
  if (!cell) return;
  // A free cell keeps a little room for its next use; a crowded one's goes back, or each cell
  // would come to hold the room of the most crowded place it ever stood for.
  if (cells_[*cell].capacity() > kKeptCellRoom) std::vector<Entry>().swap(cells_[*cell]);
  // The index is read before Erase, since the pointer leads into the map's own entry.
  freeCells_.push_back(*cell);
  cellIndex_.Erase(key);
}

float BroadPhase::Margin(const BroadBox& box, bool fixed) const {
  if (fixed) return 0.0f;
  const Vec3 e = box.max - box.min;
  // A largest edge of 10 gives a margin of 0.3; an edge of 0.1 would give 0.003 and is raised to
  // 0.02.
  return std::clamp(kMarginShare * std::max({e.x, e.y, e.z}), 0.02f, 1.0f);
}

void BroadPhase::Insert(std::uint32_t proxy) {
  Proxy& p = proxies_[proxy];
  p.large = false;
  if (!Finite(p.fat)) {
    p.large = true;  // tested against every moved proxy, and overlapping none
  } else {
    p.lo = CellOf(p.fat.min);
    p.hi = CellOf(p.fat.max);
    // Counted in 64 bits, as the product can exceed 32. A box of 4 by 4 by 4 cells stays in the
    // grid; 5 by 4 by 4 is large.
    const std::int64_t cells = std::int64_t{p.hi.x - p.lo.x + 1} * (p.hi.y - p.lo.y + 1) * (p.hi.z - p.lo.z + 1);
    p.large = cells > kMaxCellsPerBox;
  }
  if (p.large) {
    large_.push_back(proxy);
    return;
  }
  for (std::int32_t x = p.lo.x; x <= p.hi.x; ++x)
    for (std::int32_t y = p.lo.y; y <= p.hi.y; ++y)
      for (std::int32_t z = p.lo.z; z <= p.hi.z; ++z) AddCell(Key(x, y, z)).push_back({p.fat, p.lo, proxy, p.fixed});
}

void BroadPhase::Erase(std::uint32_t proxy) {
  Proxy& p = proxies_[proxy];
  if (cell_ == 0.0f) return;  // nothing is in the grid before it is first filled
  if (p.large) {
    large_.erase(std::find(large_.begin(), large_.end(), proxy));
    return;
  }
  for (std::int32_t x = p.lo.x; x <= p.hi.x; ++x)
    for (std::int32_t y = p.lo.y; y <= p.hi.y; ++y)
      for (std::int32_t z = p.lo.z; z <= p.hi.z; ++z) {
        const std::uint64_t key = Key(x, y, z);
        std::vector<Entry>* cell = FindCell(key);
        if (!cell) continue;
        auto it = std::find_if(cell->begin(), cell->end(), [proxy](const Entry& e) { return e.proxy == proxy; });
        if (it == cell->end()) continue;
        *it = cell->back();
        // The last entry has filled the gap; the order within a cell does not matter.
        cell->pop_back();
        if (cell->empty()) DropCell(key);
      }
}

bool BroadPhase::Move(std::uint32_t proxy, const BroadBox& box, bool fixed, const Vec3& motion) {
  if (proxy >= proxies_.size()) proxies_.resize(proxy + 1);
  Proxy& p = proxies_[proxy];
  if (p.present && p.fixed == fixed && p.fat.Contains(box)) return false;
  // Only the first move since the last FindNewPairs saves the old box, so several moves in between
  // still compare with what was last reported.
  if (!p.moved) {
    p.before = p.fat;
    p.wasPresent = p.present;
    p.wasFixed = p.fixed;
  }
  if (p.present)
    Erase(proxy);
  else
    ++present_;
  const float m = Margin(box, fixed);
  p.fat = BroadBox{box.min - Vec3(m), box.max + Vec3(m)};
  if (!fixed) {
    const Vec3 ahead = motion * kStepsAhead;
    // Stretches only the side the proxy is heading for: a motion of 0.1 along x adds 1.6 to max.x
    // and leaves min.x alone.
    p.fat.min = glm::min(p.fat.min, p.fat.min + ahead);
    p.fat.max = glm::max(p.fat.max, p.fat.max + ahead);
  }
  p.fixed = fixed;
  p.present = true;
  if (cell_ != 0.0f) Insert(proxy);
  if (!p.moved) {
    p.moved = true;
    moved_.push_back(proxy);
  }
  return true;
}

void BroadPhase::Remove(std::uint32_t proxy) {
  if (!Contains(proxy)) return;
  Erase(proxy);
  Proxy& p = proxies_[proxy];
  p.present = false;
  p.moved = false;  // its entry in moved_ is skipped
  p.wasPresent = false;
  --present_;
}

// Appends to moved_, so FindNewPairs must call it before it starts walking that list.
void BroadPhase::Rebuild() {
  std::vector<float> sizes;
  for (const Proxy& p : proxies_) {
    if (!p.present || !Finite(p.fat)) continue;
    const Vec3 e = p.fat.max - p.fat.min;
    sizes.push_back(std::max({e.x, e.y, e.z}));
  }
  if (cell_ != 0.0f) {  // empty the grid
    cellIndex_.ForEach([this](std::uint64_t, std::uint32_t cell) {
      cells_[cell].clear();
      freeCells_.push_back(cell);
    });
    cellIndex_.Clear();
    large_.clear();
  }
  float cell = 1.0f;
  if (!sizes.empty()) {
    auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    // A median edge of 2 gives cells of 6; the limits keep tiny or huge boxes from giving an
    // unusable size.
    cell = std::clamp(3.0f * *middle, 1e-3f, 1e5f);
  }
  cell_ = cell;
  inverse_ = 1.0 / static_cast<double>(cell_);
  presentAtChoice_ = present_;
  for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
    Proxy& p = proxies_[i];
    if (!p.present) continue;
    Insert(i);
    // An unmoved proxy gets before equal to its fat box, so the search skips the pairs it already
    // overlapped.
    if (!p.moved) {
      p.before = p.fat;
      p.wasPresent = true;
      p.wasFixed = p.fixed;
      p.moved = true;
      moved_.push_back(i);
    }
  }
}

}  // namespace engine
