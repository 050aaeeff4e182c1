#pragma once

#include <string>

// Builds the test navigation mesh: the OBJ model (read by the engine's OBJ
// reader) through Recast into tile-cache layers, written as a mesh file,
// and a settings file with one off-mesh link over the wall of
// tests/fixtures/navmesh_plane/plane_wall.obj, from kLinkStart to kLinkEnd.
// False, with `error` saying why, when the model gives no mesh.
bool writeNavMeshFixture(const std::string& objPath, const std::string& meshPath, const std::string& settingsPath,
                         std::string* error);

namespace navmesh_fixture {
inline constexpr float kLinkStart[3] = {-1.5f, 0.0f, -6.0f};
inline constexpr float kLinkEnd[3] = {1.5f, 0.0f, -6.0f};
}  // namespace navmesh_fixture
