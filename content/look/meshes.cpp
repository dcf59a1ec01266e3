/*
 * Builds the low-poly shapes of the look as MeshBuilder recipes and puts the results in the
 * MeshLibrary under the ids of mesh_ids.hpp. Each recipe is a function that adds boxes, cylinders
 * and the like to a builder of its own and returns the built MeshData. The builder keeps its
 * colour and transform until they are set again, so the order of calls inside a recipe matters.
 * RegisterLookMeshes runs the recipes in one go, once per library. Vehicles face +z and stand on y
 * = 0.
 */
#include "content/look/meshes.hpp"

#include <cmath>

#include "content/look/mesh_ids.hpp"
#include "content/tuning/look_tuning.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/render/mesh_library.hpp"

namespace content::look {

using namespace engine;
namespace lt = look_tuning;

namespace {

// Puts a builder back to plain mesh space after a turned part; without the reset, the parts added
// next would be turned and shifted as well.
const Mat4 kIdentity{1.0f};

// A wheel standing on the ground at (x, z), its axle along x.
void AddWheel(MeshBuilder& b, float x, float z, float radius) {
  // The cylinder stands along y, so a quarter turn about z lays its axle along x. Lifting it by
  // its own radius makes the tyre touch y = 0 whatever its size.
  b.SetTransform(TRS({x, radius, z}, Euler(0.0f, 0.0f, 90.0f), vec3::one));
  b.SetColor(lt::kTyre).AddCylinder(vec3::zero, radius, 0.32f, 10);
  b.SetColor(lt::kHubcap).AddCylinder(vec3::zero, radius * 0.5f, 0.36f, 8);
  b.SetTransform(kIdentity);
}

// A box-shaped car body with a side stripe, windows down both sides and four wheels.
void AddCarBody(MeshBuilder& b, const Vec3& size, const Color& paint, bool windows) {
  const float floor = lt::kGroundClearance;
  const float w = size.x, h = size.y, l = size.z;
  b.SetColor(paint).AddBox({0.0f, floor + h * 0.5f, 0.0f}, {w, h, l});
  // The stripe is one box slightly larger than the body, 0.02 proud at each side and 0.01 at each
  // end. Flush faces would flicker against the paint.
  b.SetColor(lt::kBusStripe).AddBox({0.0f, floor + h * 0.3f, 0.0f}, {w + 0.04f, 0.22f, l + 0.02f});
  // The roof is what the chase camera sees most: a coloured panel with two light stripes.
  b.SetColor(lt::kRoof).AddBox({0.0f, floor + h + 0.06f, 0.0f}, {w - 0.2f, 0.12f, l - 0.3f});
  b.SetColor(lt::kRoofStripe);
  for (float x : {-0.45f, 0.45f}) b.AddBox({x * w * 0.5f, floor + h + 0.13f, 0.0f}, {0.18f, 0.04f, l - 0.6f});
  if (windows) {
    // At least one pane is kept, so the division below never meets a zero. A body 6 long gives 5
    // panes of (6 - 0.6) / 5 = 1.08, with 0.3 left free at both ends. The length has to be more
    // than 0.6.
    const int panes = std::max(1, static_cast<int>(l / 1.1f));
    const float pane = (l - 0.6f) / static_cast<float>(panes);
    b.SetColor(lt::kWindow);
    for (int i = 0; i < panes; ++i) {
      const float z = -l * 0.5f + 0.3f + pane * (static_cast<float>(i) + 0.5f);
      // Each box runs through the whole body and sticks out 0.03 per side, so it makes the left
      // and the right window at once.
      b.AddBox({0.0f, floor + h * 0.68f, z}, {w + 0.06f, h * 0.32f, pane * 0.82f});
    }
  }
  // Axles sit 1 unit in from the ends, or a quarter of the length on bodies shorter than 4. Length
  // 6 puts them at z = 2 and -2, length 3 at 0.75 and -0.75.
  const float wz = l * 0.5f - std::min(1.0f, l * 0.25f);
  for (float side : {-1.0f, 1.0f})
    for (float end : {-1.0f, 1.0f}) AddWheel(b, side * (w * 0.5f - 0.12f), end * wz, lt::kWheelRadius);
}

MeshData Bus() {
  MeshBuilder b;
  const Vec3 s = lt::kBusBody;
  AddCarBody(b, s, lt::kBusPaint, true);
  const float front = s.z * 0.5f, floor = lt::kGroundClearance;
  b.SetColor(lt::kWindow).AddBox({0.0f, floor + s.y * 0.68f, front}, {s.x - 0.3f, s.y * 0.36f, 0.06f});
  b.SetColor(lt::kBumper).AddBox({0.0f, floor + 0.15f, front + 0.05f}, {s.x + 0.05f, 0.3f, 0.15f});
  b.SetColor(lt::kBumper).AddBox({0.0f, floor + 0.15f, -front - 0.05f}, {s.x + 0.05f, 0.3f, 0.15f});
  b.SetColor(lt::kLamp);
  for (float side : {-1.0f, 1.0f})
    b.AddBox({side * (s.x * 0.5f - 0.3f), floor + 0.5f, front + 0.02f}, {0.35f, 0.22f, 0.06f});
  // A roof sign, so the bus reads as a bus from the chase camera.
  b.SetColor(lt::kBusStripe).AddBox({0.0f, floor + s.y + 0.3f, front - 0.6f}, {1.2f, 0.36f, 0.2f});
  return b.Build();
}

MeshData BusCar() {
  MeshBuilder b;
  AddCarBody(b, lt::kBusCarBody, lt::kBusCarPaint, true);
  // The coupling to the car in front.
  b.SetColor(lt::kBumper).AddBox({0.0f, 0.5f, lt::kBusCarBody.z * 0.5f + 0.3f}, {0.3f, 0.2f, 0.6f});
  return b.Build();
}

MeshData BusRear() {
  MeshBuilder b;
  const Vec3 s = lt::kRearBody;
  AddCarBody(b, s, lt::kBusPaint, true);
  b.SetColor(Color{1.0f, 0.2f, 0.2f, 1.0f});
  for (float side : {-1.0f, 1.0f})
    b.AddBox({side * (s.x * 0.5f - 0.3f), lt::kGroundClearance + 0.5f, -s.z * 0.5f - 0.02f},
             {0.35f, 0.25f, 0.06f});
  // The coupling starts at the front face and reaches 0.6 ahead, as on the middle car, so it
  // bridges a gap of up to 0.6 between two bodies.
  b.SetColor(lt::kBumper).AddBox({0.0f, 0.5f, s.z * 0.5f + 0.3f}, {0.3f, 0.2f, 0.6f});
  return b.Build();
}

MeshData Coaster() {
  MeshBuilder b;
  const Vec3 s = lt::kCoasterBody;
  const float floor = lt::kGroundClearance;
  // An open tub: painted sides, a dark floor inside, a white rim round the top.
  const float wall = 0.18f, top = floor + s.y;
  b.SetColor(lt::kCoasterPaint).AddBox({0.0f, floor + 0.15f, 0.0f}, {s.x, 0.3f, s.z});
  // Walls are moved in by half their thickness, so their outer faces stay flush with the body
  // size.
  for (float x : {-1.0f, 1.0f})
    b.AddBox({x * (s.x - wall) * 0.5f, floor + s.y * 0.5f, 0.0f}, {wall, s.y, s.z});
  for (float z : {-1.0f, 1.0f})
    b.AddBox({0.0f, floor + s.y * 0.5f, z * (s.z - wall) * 0.5f}, {s.x, s.y, wall});
  b.SetColor(lt::kCoasterSeat)
      .AddBox({0.0f, floor + 0.32f, 0.0f}, {s.x - 2.0f * wall, 0.04f, s.z - 2.0f * wall});
  b.SetColor(lt::kCoasterTrim);
  for (float x : {-1.0f, 1.0f})
    b.AddBox({x * (s.x - wall) * 0.5f, top + 0.05f, 0.0f}, {wall + 0.08f, 0.1f, s.z + 0.08f});
  for (float z : {-1.0f, 1.0f})
    b.AddBox({0.0f, top + 0.05f, z * (s.z - wall) * 0.5f}, {s.x + 0.08f, 0.1f, wall + 0.08f});
  // The nose, rounded off with a wedge of trim.
  b.SetColor(lt::kCoasterTrim)
      .AddBox({0.0f, floor + s.y * 0.45f, s.z * 0.5f + 0.1f}, {s.x - 0.3f, s.y * 0.6f, 0.2f});
  b.SetColor(lt::kCoasterSeat);
  for (float side : {-0.5f, 0.5f}) b.AddBox({side, floor + s.y - 0.2f, -0.55f}, {0.75f, 0.5f, 0.16f});
  for (float side : {-1.0f, 1.0f})
    for (float end : {-1.0f, 1.0f}) AddWheel(b, side * (s.x * 0.5f - 0.1f), end * (s.z * 0.5f - 0.6f), 0.32f);
  b.SetColor(lt::kBumper).AddBox({0.0f, 0.45f, s.z * 0.5f + 0.45f}, {0.25f, 0.18f, 0.7f});
  return b.Build();
}

MeshData Outline() {
  MeshBuilder b;
  // The size comes from the station's own tuning, so the frame follows when that changes. Bars are
  // centred on the edge, which leaves half their thickness outside the station.
  const float w = tuning::kStationWidth, l = tuning::kStationLength, t = lt::kOutlineThickness;
  const float y = 0.04f, h = 0.08f;
  b.AddBox({0.0f, y, l * 0.5f}, {w, h, t});
  b.AddBox({0.0f, y, -l * 0.5f}, {w, h, t});
  b.AddBox({w * 0.5f, y, 0.0f}, {t, h, l});
  b.AddBox({-w * 0.5f, y, 0.0f}, {t, h, l});
  return b.Build();
}

MeshData Chevron() {
  MeshBuilder b;
  // Two slanted bars meeting at the tip (+z), laid flat.
  const float y = 0.06f, half = 1.2f, depth = 0.9f, bar = 0.45f;
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 tip{0.0f, y, depth * 0.5f}, tipBack{0.0f, y, depth * 0.5f - bar};
    const Vec3 end{side * half, y, -depth * 0.5f}, endBack{side * half, y, -depth * 0.5f - bar};
    b.AddFlatQuad(tip, end, endBack, tipBack);
  }
  return b.Build();
}

MeshData ArrowDown() {
  MeshBuilder b;
  // Half a turn about x makes the cone point down. The shaft, added after the reset, stands from y
  // = 0 to 1.8.
  b.SetTransform(TRS({0.0f, 0.0f, 0.0f}, Euler(180.0f, 0.0f, 0.0f), vec3::one));
  b.AddCone(vec3::zero, 0.9f, 1.2f, 12);
  b.SetTransform(kIdentity);
  b.AddCylinder({0.0f, 0.9f, 0.0f}, 0.38f, 1.8f, 10);
  return b.Build();
}

enum class SignIcon { Left, Right, Ahead, Hump };

// A post with a big board facing -z: a white panel with the icon up top, and below it a field of
// the rule's colour that the zone's words stand on (lt::kBoardWordAt, kBoardLimitAt).
MeshData ZoneSign(SignIcon icon, const Color& field) {
  MeshBuilder b;
  const float top = lt::kBoardPost, w = lt::kBoardSize.x, h = lt::kBoardSize.y;
  // The board stands on top of its post, and its layers step toward the viewer at -z: the edge's
  // face is at -0.01, the field's at -0.07, the white panel's at -0.08 and the icon quads at
  // -0.09. Keep that order when changing a depth, or one layer hides the next.
  const float mid = top + h * 0.5f;
  b.SetColor(lt::kSignPole).AddCylinder({0.0f, top * 0.5f, 0.0f}, 0.12f, top, 6);
  b.SetColor(lt::kBoardEdge).AddBox({0.0f, mid, 0.04f}, {w + 0.24f, h + 0.24f, 0.1f});
  b.SetColor(field).AddBox({0.0f, mid, -0.02f}, {w, h, 0.1f});
  // The icon's white panel across the top third.
  const float panel = h * 0.32f, c = top + h - panel * 0.5f - 0.12f, z = -0.09f;
  b.SetColor(Color::White()).AddBox({0.0f, c, -0.06f}, {w - 0.3f, panel, 0.04f});
  b.SetColor(lt::kBoardEdge);
  const float k = panel * 0.8f;  // icon scale
  switch (icon) {
    case SignIcon::Left:
    case SignIcon::Right: {
      // Seen from -z, -x is on the left; the right arrow is the left one mirrored, wound back.
      const float m = icon == SignIcon::Left ? -1.0f : 1.0f;
      const Vec3 tip{m * 0.6f * k, c, z}, upper{0.0f, c + 0.55f * k, z}, notch{m * 0.1f * k, c, z},
          lower{0.0f, c - 0.55f * k, z};
      if (icon == SignIcon::Left)
        b.AddFlatQuad(tip, upper, notch, lower);
      else
        b.AddFlatQuad(lower, notch, upper, tip);
      b.AddBox({-m * 0.25f * k, c, z}, {0.7f * k, 0.3f * k, 0.02f});
      break;
    }
    case SignIcon::Ahead:
      b.AddFlatQuad({-0.55f * k, c, z}, {0.0f, c + 0.6f * k, z}, {0.55f * k, c, z}, {0.0f, c + 0.1f * k, z});
      b.AddBox({0.0f, c - 0.3f * k, z}, {0.3f * k, 0.6f * k, 0.02f});
      break;
    case SignIcon::Hump:
      // Seven touching bars on one base line trace a hill: the sine gives heights of 0.12 k at
      // both ends and 0.62 k in the middle (i = 3).
      for (int i = 0; i < 7; ++i) {
        const float x = (-0.6f + 0.2f * static_cast<float>(i)) * k;
        const float hh = (0.12f + 0.5f * std::sin(kPi * static_cast<float>(i) / 6.0f)) * k;
        b.AddBox({x, c - 0.45f * k + hh * 0.5f, z}, {0.2f * k, hh, 0.02f});
      }
      break;
  }
  return b.Build();
}

MeshData Sign(const Color& board, bool busIcon) {
  MeshBuilder b;
  const float top = 3.2f;
  b.SetColor(lt::kSignPole).AddCylinder({0.0f, top * 0.5f, 0.0f}, 0.1f, top, 8);
  b.SetColor(board).AddBox({0.0f, top + 0.8f, 0.0f}, {2.0f, 1.6f, 0.16f});
  b.SetColor(lt::kSignIcon).AddBox({0.0f, top + 0.8f, 0.0f}, {1.8f, 1.4f, 0.12f});
  b.SetColor(board).AddBox({0.0f, top + 0.8f, 0.0f}, {1.6f, 1.2f, 0.2f});
  b.SetColor(lt::kSignIcon);
  // The icon parts run right through the board, so the sign reads from both sides. Each layer has
  // to be thicker than the one it lies on: board 0.2, bus 0.24, the strip across it 0.26.
  if (busIcon) {
    b.AddBox({0.0f, top + 0.9f, 0.0f}, {1.1f, 0.55f, 0.24f});
    b.SetColor(board).AddBox({0.0f, top + 1.0f, 0.0f}, {0.9f, 0.2f, 0.26f});
    b.SetColor(lt::kSignIcon);
    for (float x : {-0.32f, 0.32f}) b.AddBox({x, top + 0.52f, 0.0f}, {0.2f, 0.2f, 0.24f});
  } else {
    // A figure with a coin: passengers get off and pay here.
    b.AddSphere({-0.3f, top + 1.15f, 0.0f}, 0.17f, 8, 6);
    b.AddBox({-0.3f, top + 0.65f, 0.0f}, {0.36f, 0.6f, 0.24f});
    b.SetColor(lt::kCoinGold);
    b.SetTransform(TRS({0.35f, top + 0.8f, 0.0f}, Euler(90.0f, 0.0f, 0.0f), vec3::one));
    b.AddCylinder(vec3::zero, 0.3f, 0.28f, 12);
    b.SetTransform(kIdentity);
  }
  return b.Build();
}

MeshData Bench() {
  MeshBuilder b;
  b.SetColor(lt::kBench).AddBox({0.0f, 0.5f, 0.0f}, {2.4f, 0.12f, 0.6f});
  b.AddBox({0.0f, 0.85f, 0.28f}, {2.4f, 0.5f, 0.1f});
  b.SetColor(lt::kBumper);
  for (float x : {-1.0f, 1.0f}) b.AddBox({x, 0.25f, 0.0f}, {0.1f, 0.5f, 0.5f});
  return b.Build();
}

MeshData Coin() {
  MeshBuilder b;
  b.SetTransform(TRS(vec3::zero, Euler(90.0f, 0.0f, 0.0f), vec3::one));
  b.SetColor(lt::kCoinGold).AddCylinder(vec3::zero, 0.4f, 0.1f, 14);
  b.SetColor(lt::kCoinEdge).AddCylinder(vec3::zero, 0.26f, 0.12f, 12);
  b.SetTransform(kIdentity);
  return b.Build();
}

MeshData FinishArch() {
  MeshBuilder b;
  const float half = 5.0f, top = 5.0f;
  b.SetColor(lt::kFinishA);
  for (float x : {-half, half}) b.AddBox({x, top * 0.5f, 0.0f}, {0.4f, top, 0.4f});
  // A chequered banner across the top.
  constexpr int kCols = 10, kRows = 2;
  // With half = 5 and 10 columns a cell is 1 unit. The two rows are centred at y = 4.7 and 3.7, so
  // the banner's lower edge leaves 3.2 of headroom.
  const float cell = 2.0f * half / kCols;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      b.SetColor((r + c) % 2 ? lt::kFinishA : lt::kFinishB);
      b.AddBox(
          {-half + cell * (static_cast<float>(c) + 0.5f), top - 0.3f - cell * static_cast<float>(r), 0.0f},
          {cell, cell, 0.2f});
    }
  return b.Build();
}

