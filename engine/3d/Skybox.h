#pragma once

#include <string>

#include "2d/Node.h"

namespace cocos2d {

class TextureCube;

// A node holding a cube texture to be drawn round the camera. Drawing it is
// not built: it draws nothing, as the sky-box background brush does.
class Skybox : public Node {
public:
    // Without a texture.
    static Skybox* create();
    // With the cube texture of the six faces (+X, -X, +Y, -Y, +Z, -Z); null
    // when it does not load.
    static Skybox* create(const std::string& positive_x, const std::string& negative_x,
                          const std::string& positive_y, const std::string& negative_y,
                          const std::string& positive_z, const std::string& negative_z);

    Skybox() = default;
    ~Skybox() override;

    using Node::init;
    // Takes the cube texture of the six faces; false, with the texture as it
    // was, when it does not load.
    bool init(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
              const std::string& negative_y, const std::string& positive_z, const std::string& negative_z);
    // Retained; null clears.
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }
    // Reads the texture's files again.
    void reload();

private:
    TextureCube* _texture = nullptr;
};

}  // namespace cocos2d
