// The toolkit's random draws, run with the engine's seeded generator.
#include "game/util/quen_tools_random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/util/quen_tools_geometry.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

namespace QT = TarnwickUtils::QuenTools;
using TarnwickUtils::RandomSelection;

// Runs the random helpers many times from a fixed seed, so the sampled counts repeat from run to
// run. Rules that must hold on each draw, such as ranges, opacity and kept elements, are checked
// exactly, while frequencies are checked within a band around the expected count. Reseeding in the
// set-up keeps one test's draws from depending on the tests before it.
class QuenToolsRandomTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override { engine::Random::Global().Seed(1234); }
  template <class Draw>
  int Count(int draws, Draw draw) {
    int hits = 0;
    for (int i = 0; i < draws; ++i) hits += draw() ? 1 : 0;
    return hits;
  }
};

TEST_F(QuenToolsRandomTest, ProbabilityIsOneInTheIntegerQuotient) {
  struct Case {
    int percent;
    int oneIn;  // 1: always
  };
  // The odds come from 100 / percent in integers: 30 gives one in 3, and 40 gives one in 2, the
  // same as 50. From 51 up the quotient is 1 or less and the draw is certain. Zero, which cannot
  // be a divisor, is expected to be certain as well.
  for (const Case& c : {Case{60, 1}, Case{100, 1}, Case{51, 1}, Case{250, 1}, Case{0, 1}, Case{50, 2},
                        Case{40, 2}, Case{30, 3}, Case{25, 4}, Case{10, 10}}) {
    const int draws = 6000;
    const int hits = Count(draws, [&] { return QT::Probability(c.percent); });
    if (c.oneIn == 1) {
      EXPECT_EQ(hits, draws) << c.percent;
    } else {
      const double expected = static_cast<double>(draws) / c.oneIn;
      // The band grows with the expected count: one in 10 expects 600 of 6000 and accepts 90
      // either way.
      EXPECT_NEAR(hits, expected, expected * 0.15) << c.percent;
    }
  }
}

TEST_F(QuenToolsRandomTest, RandomWithExclusiveValue) {
  // A refused draw returns 0, which a caller cannot tell from a drawn 0 when the range includes
  // it.
  EXPECT_EQ(QT::RandomWithExclusiveValue(3, 4, 0), 0) << "narrower than 2";
  EXPECT_EQ(QT::RandomWithExclusiveValue(5, 5, 1), 0);
  EXPECT_EQ(QT::RandomWithExclusiveValue(2, 9, 2), 0) << "min equals value";
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) seen.insert(QT::RandomWithExclusiveValue(5, 9, 7));
  // The maximum 9 is left out and 7 is the excluded value, so 5, 6 and 8 remain.
  EXPECT_EQ(seen, (std::set<int>{5, 6, 8}));
}

TEST_F(QuenToolsRandomTest, SelectionsIncludeBothEndsAndWeightsShortOfOneGiveMinusOne) {
  std::set<int> seen;
  const RandomSelection span(2, 4, 1.0f);
  for (int i = 0; i < 300; ++i) seen.insert(span.GetValue());
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));

  // Equal ends make each selection return one fixed number, which shows which selection was
  // picked. The weights add up to 0.5, so of 4000 draws about 800 give 10, 1200 give 20 and the
  // other 2000 fall through to -1.
  const std::vector<RandomSelection> partial{{10, 10, 0.2f}, {20, 20, 0.3f}};
  int none = 0, tens = 0, twenties = 0;
  for (int i = 0; i < 4000; ++i) {
    const int v = QT::GetRandomValue(partial);
    none += v == -1;
    tens += v == 10;
    twenties += v == 20;
  }
  // The three counts must account for all draws, so no other value came back.
  EXPECT_EQ(none + tens + twenties, 4000);
  EXPECT_NEAR(none, 2000, 200);
  EXPECT_NEAR(tens, 800, 120);
  EXPECT_NEAR(twenties, 1200, 150);
  EXPECT_EQ(QT::GetRandomValue({}), -1);
}

TEST_F(QuenToolsRandomTest, RandomColourIsOpaque) {
  for (int i = 0; i < 50; ++i) {
    const engine::Color c = QT::RandomColor();
    EXPECT_EQ(c.a, 1.0f);
    for (float channel : {c.r, c.g, c.b}) {
      EXPECT_GE(channel, 0.0f);
      EXPECT_LE(channel, 1.0f);
    }
  }
}

TEST_F(QuenToolsRandomTest, ShuffleKeepsTheElementsAndMovesThem) {
  std::vector<int> original(20);
  for (int i = 0; i < 20; ++i) original[static_cast<std::size_t>(i)] = i;
  bool moved = false;
  for (int round = 0; round < 5; ++round) {
    std::vector<int> list = original;
    QT::Shuffle(list);
    // One shuffle may happen to return the original order, so a change in a single round out of
    // five is enough. The comparison has to come before the sort, which would hide the movement.
    moved = moved || list != original;
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, original);
  }
  EXPECT_TRUE(moved);
  std::vector<int> single{7};
  QT::Shuffle(single);
  EXPECT_EQ(single, std::vector<int>{7});
}

TEST_F(QuenToolsRandomTest, RandomPointInCircleIsASquareAroundTheAxis) {
  struct Case {
    TarnwickUtils::Axis axis;
    int fixed;  // the coordinate left alone
  };
  const engine::Vec3 origin{10, 20, 30};
  // The value 5 names no axis and is treated like z.
  for (const Case& c : {Case{TarnwickUtils::Axis::x, 0}, Case{TarnwickUtils::Axis::y, 1},
                        Case{TarnwickUtils::Axis::z, 2}, Case{static_cast<TarnwickUtils::Axis>(5), 2}}) {
    for (int i = 0; i < 100; ++i) {
      const engine::Vec3 p = QT::RandomPointInCircle(origin, 2.0f, c.axis);
      for (int k = 0; k < 3; ++k) {
        if (k == c.fixed)
          EXPECT_EQ(p[k], origin[k]);
        else
          EXPECT_LE(std::abs(p[k] - origin[k]), 2.0f);
      }
    }
  }
}

}  // namespace
