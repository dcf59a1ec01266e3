#include "engine/spline/cubic_curve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Table rows per piece: about one every 0.2 units of rough length, within bounds.
constexpr float kRowSpacing = 0.2f;
constexpr int kMinRows = 8;
constexpr int kMaxRows = 512;
// How far a stretch's end slopes may stray from a steady speed (as a factor) and still be
// interpolated by a cubic.
constexpr float kSteadiest = 0.8f;

// Slopes of u (scaled to the stretch: 1 is a steady speed) against the distance from the row,
// at the row and at the next, for a stretch of `du` whose chord is `chord` (of length c), with
// the curve's derivatives at both ends. The distance from the row is the chord's length, so at
// the far end only the derivative's share along the chord counts. A stretch whose speed varies so much that
// a cubic would stray gets the mark {-1, -1}: Locate solves for u there instead.
Vec2 StretchSlopes(const Vec3& chord, float c, float du, const Vec3& speed, const Vec3& endSpeed) {
  const float start = Magnitude(speed) * du;
  const float end = glm::dot(chord, endSpeed) * du;
  if (!(c > 0.0f && start > 0.0f && end > 0.0f)) return {-1.0f, -1.0f};
  const Vec2 m{c / start, c * c / end};
  const bool steady =
      m.x >= kSteadiest && m.x <= 1.0f / kSteadiest && m.y >= kSteadiest && m.y <= 1.0f / kSteadiest;
  return steady ? m : Vec2{-1.0f, -1.0f};
}
}  // namespace

CubicCurve::Piece CubicCurve::Piece::Bezier(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  Piece s;
  s.a = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
  s.b = 3.0f * p0 - 6.0f * p1 + 3.0f * p2;
  s.c = 3.0f * (p1 - p0);
  s.d = p0;
  return s;
}

CubicCurve::Piece CubicCurve::Piece::Hermite(const Vec3& p1, const Vec3& m1, const Vec3& p2, const Vec3& m2) {
  Piece s;
  s.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
  s.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
  s.c = m1;
  s.d = p1;
  return s;
}

void CubicCurve::Build(std::vector<Piece> pieces) {
  auto data = std::make_shared<Data>();
  data->pieces = std::move(pieces);
  Data& d = *data;
  if (d.pieces.empty()) {
    data_ = std::move(data);
    return;
  }
  // Rows per piece: its rough length (the control polygon of the equivalent Bezier, which bounds
  // the arc from above) over the spacing; counted first so that the table is allocated once.
  std::vector<int> counts(d.pieces.size());
  std::size_t total = 1;
  for (std::size_t pi = 0; pi < d.pieces.size(); ++pi) {
    const Piece& s = d.pieces[pi];
    const Vec3 q1 = s.d + s.c / 3.0f;
    const Vec3 q2 = q1 + (s.b + s.c) / 3.0f;
    const float rough = Distance(s.d, q1) + Distance(q1, q2) + Distance(q2, s.Position(1.0f));
    counts[pi] = std::clamp(static_cast<int>(std::ceil(rough / kRowSpacing)), kMinRows, kMaxRows);
    total += static_cast<std::size_t>(counts[pi]);
  }
  // Filled in place: a row built whole on the stack and copied in stalls on its own stores.
  d.rows.resize(total);
  d.pieceStart.reserve(d.pieces.size() + 1);
  std::size_t at = 0;
  const auto put = [&](const Vec3& position, std::uint32_t piece, float u) {
    Row& row = d.rows[at++];
    row.distance = d.length;
    row.position = position;
    row.piece = piece;
    row.u = u;
    return &row;
  };
  for (std::uint32_t pi = 0; pi < d.pieces.size(); ++pi) {
    const Piece& s = d.pieces[pi];
    const int count = counts[pi];
    d.pieceStart.push_back(d.length);
    Row* from = put(s.d, pi, 0.0f);
    // Each row's stretch to the next carries the slopes of u against the distance from the row
    // at both ends, so that Locate can interpolate u without solving for it.
    Vec3 speed = s.Derivative(0.0f);
    for (int r = 1; r <= count; ++r) {
      const float u = static_cast<float>(r) / static_cast<float>(count);
      const Vec3 p = s.Position(u);
      const Vec3 chord = p - from->position;
      const float c = Magnitude(chord);
      const Vec3 endSpeed = s.Derivative(u);
      from->slopes = StretchSlopes(chord, c, u - from->u, speed, endSpeed);
      speed = endSpeed;
      d.length += c;
      if (r < count) from = put(p, pi, u);
    }
  }
  const auto last = static_cast<std::uint32_t>(d.pieces.size() - 1);
  put(d.pieces.back().Position(1.0f), last, 1.0f);
  d.pieceStart.push_back(d.length);
  d.spans.reserve(d.pieces.size());
  for (std::uint32_t i = 0; i + 1 < d.rows.size();) {
    Span span;
    span.first = i;
    span.lo = span.hi = d.rows[i].position;
    const std::uint32_t piece = d.rows[i].piece;
    for (; i + 1 < d.rows.size() && d.rows[i].piece == piece; ++i) {
      span.lo = glm::min(span.lo, d.rows[i + 1].position);
      span.hi = glm::max(span.hi, d.rows[i + 1].position);
    }
    span.end = i;
    d.spans.push_back(span);
  }
  data_ = std::move(data);
}

double CubicCurve::PieceStart(std::size_t i) const {
  if (!data_ || data_->pieceStart.empty()) return 0.0;
  return data_->pieceStart[std::min(i, data_->pieceStart.size() - 1)];
}

