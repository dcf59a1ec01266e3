#include "engine/render/mesh_library.hpp"

#include "engine/core/log.hpp"

namespace engine {

MeshLibrary* MeshLibrary::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<MeshLibrary>() : nullptr;
}

void MeshLibrary::Register(const std::string& id, MeshData mesh) {
  if (id.empty() || mesh.empty()) {
    log::Warning("MeshLibrary: mesh '" + id + "' has no id or no triangles; not registered");
    return;
  }
  for (std::uint32_t index : mesh.indices)
    if (index >= mesh.vertices.size()) {
      log::Warning("MeshLibrary: mesh '" + id + "' has an index past its vertices; not registered");
      return;
    }
  Entry& entry = meshes_[id];
  entry.mesh = std::move(mesh);
  ++entry.revision;
}

bool MeshLibrary::Contains(std::string_view id) const {
  return meshes_.find(id) != meshes_.end() || !BuiltInMesh(id).empty();
}

const MeshData* MeshLibrary::Find(std::string_view id) {
  if (auto it = meshes_.find(id); it != meshes_.end()) return &it->second.mesh;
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
