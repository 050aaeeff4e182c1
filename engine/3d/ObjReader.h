#pragma once

#include <string>

#include "3d/Bundle3DData.h"

namespace cocos2d {

// Reads a Wavefront OBJ model (and the MTL files it names) through
// tinyobjloader, found by FileUtils: positions, normals and texture
// coordinates into one vertex buffer (each distinct position, normal and
// coordinate triple once), faces triangulated, each object or group a mesh
// of its own, split further where it changes material; a material's diffuse
// texture (relative to the OBJ file) and colour. A vertex layout carries a
// normal or texture coordinates only where the file has any.
//
// A file that is missing, names a vertex, normal or coordinate it does not
// have, or holds no face, is refused with one log line, and nothing is
// written. A material file that is not found, or a material used that no
// material file defines, is named in one log line; those faces take no
// material (white, untextured) and the model loads.
bool readObj(const std::string& path, MeshDatas* meshDatas, MaterialDatas* materialDatas, NodeDatas* nodeDatas);

}  // namespace cocos2d