CubicCurve::Location CubicCurve::Locate(double distance, std::uint32_t* hint) const {
  if (!data_ || data_->rows.empty()) return {};
  const std::vector<Row>& rows = data_->rows;
  // The first row beyond the distance; the answer lies between it and the row before. From a
  // hint the search gallops out (1, 2, 4... rows) and then halves the stretch it found, so a
  // caller that moved a few rows pays a few steps; without one, a binary search of the table.
  const std::size_t n = rows.size();
  std::size_t first = 0, last = n;  // the row sought is in first..last (last: past the end)
  if (hint) {
    std::size_t k = std::min<std::size_t>(*hint, n - 1), step = 1;
    if (rows[k].distance > distance) {
      while (k >= step && rows[k - step].distance > distance) {
        k -= step;
        step *= 2;
      }
      first = k >= step ? k - step + 1 : 0;
      last = k;
    } else {
      while (k + step < n && rows[k + step].distance <= distance) {
        k += step;
        step *= 2;
      }
      first = k + 1;
      last = std::min(k + step, n);
    }
  }
  const auto it = std::upper_bound(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                   rows.begin() + static_cast<std::ptrdiff_t>(last), distance,
                                   [](double d, const Row& row) { return d < row.distance; });
  if (hint) *hint = static_cast<std::uint32_t>(it - rows.begin());
  if (it == rows.begin()) return {0, 0.0f};
  if (it == rows.end()) return {rows.back().piece, 1.0f};
  const Row& lo = *(it - 1);
  const Row& hi = *it;
  const float uHi = hi.piece == lo.piece ? hi.u : 1.0f;
  const double span = hi.distance - lo.distance;
  const float f = span > 0.0 ? static_cast<float>((distance - lo.distance) / span) : 0.0f;
  if (lo.slopes.x >= 0.0f) {
    // The cubic Hermite through the stretch's ends with the stored slopes.
    const float g = 1.0f - f;
    const float h = f * (f * (3.0f - 2.0f * f) + g * (g * lo.slopes.x - f * lo.slopes.y));
    return {lo.piece, std::clamp(lo.u + (uHi - lo.u) * h, lo.u, uHi)};
  }
  float u = lo.u + (uHi - lo.u) * f;
  // A stretch whose speed changes too much for that: Newton steps on the chord from the row
  // (between rows the chord and the arc agree to far below the tolerance).
  const Piece& piece = data_->pieces[lo.piece];
  const double want = distance - lo.distance;
  for (int i = 0; i < 2 && span > 0.0; ++i) {
    const double have = Distance(lo.position, piece.Position(u));
    const float speed = Magnitude(piece.Derivative(u));
    if (speed < 1e-6f) break;
    u = std::clamp(u + static_cast<float>((want - have) / speed), lo.u, uHi);
  }
  return {lo.piece, u};
}

Vec3 CubicCurve::Tangent(Location at) const {
  const Piece& s = data_->pieces[at.piece];
  Vec3 t = s.Derivative(at.u);
  float t2 = SqrMagnitude(t);
  if (t2 < 1e-12f) {
    t = s.Position(1.0f) - s.d;
    t2 = SqrMagnitude(t);
  }
  if (t2 < 1e-12f) return vec3::forward;
  return t * (1.0f / std::sqrt(t2));
}

void CubicCurve::NearestOnChord(const std::vector<Row>& rows, std::size_t i, const Vec3& point, double& d2,
                                double& along) {
  const Vec3 a = rows[i].position;
  const Vec3 ab = rows[i + 1].position - a;
  const float len2 = SqrMagnitude(ab);
  const float t = len2 > 0.0f ? Clamp01(glm::dot(point - a, ab) / len2) : 0.0f;
  d2 = SqrMagnitude(a + ab * t - point);
  along = rows[i].distance + (rows[i + 1].distance - rows[i].distance) * t;
}

double CubicCurve::NearestDistance(const Vec3& point) const {
  if (!data_ || data_->rows.size() < 2 || data_->spans.empty()) return 0.0;
  const std::vector<Row>& rows = data_->rows;
  const std::vector<Span>& spans = data_->spans;
  // The squared distance from point to a span's box: no chord of the span is nearer. Float
  // rounding in the chords' own distances is allowed for by a margin, so a span is skipped only
  // when it cannot hold a nearer chord.
  auto boxDistance2 = [&](const Span& s) {
    const Vec3 gap = glm::max(glm::max(s.lo - point, point - s.hi), Vec3(0.0f));
    return static_cast<double>(glm::dot(gap, gap));
  };
  double best = -1.0, bestAlong = 0.0;
  std::size_t bestRow = 0;
  auto scan = [&](const Span& s) {
    for (std::size_t i = s.first; i < s.end; ++i) {
      double d2, along;
      NearestOnChord(rows, i, point, d2, along);
      if (best < 0.0 || d2 < best || (d2 == best && i < bestRow)) {
        best = d2;
        bestAlong = along;
        bestRow = i;
      }
    }
  };
  std::size_t first = 0;
  double firstBox = boxDistance2(spans[0]);
  for (std::size_t k = 1; k < spans.size(); ++k)
    if (const double d = boxDistance2(spans[k]); d < firstBox) {
      firstBox = d;
      first = k;
    }
  scan(spans[first]);
  for (std::size_t k = 0; k < spans.size(); ++k)
    if (k != first && boxDistance2(spans[k]) <= best * (1.0 + 1e-4) + 1e-9) scan(spans[k]);
  return bestAlong;
}

}  // namespace engine
