#include "engine/physics/broad_phase.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

constexpr std::int64_t kCellLimit = (std::int64_t{1} << 20) - 1;  // 21 bits per axis in a key
constexpr std::int64_t kMaxCellsPerBox = 64;

bool Overlaps(const BroadBox& a, const BroadBox& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

bool Finite(const BroadBox& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
         std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

struct CellCoord {
  std::int64_t x, y, z;
};

CellCoord CellOf(const Vec3& p, double inverse) {
  auto q = [inverse](float v) {
    return std::clamp(static_cast<std::int64_t>(std::floor(static_cast<double>(v) * inverse)), -kCellLimit,
                      kCellLimit);
  };
  return {q(p.x), q(p.y), q(p.z)};
}

std::uint64_t Key(std::int64_t x, std::int64_t y, std::int64_t z) {
  const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v + kCellLimit + 1); };
  return (u(x) << 42) | (u(y) << 21) | u(z);
}

std::uint32_t HashBits(std::uint64_t cell, int bits) {
  return static_cast<std::uint32_t>((cell * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

}  // namespace

void GridBroadPhase::Bucket() {
  const std::size_t n = entries_.size();
  const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(16, 2 * n));
  const int bits = std::countr_zero(buckets);
  bucketStart_.assign(buckets + 1, 0);
  for (Entry& e : entries_) {
    e.bucket = HashBits(e.cell, bits);
    ++bucketStart_[e.bucket + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  bucketed_.resize(n);
  for (const Entry& e : entries_)
    bucketed_[bucketStart_[e.bucket]++] = e;  // stable: by index within a bucket
}

float GridBroadPhase::ChooseCellSize(std::span<const BroadBox> boxes) {
  sizes_.clear();
  for (const BroadBox& b : boxes) {
    if (!b.live) continue;
    const Vec3 e = b.max - b.min;
    sizes_.push_back(std::max({e.x, e.y, e.z}));
  }
  if (sizes_.empty()) return cell_;
  auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
  std::nth_element(sizes_.begin(), middle, sizes_.end());
  return std::clamp(2.0f * *middle, 1e-3f, 1e5f);
}

void GridBroadPhase::FindPairs(std::span<const BroadBox> boxes, std::vector<IndexPair>& out) {
  out.clear();
  entries_.clear();
  large_.clear();
  isLarge_.assign(boxes.size(), 0);
  cell_ = ChooseCellSize(boxes);
  const double inverse = 1.0 / static_cast<double>(cell_);

  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    const BroadBox& b = boxes[i];
    if (!b.live || !Finite(b)) continue;
    const CellCoord lo = CellOf(b.min, inverse), hi = CellOf(b.max, inverse);
    const std::int64_t cells = (hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
    if (cells > kMaxCellsPerBox) {
      large_.push_back(i);
      isLarge_[i] = 1;
      continue;
    }
    for (std::int64_t x = lo.x; x <= hi.x; ++x)
      for (std::int64_t y = lo.y; y <= hi.y; ++y)
        for (std::int64_t z = lo.z; z <= hi.z; ++z) entries_.push_back({Key(x, y, z), i, 0});
  }
  Bucket();

  for (std::size_t start = 0; start < bucketed_.size();) {
    std::size_t end = start + 1;
    while (end < bucketed_.size() && bucketed_[end].bucket == bucketed_[start].bucket) ++end;
    for (std::size_t p = start; p < end; ++p) {
      const std::uint64_t cell = bucketed_[p].cell;
      const std::uint32_t i = bucketed_[p].index;
      const BroadBox& a = boxes[i];
      for (std::size_t q = p + 1; q < end; ++q) {
        if (bucketed_[q].cell != cell) continue;  // another cell with the same hash
        const std::uint32_t j = bucketed_[q].index;
        const BroadBox& b = boxes[j];
        if ((a.fixed && b.fixed) || !Overlaps(a, b)) continue;
        const CellCoord lowest = CellOf(glm::max(a.min, b.min), inverse);
        if (Key(lowest.x, lowest.y, lowest.z) == cell) out.push_back({i, j});  // i < j: stable by index
      }
    }
    start = end;
  }

  for (std::uint32_t big : large_)
    for (std::uint32_t k = 0; k < boxes.size(); ++k) {
      if (k == big || !boxes[k].live || (isLarge_[k] && k < big) || (boxes[k].fixed && boxes[big].fixed)) continue;
      if (Overlaps(boxes[big], boxes[k])) out.push_back(big < k ? IndexPair{big, k} : IndexPair{k, big});
    }
}

}  // namespace engine
