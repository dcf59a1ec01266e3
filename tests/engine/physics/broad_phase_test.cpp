// The broad phase, kept the way the world keeps it (add what it reports, drop pairs whose fat
// boxes part or that lose a proxy), holds exactly the pairs an all-pairs test of the fat boxes
// finds, step after step, and so every pair whose boxes overlap; two fixed boxes never pair.
#include "engine/physics/broad_phase.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/physics/u64_map.hpp"

using namespace engine;

namespace {

using PairSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// A pair list maintained only from what the broad phase reports, beside a brute-force answer to
// compare it with. Call Update after the round's Move and Remove calls, as it judges pairs by the
// current fat boxes.
struct Kept {
  BroadPhase broad;
  PairSet pairs;

  void Update() {
    broad.FindNewPairs([&](std::uint32_t a, std::uint32_t b) {
      ASSERT_NE(a, b);
      // The two ids may arrive in either order. Sorting them makes (5, 2) and (2, 5) one entry and
      // matches the i < j order of AllFatPairs.
      pairs.insert(std::minmax(a, b));
    });
    for (auto it = pairs.begin(); it != pairs.end();) {
      // Contains comes first so that FatOverlap is asked only about proxies that exist. The fixed
      // flag is not looked at, so a pair whose boxes both become fixed stays in the set.
      const bool keep = broad.Contains(it->first) && broad.Contains(it->second) &&
                        broad.FatOverlap(it->first, it->second);
      it = keep ? std::next(it) : pairs.erase(it);
    }
  }
  // Tests each pair of ids directly, with no cells involved, which makes it slow but independent
  // of the structure under test.
  PairSet AllFatPairs(const std::vector<bool>& fixed) const {
    PairSet out;
    for (std::uint32_t i = 0; i < fixed.size(); ++i)
      for (std::uint32_t j = i + 1; j < fixed.size(); ++j)
        if (broad.Contains(i) && broad.Contains(j) && !(fixed[i] && fixed[j]) && broad.FatOverlap(i, j))
          out.insert({i, j});
    return out;
  }
};

TEST(BroadPhase, KeepsExactlyTheFatPairsWhileBoxesMoveGrowAppearAndVanish) {
  // A constant seed gives the same sequence on each run, so a failing round can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-20.0f, 20.0f), size(0.2f, 3.0f), step(-0.3f, 0.3f);
  std::vector<BroadBox> boxes(150);
  std::vector<bool> fixed(boxes.size()), live(boxes.size(), true);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // Heights are squeezed to a fifth, -4 to 4, which crowds the boxes into a flat layer and makes
    // overlaps more common.
    boxes[i].min = {pos(rng), pos(rng) * 0.2f, pos(rng)};
    boxes[i].max = boxes[i].min + Vec3(size(rng), size(rng), size(rng));
    fixed[i] = i % 3 == 0;  // a third never meet each other, slabs among them
  }
  // Of the slabs 0 to 4, numbers 0 and 3 are fixed and the others move.
  for (int i = 0; i < 5; ++i) boxes[i].max = boxes[i].min + Vec3(30, 2, 30);  // ground-like slabs
  Kept kept;
  // Each round moves, updates and compares first, and only then changes the boxes. Every change is
  // therefore checked in the following round.
  for (int round = 0; round < 40; ++round) {
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
      if (live[i]) kept.broad.Move(i, boxes[i], fixed[i]);
    kept.Update();
    PairSet found;  // pairs that became both fixed stay kept; the world ignores them
    for (const auto& p : kept.pairs)
      if (!(fixed[p.first] && fixed[p.second])) found.insert(p);
    const PairSet all = kept.AllFatPairs(fixed);
    // These two loops name each differing pair before the ASSERT below ends the test.
    for (const auto& p : all) EXPECT_TRUE(found.contains(p)) << "missing " << p.first << ", " << p.second;
    for (const auto& p : found) EXPECT_TRUE(all.contains(p)) << "extra " << p.first << ", " << p.second;
    ASSERT_EQ(found, all) << "round " << round;
    // The same check with the boxes themselves instead of the fat ones: a real overlap must be
    // among the kept pairs.
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
      for (std::uint32_t j = i + 1; j < boxes.size(); ++j)
        if (live[i] && live[j] && !(fixed[i] && fixed[j]) && boxes[i].Overlaps(boxes[j])) {
          ASSERT_TRUE(kept.pairs.contains({i, j})) << "round " << round << ": " << i << ", " << j;
        }
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
      if (!fixed[i] || i % 7 == 0) {  // fixed ones mostly stay put
        const Vec3 d{step(rng), step(rng), step(rng)};
        boxes[i].min += d;
        boxes[i].max += d;
      }
      // Adding the round spreads the switching over the ids. Box 0 is removed in round 0 and
      // returns in round 37, when Move adds it again.
      if ((i + static_cast<std::uint32_t>(round)) % 37 == 0) {
        live[i] = !live[i];
        if (!live[i]) kept.broad.Remove(i);
      }
      if ((i + static_cast<std::uint32_t>(round)) % 53 == 0) fixed[i] = !fixed[i];  // a body comes or goes
    }
    // Sizes grow by 1.6, so a slab 30 wide becomes 48.
    if (round == 15)  // everything grows: some become too large for the cells
      for (auto& b : boxes) b.max = b.min + (b.max - b.min) * 1.6f;
    // 150 boxes become 320, then 660, then 1340. The live and fixed lists are indexed by the same
    // ids and must grow along with them.
    if (round % 10 == 9) {  // more proxies: the cells are chosen again
      const std::size_t n = boxes.size();
      boxes.resize(2 * n + 20);
      for (std::size_t i = n; i < boxes.size(); ++i) {
        boxes[i].min = {pos(rng), pos(rng) * 0.2f, pos(rng)};
        boxes[i].max = boxes[i].min + Vec3(size(rng), size(rng), size(rng));
      }
      fixed.resize(boxes.size(), false);
      live.resize(boxes.size(), true);
    }
  }
}

