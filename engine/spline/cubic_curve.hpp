// A chain of cubic pieces with an arc-length table: the shared machinery of Spline and BezierPath.
// Distances along the chain are measured on the chords between the table's rows (about 0.2 apart),
// which run short of the arc by about (0.2 / r)^2 / 24 of the distance on a turn of radius r:
// under 2e-6 of it on game-sized tracks (2 mm in a kilometre), 1e-4 on turns of radius 4. Between
// rows a point is placed to float rounding. Positions and tangents come from the exact cubics.
// A built chain never changes: copies share its pieces and table, so copying one is cheap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

class CubicCurve {
 public:
  // One cubic piece: p(u) = ((a u + b) u + c) u + d, u in 0..1.
  struct Piece {
    Vec3 a{0.0f}, b{0.0f}, c{0.0f}, d{0.0f};
    Vec3 Position(float u) const { return ((a * u + b) * u + c) * u + d; }
    Vec3 Derivative(float u) const { return (3.0f * a * u + 2.0f * b) * u + c; }
    // The piece with these Bezier control points.
    static Piece Bezier(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3);
    // The piece from p1 to p2 with these end tangents (already scaled to the piece).
    static Piece Hermite(const Vec3& p1, const Vec3& m1, const Vec3& p2, const Vec3& m2);
  };
  // Where a distance falls: a piece and the parameter on it.
  struct Location {
    std::uint32_t piece = 0;
    float u = 0.0f;
  };

  void Build(std::vector<Piece> pieces);
  bool empty() const { return !data_ || data_->pieces.empty(); }
  std::size_t pieceCount() const { return data_ ? data_->pieces.size() : 0; }
  double length() const { return data_ ? data_->length : 0.0; }
  // Distance from the start to the beginning of piece i (i = pieceCount() gives the length).
  double PieceStart(std::size_t i) const;

  // Where a distance falls, clamped to the chain. A caller that samples nearby distances in turn
  // may keep a row hint between calls (start it at 0): the search then begins there.
  Location Locate(double distance, std::uint32_t* hint = nullptr) const;
  Vec3 Position(Location at) const { return data_->pieces[at.piece].Position(at.u); }
  // Unit tangent; a degenerate piece falls back to its chord, then to +z.
  Vec3 Tangent(Location at) const;
  // Distance of the point of the chain nearest to point (on the table's chords; of equally near
  // ones, the first along the chain). Pieces whose box of chords lies farther than the best found
  // so far are skipped, the nearest box first.
  double NearestDistance(const Vec3& point) const;

 private:
  struct Row {
    double distance;
    Vec3 position;
    std::uint32_t piece;
    float u;
    // The slopes of u against distance at this row and the next (1: the stretch's average),
    // or {-1, -1} where they do not describe it well enough.
    Vec2 slopes{-1.0f, -1.0f};
  };
  // The chords from the rows of one piece to the next row: their rows and the box around them.
  struct Span {
    std::uint32_t first = 0, end = 0;  // rows first..end-1 begin its chords
    Vec3 lo{0.0f}, hi{0.0f};
  };
  struct Data {
    std::vector<Piece> pieces;
    std::vector<Row> rows;
    std::vector<Span> spans;
    std::vector<double> pieceStart;
    double length = 0.0;
  };
  // The nearest point on the chord from row i to row i + 1: its squared distance and distance along.
  static void NearestOnChord(const std::vector<Row>& rows, std::size_t i, const Vec3& point, double& d2,
                             double& along);

  std::shared_ptr<const Data> data_;  // null until built
};

}  // namespace engine
