/*
 * Holds one retained cube texture on a node; loading six faces builds the new texture first and
 * hands it to setTexture only on success.
 */
#include "3d/Skybox.h"

#include "renderer/TextureCube.h"

namespace cocos2d {

Skybox* Skybox::create() {
    return createAutoreleased<Skybox>([](Skybox* s) { return s->init(); });
}

Skybox* Skybox::create(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
                       const std::string& negative_y, const std::string& positive_z,
                       const std::string& negative_z) {
    return createAutoreleased<Skybox>([&](Skybox* s) {
        // The plain init comes first because the six-face one only sets the texture and leaves the
        // node's own setup alone.
        return s->init() && s->init(positive_x, negative_x, positive_y, negative_y, positive_z, negative_z);
    });
}

// Gives back the reference setTexture took.
Skybox::~Skybox() { safeRelease(_texture); }

bool Skybox::init(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
                  const std::string& negative_y, const std::string& positive_z, const std::string& negative_z) {
    TextureCube* texture =
        TextureCube::create(positive_x, negative_x, positive_y, negative_y, positive_z, negative_z);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Skybox::setTexture(TextureCube* texture) { retainAssign(_texture, texture); }

void Skybox::reload() {
    if (_texture) _texture->reloadTexture();
}

}  // namespace cocos2d
