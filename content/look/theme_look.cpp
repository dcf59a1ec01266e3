/*
 * Builds one ThemeManager entry per theme in the tuning: its light, fog and sky values and a
 * switched-off decor object with a ground plane and a ring of hills. The shared meshes are
 * registered first, then the loop goes through kThemes in order, and that index names each theme's
 * hill mesh.
 */
#include "content/look/theme_look.hpp"

#include <cmath>
#include <string>

#include "content/look/mesh_ids.hpp"
#include "content/look/meshes.hpp"
#include "content/look/visual.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/render/render_settings.hpp"
#include "game/flow/theme_manager.hpp"

namespace content::look {

using namespace engine;
namespace lt = look_tuning;

namespace {

// The levels are laid out around the origin; the decor is centred on it.
constexpr Vec3 kWorldCentre{0.0f, 0.0f, 0.0f};

// A ring of hills round the world in the theme's colour, as one mesh.
MeshData Hills(const lt::ThemeLook& t) {
  MeshBuilder b;
  b.SetColor(t.hill);
  for (int i = 0; i < lt::kHills; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(lt::kHills);
    const float wobble = std::sin(static_cast<float>(i) * 2.3f);
    const float radius = 55.0f + 20.0f * wobble,
                height = 50.0f + 25.0f * std::cos(static_cast<float>(i) * 1.7f);
    // The same wobble sizes a hill and moves it out, so wide ones stand farther away: the inner
    // edge stays between kHillRing - 65 and kHillRing - 45.
    const float r = lt::kHillRing + 30.0f * wobble;
    b.SetTransform(TRS(kWorldCentre + Vec3{std::cos(a) * r, -1.0f, std::sin(a) * r},
                       Euler(0.0f, static_cast<float>(i) * 37.0f, 0.0f), {radius, height, radius}));
    b.AddCone(vec3::zero, 1.0f, 1.0f, 9);
  }
  return b.Build();
}

GameObject* Decor(const lt::ThemeLook& t, int index, MeshLibrary* library) {
  GameObject* decor = GameObject::Create(std::string("Decor") + t.name);
  // Starts switched off, so a theme's ground and hills stay hidden until its decor is activated.
  decor->SetActive(false);
  Transform& d = decor->transform();
  // The built-in plane is 10 units wide.
  AddVisual(d, "Ground",
            {.mesh = mesh::kPlane,
             .color = t.grass,
             .position = kWorldCentre + Vec3{0.0f, lt::kGroundHeight, 0.0f},
             .scale = {lt::kGroundSize / 10.0f, 1.0f, lt::kGroundSize / 10.0f}});
  const std::string hills = ThemedMesh(mesh::kHill, index);
  // RegisterLookMeshes doesn't cover the hills, so they have their own check, and a later scene
  // build reuses the mesh.
  if (library && !library->Contains(hills)) library->Register(hills, Hills(t));
  AddVisual(d, "Hills", {.mesh = hills});
  return decor;
}

}  // namespace

void BuildThemes(ThemeManager& themes) {
  MeshLibrary* library = MeshLibrary::Current();
  if (library) RegisterLookMeshes(*library);
  RenderSettings::Current().fog = true;
  int index = 0;
  for (const lt::ThemeLook& t : lt::kThemes) {
    ThemeManager::ThemeColor theme;
    theme.lightColor = {
        t.sky,
        t.equator,
        t.ground,
        t.fog,
        t.fogStart,
        t.fogEnd,
        SkyMaterial{.name = t.name, .top = t.skyTop, .horizon = t.skyHorizon, .bottom = t.skyBottom}};
    theme.levelData.levelData = Decor(t, index++, library);
    // Entries are appended, so calling this twice on one manager would double its themes.
    themes._themeColor.push_back(theme);
  }
}

}  // namespace content::look
