// The meshes a renderer can draw, by the id a MeshRenderer names, one library per engine.
// The built-in primitives (mesh_data.hpp) are always there; content registers the meshes it builds
// (a track ribbon, flags, trees) before or while the scene runs. Registering needs no GL context:
// the renderer uploads a mesh the first time it draws it and again after it is replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/render/mesh_data.hpp"

namespace engine {

class MeshLibrary : public EngineSystem {
 public:
  // The library of the running engine, created on first use; null when no engine runs.
  static MeshLibrary* Current();

  // Adds or replaces a mesh. An empty id or an empty mesh is logged and ignored.
  void Register(const std::string& id, MeshData mesh);
  // Adds or replaces a mesh that `make` builds the first time it is asked for (Find), so a mesh
  // only drawn frames need costs nothing in a run that draws none. What `make` captures must
  // stay valid until then; a recipe that makes an unusable mesh is logged and the id forgotten.
  void RegisterRecipe(const std::string& id, std::function<MeshData()> make);
  bool Contains(std::string_view id) const;
  // The mesh with this id (a built-in one is made on first use), or null for an unknown id.
  // The pointer stays valid until the id is registered again.
  const MeshData* Find(std::string_view id);
  // Rises each time the mesh with this id is replaced (0 for one never registered).
  std::uint64_t Revision(std::string_view id) const;

 private:
  struct Entry {
    MeshData mesh;
    std::function<MeshData()> recipe;  // set until the mesh is first asked for
    std::uint64_t revision = 0;
  };
  static bool Usable(const std::string& id, const MeshData& mesh);
  std::map<std::string, Entry, std::less<>> meshes_;
};

}  // namespace engine
