#include "engine/render/mesh_data.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_library.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

void ExpectWellFormed(const MeshData& m, const char* what) {
  ASSERT_FALSE(m.empty()) << what;
  EXPECT_EQ(m.indices.size() % 3, 0u) << what;
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
  for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << what;
}

// Every built-in primitive: well formed, the documented size, and normals pointing out of it.
TEST(MeshDataTest, BuiltInPrimitivesHaveTheirSizesAndOutwardNormals) {
  struct Case {
    const char* id;
    Vec3 extent;  // half size along each axis
  } cases[] = {
      {"box", {0.5f, 0.5f, 0.5f}},      {"cube", {0.5f, 0.5f, 0.5f}},    {"sphere", {0.5f, 0.5f, 0.5f}},
      {"cylinder", {0.5f, 1.0f, 0.5f}}, {"capsule", {0.5f, 1.0f, 0.5f}}, {"plane", {5.0f, 0.0f, 5.0f}},
  };
  for (const Case& c : cases) {
    const MeshData m = BuiltInMesh(c.id);
    ExpectWellFormed(m, c.id);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      // Convex shapes around the origin: a face's normal never points back at the centre.
      if (std::string_view(c.id) != "plane")
        EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << c.id;
      else
        EXPECT_GT(v.normal.y, 0.99f);
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(hi[a], c.extent[a], 0.02f) << c.id << " axis " << a;
      EXPECT_NEAR(lo[a], -c.extent[a], 0.02f) << c.id << " axis " << a;
    }
  }
  EXPECT_TRUE(BuiltInMesh("teapot").empty());
}

TEST(MeshDataTest, BoundsEncloseEveryVertex) {
  const MeshData m = BuiltInMesh("box");
  Vec3 centre;
  float radius = 0.0f;
  m.Bounds(centre, radius);
  EXPECT_NEAR(glm::length(centre), 0.0f, 1e-5f);
  EXPECT_NEAR(radius, std::sqrt(3.0f) * 0.5f, 1e-4f);
}

// A ribbon along a straight path: the deck spans its width, the rails stand on it, and the faces
// of the deck's top look up.
TEST(MeshDataTest, RibbonHasADeckAndRailsAlongThePath) {
  const Vec3 points[] = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
  const auto frames = FramesAlong(points);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_NEAR(frames[1].right.x, 1.0f, 1e-5f);  // travelling +z, right is +x
  EXPECT_NEAR(frames[1].up.y, 1.0f, 1e-5f);

  const MeshData m = MakeRibbon(frames, {.width = 4.0f, .thickness = 0.2f, .railHeight = 0.5f});
  ExpectWellFormed(m, "ribbon");
  Vec3 lo(1e9f), hi(-1e9f);
  int upwardTop = 0;
  for (const MeshVertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    if (std::abs(v.position.y) < 1e-5f) upwardTop += v.normal.y > 0.99f;
  }
  EXPECT_NEAR(lo.x, -2.0f, 1e-5f);
  EXPECT_NEAR(hi.x, 2.0f, 1e-5f);
  EXPECT_NEAR(hi.y, 0.5f, 1e-5f);
  EXPECT_NEAR(lo.y, -0.2f, 1e-5f);
  EXPECT_NEAR(hi.z, 10.0f, 1e-5f);
  EXPECT_GT(upwardTop, 0);

  const MeshData flat = MakeRibbon(frames, {.railHeight = 0.0f});
  EXPECT_LT(flat.vertices.size(), m.vertices.size());
}

TEST(MeshDataTest, FlagsAndTreesStandOnTheOrigin) {
  for (const MeshData& m : {MakeFlag(), MakeTree(), MakeTree({.crownTiers = 0})}) {
    ExpectWellFormed(m, "decor");
    float lowest = 1e9f;
    for (const MeshVertex& v : m.vertices) lowest = std::min(lowest, v.position.y);
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
  }
}