MeshData PayGate() {
  MeshBuilder b;
  const float half = 4.6f, top = 4.4f;
  b.SetColor(lt::kGate);
  for (float x : {-half, half}) b.AddBox({x, top * 0.5f, 0.0f}, {0.45f, top, 0.45f});
  b.AddBox({0.0f, top, 0.0f}, {2.0f * half + 0.45f, 0.45f, 0.45f});
  b.SetColor(lt::kBoardEdge);
  // Bands start at x = -3.8 and step by 1.6 to 4.2, six in all; the next, 5.8, is past the post.
  // They are 0.02 thicker than the beam so that they show.
  for (float x = -half + 0.8f; x < half; x += 1.6f) b.AddBox({x, top, 0.0f}, {0.6f, 0.47f, 0.47f});
  return b.Build();
}

MeshData Portal() {
  MeshBuilder b;
  const float half = 5.0f, top = 6.0f;
  b.SetColor(lt::kPortal);
  for (float x : {-half, half}) b.AddBox({x, top * 0.5f, 0.0f}, {0.8f, top, 0.8f});
  constexpr int kSteps = 10;
  // The closed range gives 11 blocks, so the first and last land on the pillars at x = 5 and -5.
  // The arch is a flattened half ellipse, only 2.2 high, with block 5 on top at y = 8.2.
  for (int i = 0; i <= kSteps; ++i) {
    const float a = kPi * static_cast<float>(i) / kSteps;
    b.AddBox({std::cos(a) * half, top + std::sin(a) * 2.2f, 0.0f}, {0.9f, 0.9f, 0.8f});
  }
  b.SetColor(lt::kCoinGold);
  b.AddSphere({0.0f, top + 2.9f, 0.0f}, 0.6f, 10, 6);
  return b.Build();
}

