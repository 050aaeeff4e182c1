#pragma once

#include <array>
#include <string>
#include <vector>

#include "math/Rect.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

// The six faces of a cube map, decoded from image files in the order
// +X, -X, +Y, -Y, +Z, -Z: a kind of texture whose GL texture, made when a
// GL context is current, is a GL_TEXTURE_CUBE_MAP of those faces (as RGBA).
// The faces are squares of one size, as GL takes them. Its texture
// parameters are kept and applied to the cube map (clamped to its edges and
// linear until set).
class TextureCube : public Texture2D {
public:
    // Null when a face cannot be loaded or the faces are no squares of one
    // size.
    static TextureCube* create(const std::string& positiveX, const std::string& negativeX,
                               const std::string& positiveY, const std::string& negativeY,
                               const std::string& positiveZ, const std::string& negativeZ);

    TextureCube();
    ~TextureCube() override;

    const std::string& getFacePath(int face) const { return _paths[face]; }
    const Size& getFaceSize(int face) const { return _sizes[face]; }

    // Reads the six files again and uploads them; false, with the texture as
    // it was, when they no longer load.
    bool reloadTexture();

    // The values GL knows for each slot are kept (others ignored) and
    // applied to the cube map; its third wrap follows wrapT. Hides
    // Texture2D's, which knows only 2D textures.
    void setTexParameters(const TexParams& texParams);

    // The cube map's GL name (0 without one), through Texture2D as well. It
    // has no 2D texture: isDrawable is false, so nothing draws it as one.
    GLuint getName() const override { return _cubeName; }

private:
    // Decodes the faces and, when a context is current, uploads them into
    // a new cube map that replaces the one there; false, with the texture as
    // it was, when one does not load.
    bool loadFaces(const std::array<std::string, 6>& paths);
    bool init(const std::array<std::string, 6>& paths);
    void applyTexParameters() const;
    void releaseCubeMap();

    std::array<std::string, 6> _paths;
    std::array<Size, 6> _sizes;
    GLuint _cubeName = 0;
    unsigned int _cubeContext = 0;
};

}  // namespace cocos2d