TEST(MeshDataTest, BuilderAppliesColourAndTransformToWhatFollows) {
  MeshBuilder b;
  b.SetColor(Color{1, 0, 0, 1}).AddBox(vec3::zero, vec3::one);
  const std::size_t firstBox = b.data().vertices.size();
  b.SetColor(Color{0, 0, 1, 1})
      .SetTransform(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)))
      .AddBox(vec3::zero, vec3::one);
  const MeshData m = b.Build();
  EXPECT_EQ(m.vertices.front().color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(m.vertices.back().color, (Color{0, 0, 1, 1}));
  EXPECT_NEAR(m.vertices[firstBox].position.x, 10.0f, 0.5f + 1e-5f);
}

class MeshLibraryTest : public holdline::testing::EngineTest {};

TEST_F(MeshLibraryTest, KnowsBuiltInsAndRegisteredMeshesAndCountsReplacements) {
  MeshLibrary& lib = *MeshLibrary::Current();
  EXPECT_TRUE(lib.Contains("capsule"));
  EXPECT_NE(lib.Find("box"), nullptr);
  EXPECT_EQ(lib.Find("ribbon"), nullptr);
  EXPECT_EQ(lib.Revision("ribbon"), 0u);

  lib.Register("ribbon", MakeFlag());
  ASSERT_NE(lib.Find("ribbon"), nullptr);
  EXPECT_EQ(lib.Revision("ribbon"), 1u);
  lib.Register("ribbon", MakeTree());
  EXPECT_EQ(lib.Revision("ribbon"), 2u);
  EXPECT_EQ(lib.Find("ribbon")->vertices.size(), MakeTree().vertices.size());
  // Content may replace a built-in shape with its own.
  lib.Register("box", MakeTree());
  EXPECT_EQ(lib.Find("box")->vertices.size(), MakeTree().vertices.size());
}

TEST_F(MeshLibraryTest, RefusesMeshesItCannotDraw) {
  MeshLibrary& lib = *MeshLibrary::Current();
  MeshData broken = BuiltInMesh("box");
  broken.indices.push_back(9999);
  struct Case {
    std::string id;
    MeshData mesh;
  } cases[] = {{"", BuiltInMesh("box")}, {"empty", MeshData{}}, {"broken", broken}};
  for (Case& c : cases) {
    log.Clear();
    lib.Register(c.id, std::move(c.mesh));
    EXPECT_FALSE(lib.Contains(c.id)) << c.id;
    EXPECT_TRUE(log.HasFragment("not registered")) << c.id;
  }
}

// A mesh registered as a recipe is made once, when first asked for, never before.
TEST_F(MeshLibraryTest, ARecipeIsMadeOnlyWhenTheMeshIsFirstAskedFor) {
  MeshLibrary& lib = *MeshLibrary::Current();
  int made = 0;
  lib.RegisterRecipe("tree", [&made] {
    ++made;
    return MakeTree();
  });
  EXPECT_TRUE(lib.Contains("tree"));
  EXPECT_EQ(lib.Revision("tree"), 1u);
  EXPECT_EQ(made, 0) << "nothing asked for it yet";
  ASSERT_NE(lib.Find("tree"), nullptr);
  EXPECT_EQ(lib.Find("tree")->vertices.size(), MakeTree().vertices.size());
  EXPECT_EQ(made, 1) << "made once";
  EXPECT_EQ(lib.Revision("tree"), 1u) << "making it is not a replacement";

  // A recipe replaced before it was made is never made; a mesh registered over it stands.
  int stale = 0;
  lib.RegisterRecipe("flag", [&stale] {
    ++stale;
    return MakeTree();
  });
  lib.Register("flag", MakeFlag());
  EXPECT_EQ(lib.Find("flag")->vertices.size(), MakeFlag().vertices.size());
  EXPECT_EQ(stale, 0);

  // A recipe that makes nothing drawable leaves the id unknown, with the reason logged.
  log.Clear();
  lib.RegisterRecipe("nothing", [] { return MeshData{}; });
  EXPECT_EQ(lib.Find("nothing"), nullptr);
  EXPECT_FALSE(lib.Contains("nothing"));
  EXPECT_TRUE(log.HasFragment("not registered"));
}

}  // namespace