MeshData Hurdle() {
  // A unit bar along x in red and white bands, on two short posts; scaled to the hurdle's size.
  MeshBuilder b;
  constexpr int kBands = 6;
  for (int i = 0; i < kBands; ++i) {
    b.SetColor(i % 2 ? lt::kHurdleB : lt::kHurdleA);
    // Band centres go from -0.417 to 0.417, so the bar fills exactly -0.5 to 0.5 on each axis.
    // That unit size is what lets a scale act as the hurdle's real size.
    b.AddBox({-0.5f + (static_cast<float>(i) + 0.5f) / kBands, 0.0f, 0.0f}, {1.0f / kBands, 1.0f, 1.0f});
  }
  return b.Build();
}

MeshData Torso() {
  MeshBuilder b;
  b.AddBox({0.0f, 0.0f, 0.0f}, {0.46f, 0.56f, 0.28f});
  b.AddBox({0.0f, 0.3f, 0.0f}, {0.36f, 0.1f, 0.24f});
  return b.Build();
}

MeshData Head() {
  // White, so the renderer's skin colour shows; the eyes stay dark whatever the skin.
  MeshBuilder b;
  b.AddSphere({0.0f, 0.0f, 0.0f}, 0.2f, 10, 7);
  b.SetColor(Color{0.12f, 0.1f, 0.1f, 1.0f});
  // The eyes make +z the face's side. They sit half sunk in the sphere, whose surface there is
  // about 0.185 in front of the centre.
  for (float x : {-0.07f, 0.07f}) b.AddBox({x, 0.03f, 0.185f}, {0.045f, 0.06f, 0.03f});
  return b.Build();
}

