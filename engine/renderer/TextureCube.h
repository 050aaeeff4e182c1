#pragma once

#include <array>
#include <string>

#include "math/Rect.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

// The six faces of a cube map, decoded from image files in the order
// +X, -X, +Y, -Y, +Z, -Z: a kind of texture. A placeholder until 3D drawing exists: the faces
// are loaded and checked, their sizes kept; no GL texture is made.
class TextureCube : public Texture2D {
public:
    // Null when a face cannot be loaded.
    static TextureCube* create(const std::string& positiveX, const std::string& negativeX,
                               const std::string& positiveY, const std::string& negativeY,
                               const std::string& positiveZ, const std::string& negativeZ);

    const std::string& getFacePath(int face) const { return _paths[face]; }
    const Size& getFaceSize(int face) const { return _sizes[face]; }

    TextureCube() = default;

private:
    bool init(const std::array<std::string, 6>& paths);

    std::array<std::string, 6> _paths;
    std::array<Size, 6> _sizes;
};

}  // namespace cocos2d