TEST(BroadPhase, TouchingBoxesPairAndFixedOnesDoNotPairWithEachOther) {
  Kept kept;
  kept.broad.Move(0, {{0, 0, 0}, {1, 1, 1}}, true);
  kept.broad.Move(1, {{1, 0, 0}, {2, 1, 1}}, true);
  kept.broad.Move(2, {{2, 0, 0}, {3, 1, 1}}, false);
  kept.Update();
  // Boxes 1 and 2 share only the plane x = 2, and that is enough. Boxes 0 and 1 also touch but are
  // both fixed, while 0 and 2 are a full unit apart.
  EXPECT_EQ(kept.pairs, (PairSet{{1, 2}}));
}

TEST(BroadPhase, BoxesFarOutOrNotFiniteAndManyInOneCellArePairedOnce) {
  BroadPhase broad;
  std::uint32_t n = 0;
  // Floats near 1e9 are 64 apart, so 1e9f + 1 rounds back to 1e9f and these boxes have no width in
  // x. They must pair all the same.
  for (int i = 0; i < 20; ++i) broad.Move(n++, {{1e9f, 0, 0}, {1e9f + 1, 1, 1}}, false);  // past the grid
  for (int i = 0; i < 20; ++i) broad.Move(n++, {{0, 0, 0}, {1, 1, 1}}, false);
  broad.Move(n++, {{0, NAN, 0}, {1, 1, 1}}, false);
  PairSet got;
  // The insertion fails on a pair already seen, which catches one reported twice in either order.
  broad.FindNewPairs([&](std::uint32_t a, std::uint32_t b) { EXPECT_TRUE(got.insert(std::minmax(a, b)).second); });
  // Each group of 20 equal boxes gives 190 pairs, 380 together; the box with the NaN adds none.
  EXPECT_EQ(got.size(), 2u * (20u * 19u / 2u));
}

TEST(BroadPhase, ABoxMovingInsideItsFatBoxCostsNothing) {
  BroadPhase broad;
  EXPECT_TRUE(broad.Move(0, {{0, 0, 0}, {1, 1, 1}}, false));
  broad.FindNewPairs([](std::uint32_t, std::uint32_t) {});
  // A shift of 0.01 stays inside the fat box, so Move answers false.
  EXPECT_FALSE(broad.Move(0, {{0.01f, 0, 0}, {1.01f, 1, 1}}, false));
  EXPECT_TRUE(broad.Move(0, {{5, 0, 0}, {6, 1, 1}}, false));
  // The box is unchanged here and only the fixed flag differs, which alone must make Move answer
  // true.
  EXPECT_TRUE(broad.Move(0, {{5, 0, 0}, {6, 1, 1}}, true)) << "a body went: it is fixed now";
}

TEST(U64Map, FindsWhatWasInsertedAndNothingElseAfterManyErasures) {
  U64Map map;
  std::set<std::uint64_t> kept;
  std::mt19937_64 rng(3);
  for (int round = 0; round < 20000; ++round) {
    // 20000 rounds over 3000 keys reach each key six or seven times on average, so erasing absent
    // keys and inserting present ones both occur.
    const std::uint64_t key = rng() % 3000;
    if (rng() % 3 == 0) {
      map.Erase(key);
      kept.erase(key);
    } else {
      // The value follows from the key, so a lookup that lands on another key's entry shows up.
      // The largest, 2999 * 7 = 20993, fits easily in 32 bits.
      map.Insert(key, static_cast<std::uint32_t>(key * 7));
      kept.insert(key);
    }
  }
  ASSERT_EQ(map.size(), kept.size());
  for (std::uint64_t key = 0; key < 3000; ++key) {
    const std::uint32_t* value = map.Find(key);
    ASSERT_EQ(value != nullptr, kept.contains(key)) << key;
    if (value) {
      EXPECT_EQ(*value, key * 7);
    }
  }
}

}  // namespace
