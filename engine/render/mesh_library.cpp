/*
 * Keeps meshes by id in one map, filled from finished meshes, from recipes that run on the first
 * Find, and from built-in primitives stored on their first Find. Each registration raises the
 * entry's revision, so a user of the mesh can tell that its copy is out of date.
 */
#include "engine/render/mesh_library.hpp"

#include "engine/core/log.hpp"

namespace engine {

MeshLibrary* MeshLibrary::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<MeshLibrary>() : nullptr;
}

bool MeshLibrary::Usable(const std::string& id, const MeshData& mesh) {
  if (id.empty() || mesh.empty()) {
    log::Warning("MeshLibrary: mesh '" + id + "' has no id or no triangles; not registered");
    return false;
  }
  for (std::uint32_t index : mesh.indices)
    if (index >= mesh.vertices.size()) {
      log::Warning("MeshLibrary: mesh '" + id + "' has an index past its vertices; not registered");
      return false;
    }
  return true;
}

void MeshLibrary::Register(const std::string& id, MeshData mesh) {
  if (!Usable(id, mesh)) return;
  // An existing entry is reused, so its revision goes on counting: an id registered twice stands
  // at 2.
  Entry& entry = meshes_[id];
  entry.mesh = std::move(mesh);
  entry.recipe = nullptr;
  ++entry.revision;
}

void MeshLibrary::RegisterRecipe(const std::string& id, std::function<MeshData()> make) {
  if (id.empty() || !make) {
    log::Warning("MeshLibrary: mesh '" + id + "' has no id or no recipe; not registered");
    return;
  }
  Entry& entry = meshes_[id];
  entry.mesh = MeshData{};
  entry.recipe = std::move(make);
  ++entry.revision;
}

bool MeshLibrary::Contains(std::string_view id) const {
  // Runs no recipe, so an id whose recipe turns out unusable counts as present until Find has
  // tried it.
  return meshes_.find(id) != meshes_.end() || !BuiltInMesh(id).empty();
}

const MeshData* MeshLibrary::Find(std::string_view id) {
  if (auto it = meshes_.find(id); it != meshes_.end()) {
    Entry& entry = it->second;
    if (entry.recipe) {
      // Taken out of the entry before it runs: a recipe that looks up its own id then gets the
      // still empty mesh instead of starting itself again without end.
      const std::function<MeshData()> make = std::move(entry.recipe);
      entry.recipe = nullptr;
      MeshData made = make();  // may look other meshes up: entries of the map stay where they are
      if (!Usable(it->first, made)) {
        // From here on the id is unknown, and the next Find falls through to the built-in meshes.
        meshes_.erase(it);
        return nullptr;
      }
      entry.mesh = std::move(made);
    }
    return &entry.mesh;
  }
  MeshData builtIn = BuiltInMesh(id);
  if (builtIn.empty()) return nullptr;
  Entry& entry = meshes_[std::string(id)];
  entry.mesh = std::move(builtIn);
  entry.revision = 1;
  return &entry.mesh;
}

std::uint64_t MeshLibrary::Revision(std::string_view id) const {
  auto it = meshes_.find(id);
  return it == meshes_.end() ? 0 : it->second.revision;
}

}  // namespace engine