MeshData Limb() {
  MeshBuilder b;
  // The top end is at the origin, so turning the limb swings it from its joint, and scaling y sets
  // its length without moving that joint.
  b.AddBox({0.0f, -0.5f, 0.0f}, {0.14f, 1.0f, 0.16f});
  return b.Build();
}

MeshData CowboyHat() {
  MeshBuilder b;
  b.AddCylinder({0.0f, 0.0f, 0.0f}, 0.36f, 0.04f, 12);
  b.AddCylinder({0.0f, 0.1f, 0.0f}, 0.18f, 0.2f, 10);
  return b.Build();
}

MeshData Cap() {
  MeshBuilder b;
  b.AddCylinder({0.0f, 0.02f, 0.0f}, 0.21f, 0.12f, 10);
  b.AddBox({0.0f, -0.03f, -0.2f}, {0.3f, 0.03f, 0.2f});
  return b.Build();
}

MeshData Hair() {
  MeshBuilder b;
  // Larger than the head's 0.2 and moved back by 0.04: set on the head's centre, it covers the top
  // and the back while the eyes stay clear in front.
  b.AddSphere({0.0f, 0.03f, -0.04f}, 0.22f, 10, 7);
  b.AddSphere({0.0f, -0.12f, -0.2f}, 0.1f, 6, 4);
  return b.Build();
}

