// The grid finds exactly the pairs an all-pairs test finds, step after step; two fixed boxes
// are never paired.
#include "engine/physics/broad_phase.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace engine;

namespace {

std::set<std::pair<std::uint32_t, std::uint32_t>> AllPairs(const std::vector<BroadBox>& boxes) {
  std::set<std::pair<std::uint32_t, std::uint32_t>> out;
  for (std::uint32_t i = 0; i < boxes.size(); ++i)
    for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
      const BroadBox &a = boxes[i], &b = boxes[j];
      if (!a.live || !b.live || (a.fixed && b.fixed)) continue;
      bool apart = false;
      for (int k = 0; k < 3; ++k) apart = apart || a.min[k] > b.max[k] || b.min[k] > a.max[k];
      if (!apart) out.insert({i, j});
    }
  return out;
}

TEST(GridBroadPhase, MatchesAllPairsWhileBoxesMoveGrowAppearAndVanish) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-20.0f, 20.0f), size(0.2f, 3.0f), step(-0.5f, 0.5f);
  std::vector<BroadBox> boxes(400);
  for (auto& b : boxes) {
    b.min = {pos(rng), pos(rng) * 0.2f, pos(rng)};
    b.max = b.min + Vec3(size(rng), size(rng), size(rng));
    b.live = true;
    b.fixed = (&b - boxes.data()) % 3 == 0;  // a third never meet each other, slabs among them
  }
  for (int i = 0; i < 5; ++i) boxes[i].max = boxes[i].min + Vec3(30, 2, 30);  // ground-like slabs
  GridBroadPhase grid;
  std::vector<IndexPair> found;
  for (int round = 0; round < 30; ++round) {
    grid.FindPairs(boxes, found);
    std::set<std::pair<std::uint32_t, std::uint32_t>> got;
    for (const IndexPair& p : found) {
      EXPECT_LT(p.a, p.b);
      EXPECT_TRUE(got.insert({p.a, p.b}).second) << "pair reported twice";
    }
    ASSERT_EQ(got, AllPairs(boxes)) << "round " << round;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Vec3 d{step(rng), step(rng), step(rng)};
      boxes[i].min += d;
      boxes[i].max += d;
      if ((i + static_cast<std::size_t>(round)) % 37 == 0) boxes[i].live = !boxes[i].live;
    }
    if (round == 15)  // everything grows: the cells grow with them
      for (auto& b : boxes) b.max = b.min + (b.max - b.min) * 3.0f;
    if (round % 10 == 9) boxes.resize(boxes.size() + 20, BroadBox{{0, 0, 0}, {1, 1, 1}, true});
  }
}

TEST(GridBroadPhase, TouchingBoxesPairAndDeadOnesDoNot) {
  std::vector<BroadBox> boxes = {
      {{0, 0, 0}, {1, 1, 1}, true}, {{1, 0, 0}, {2, 1, 1}, true}, {{0, 0, 0}, {5, 5, 5}, false}};
  GridBroadPhase grid;
  std::vector<IndexPair> found;
  grid.FindPairs(boxes, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].a, 0u);
  EXPECT_EQ(found[0].b, 1u);
}

TEST(GridBroadPhase, BoxesFarOutAndManyInOneCellArePairedOnce) {
  std::vector<BroadBox> boxes;
  for (int i = 0; i < 20; ++i)
    boxes.push_back({{1e9f, 0, 0}, {1e9f + 1, 1, 1}, true});  // past the grid's range
  for (int i = 0; i < 20; ++i) boxes.push_back({{0, 0, 0}, {1, 1, 1}, true});
  GridBroadPhase grid;
  std::vector<IndexPair> found;
  grid.FindPairs(boxes, found);
  std::set<std::pair<std::uint32_t, std::uint32_t>> got;
  for (const IndexPair& p : found) EXPECT_TRUE(got.insert({p.a, p.b}).second);
  EXPECT_EQ(got, AllPairs(boxes));
}

}  // namespace
