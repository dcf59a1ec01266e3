// Distances along a chain are read from its arc table: a point found for a distance must lie that
// far along the curve, measured by a fine numerical integration of the exact cubics, within what
// the table promises: its chords run short of the arc by a share of the distance that grows on
// tight turns, and between rows the point is placed to float rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/spline/cubic_curve.hpp"

using namespace engine;

namespace {

using Piece = CubicCurve::Piece;

// Arc length of a piece from u = 0 to `to`: Gauss-Legendre (5 points) on 400 slices, in doubles.
double ArcLength(const Piece& p, double to) {
  static const double kNode[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                  0.9061798459386640};
  static const double kWeight[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                    0.4786286704993665, 0.2369268850561891};
  constexpr int kSlices = 400;
  const double h = to / kSlices;
  double sum = 0.0;
  for (int i = 0; i < kSlices; ++i) {
    const double mid = (i + 0.5) * h;
    for (int k = 0; k < 5; ++k) {
      const double u = mid + 0.5 * h * kNode[k];
      double d2 = 0.0;
      for (int c = 0; c < 3; ++c) {
        const double v = (3.0 * p.a[c] * u + 2.0 * p.b[c]) * u + p.c[c];
        d2 += v * v;
      }
      sum += 0.5 * h * kWeight[k] * std::sqrt(d2);
    }
  }
  return sum;
}

// A chain through anchors with tangents of the given scale (Catmull-Rom-like, uniform).
std::vector<Piece> Through(const std::vector<Vec3>& anchors, float tangentScale = 0.5f) {
  std::vector<Piece> out;
  for (std::size_t i = 0; i + 1 < anchors.size(); ++i) {
    const Vec3 p0 = i > 0 ? anchors[i - 1] : 2.0f * anchors[i] - anchors[i + 1];
    const Vec3 p3 = i + 2 < anchors.size() ? anchors[i + 2] : 2.0f * anchors[i + 1] - anchors[i];
    out.push_back(Piece::Hermite(anchors[i], tangentScale * (anchors[i + 1] - p0), anchors[i + 1],
                                 tangentScale * (p3 - anchors[i])));
  }
  return out;
}

std::vector<Vec3> Winding(int points, float step, float sway, float turn, float climb) {
  std::vector<Vec3> out;
  for (int i = 0; i < points; ++i) {
    const float a = static_cast<float>(i) * turn;
    out.push_back({sway * std::sin(a), climb * std::sin(a * 0.5f), step * static_cast<float>(i)});
  }
  return out;
}

std::vector<Vec3> Helix(int points, float radius, float rise) {
  std::vector<Vec3> out;
  for (int i = 0; i < points; ++i) {
    const float a = static_cast<float>(i) * 0.6f;
    out.push_back({radius * std::cos(a), rise * static_cast<float>(i), radius * std::sin(a)});
  }
  return out;
}

struct ChainCase {
  const char* name;
  std::vector<Piece> pieces;
  double shortfall;  // the share of the distance the chords may run short of the arc by
};

// Float rounding of positions a kilometre out, and of the interpolation between rows.
constexpr double kRounding = 1e-4;

class ArcTable : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ArcTable, APointFoundForADistanceLiesThatFarAlongTheCurve) {
  const ChainCase& c = GetParam();
  CubicCurve curve;
  curve.Build(c.pieces);
  std::vector<double> starts{0.0};  // fine arc length at each piece's start
  for (const Piece& p : c.pieces) starts.push_back(starts.back() + ArcLength(p, 1.0));
  EXPECT_NEAR(curve.length(), starts.back(), c.shortfall * starts.back() + kRounding) << "whole length";
  std::uint32_t hint = 0;
  constexpr int kSamples = 1500;
  for (int i = 0; i <= kSamples; ++i) {
    // Uneven steps, so that samples fall anywhere between the table's rows.
    const double d = curve.length() * (i + 0.37 * std::sin(i * 1.7)) / kSamples;
    const double want = std::clamp(d, 0.0, curve.length());
    const CubicCurve::Location at = curve.Locate(want, &hint);
    ASSERT_LT(at.piece, c.pieces.size());
    const double got = starts[at.piece] + ArcLength(c.pieces[at.piece], at.u);
    ASSERT_NEAR(got, want, c.shortfall * want + kRounding)
        << "distance " << want << " (piece " << at.piece << ", u " << at.u << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ArcTable,
    ::testing::Values(
        // A game-sized track: 64 points 12 apart, swaying 30 to the sides and rising a little.
        // The game's own tracks run short by up to 1.5e-6 of their length.
        ChainCase{"long_winding_track", Through(Winding(64, 12.0f, 30.0f, 0.35f, 2.0f)), 2e-6},
        // Tight turns of radius 4, climbing.
        ChainCase{"helix", Through(Helix(24, 4.0f, 0.5f)), 1.2e-4},
        // One straight piece whose speed runs from 1 to 30 along it: chords are the arc.
        ChainCase{
            "straight_uneven_speed", {Piece::Hermite({0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {30, 0, 0})}, 0.0},
        // Short pieces (fewer rows than their length asks for) round a hairpin of radius ~0.4.
        ChainCase{"short_hairpin",
                  Through({{0, 0, 0}, {0.6f, 0, 0.4f}, {0.6f, 0, 1.0f}, {0, 0, 1.2f}, {-0.3f, 0, 0.6f}}),
                  1e-3},
        // A piece that nearly stops half-way (its speed dips close to zero) and turns sharply there.
        ChainCase{"near_stop", {Piece::Bezier({0, 0, 0}, {6, 0, 0}, {6, 0, 0.02f}, {0, 0, 0.05f})}, 4.5e-4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
