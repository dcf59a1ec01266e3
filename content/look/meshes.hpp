// The game's low-poly meshes, built in code and registered once per engine in its MeshLibrary
// (no GL needed). Later scene builds find them there and build nothing again.
#pragma once

#include <string>

namespace engine {
class MeshLibrary;
}

namespace content::look {

// Registers every fixed mesh of mesh_ids.hpp, unless the library already has them.
void RegisterLookMeshes(engine::MeshLibrary& library);

// The id of a theme's variant of a decor mesh (trees are baked in each theme's colours).
std::string ThemedMesh(const char* base, int theme);

}  // namespace content::look