MeshData Shades() {
  MeshBuilder b;
  for (float x : {-0.08f, 0.08f}) b.AddBox({x, 0.0f, 0.0f}, {0.13f, 0.07f, 0.04f});
  return b.Build();
}

MeshData Rock() {
  MeshBuilder b;
  // The centre is only 0.2 up with a radius of 0.8, so the rock reaches below y = 0 and looks
  // bedded in the ground.
  b.AddSphere({0.0f, 0.2f, 0.0f}, 0.8f, 6, 4);
  return b.Build();
}

MeshData Plate() {
  MeshBuilder b;
  const Vec3 s = lt::kPricePlateSize;
  // Two crossed boxes, each 0.3 shorter in one direction, leave a 0.15 notch at each corner that
  // passes for rounding. The tail is a quad whose last two points are equal, which makes it a
  // triangle.
  b.AddBox({0.0f, 0.0f, 0.0f}, {s.x - 0.3f, s.y, s.z});
  b.AddBox({0.0f, 0.0f, 0.0f}, {s.x, s.y - 0.3f, s.z});
  // The tail pointing down at the zone.
  b.AddFlatQuad({-0.4f, -s.y * 0.5f, 0.0f}, {0.4f, -s.y * 0.5f, 0.0f}, {0.0f, -s.y * 0.5f - 0.6f, 0.0f},
                {0.0f, -s.y * 0.5f - 0.6f, 0.0f});
  return b.Build();
}

MeshData Cactus(const lt::ThemeLook& theme) {
  MeshBuilder b;
  b.SetColor(theme.crown).AddCylinder({0.0f, 1.4f, 0.0f}, 0.3f, 2.8f, 8);
  b.AddCylinder({0.55f, 1.7f, 0.0f}, 0.18f, 1.0f, 6);
  b.AddBox({0.3f, 1.25f, 0.0f}, {0.6f, 0.25f, 0.25f});
  b.AddCylinder({-0.5f, 2.0f, 0.0f}, 0.16f, 0.8f, 6);
  b.AddBox({-0.28f, 1.65f, 0.0f}, {0.5f, 0.22f, 0.22f});
  return b.Build();
}

}  // namespace

// Theme 2 of look/pine becomes look/pine/2. The number isn't checked, so pass an index into
// kThemes.
std::string ThemedMesh(const char* base, int theme) {
  return std::string(base) + "/" + std::to_string(theme);
}

void RegisterLookMeshes(MeshLibrary& library) {
  // The bus stands for the whole set: if its id is there, nothing below runs. A mesh registered
  // elsewhere needs its own check, as the hills in theme_look.cpp have.
  if (library.Contains(mesh::kBus)) return;  // registered by an earlier build of the scene
  library.Register(mesh::kBus, Bus());
  library.Register(mesh::kBusCar, BusCar());
  library.Register(mesh::kBusRear, BusRear());
  library.Register(mesh::kCoaster, Coaster());
  library.Register(mesh::kOutline, Outline());
  library.Register(mesh::kChevron, Chevron());
  library.Register(mesh::kArrowDown, ArrowDown());
  library.Register(mesh::kSlowLeftSign, ZoneSign(SignIcon::Left, lt::kSlowBoard));
  library.Register(mesh::kSlowRightSign, ZoneSign(SignIcon::Right, lt::kSlowBoard));
  library.Register(mesh::kSlowCrestSign, ZoneSign(SignIcon::Hump, lt::kSlowBoard));
  library.Register(mesh::kFastSign, ZoneSign(SignIcon::Ahead, lt::kFastBoard));
  library.Register(mesh::kStopSign, Sign(lt::kStopSign, true));
  library.Register(mesh::kDropSign, Sign(lt::kDropSign, false));
  library.Register(mesh::kBench, Bench());
  library.Register(mesh::kCoin, Coin());
  library.Register(mesh::kFinishArch, FinishArch());
  library.Register(mesh::kPayGate, PayGate());
  library.Register(mesh::kPortal, Portal());
  library.Register(mesh::kHurdle, Hurdle());
  library.Register(mesh::kTorso, Torso());
  library.Register(mesh::kHead, Head());
  library.Register(mesh::kLimb, Limb());
  library.Register(mesh::kCowboyHat, CowboyHat());
  library.Register(mesh::kCap, Cap());
  library.Register(mesh::kHair, Hair());
  library.Register(mesh::kShades, Shades());
  library.Register(mesh::kRock, Rock());
  library.Register(mesh::kPlate, Plate());
  library.Register(mesh::kFlag, MakeFlag(FlagDesc{.poleHeight = 2.6f,
                                                  .poleRadius = 0.07f,
                                                  .clothSize = {1.3f, 0.85f},
                                                  .poleColor = lt::kFlagPole,
                                                  .clothColor = lt::kFlagCloth}));
  // The index becomes part of the mesh id, so users of ThemedMesh have to count themes in the
  // order of kThemes. Colours are baked in, hence one copy of each plant per theme.
  for (int t = 0; t < static_cast<int>(lt::kThemes.size()); ++t) {
    const lt::ThemeLook& theme = lt::kThemes[static_cast<std::size_t>(t)];
    library.Register(ThemedMesh(mesh::kPine, t), MakeTree(TreeDesc{.trunkHeight = 1.0f,
                                                                   .trunkRadius = 0.2f,
                                                                   .crownRadius = 1.3f,
                                                                   .crownTiers = 3,
                                                                   .trunkColor = theme.trunk,
                                                                   .crownColor = theme.crown}));
    library.Register(ThemedMesh(mesh::kRoundTree, t), MakeTree(TreeDesc{.trunkHeight = 1.4f,
                                                                        .trunkRadius = 0.22f,
                                                                        .crownRadius = 1.4f,
                                                                        .crownTiers = 0,
                                                                        .trunkColor = theme.trunk,
                                                                        .crownColor = theme.crown}));
    library.Register(ThemedMesh(mesh::kCactus, t), Cactus(theme));
  }
}

}  // namespace content::look
