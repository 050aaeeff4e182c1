/*
 * Makes the brushes a camera clears its background with and carries out their clearing on the GL
 * context. The depth and colour brushes share one clear routine, which takes a null colour to mean
 * depth only. The sky box brush just holds a reference to its cube texture.
 */
#include "3d/CameraBackgroundBrush.h"

#include <GL/glew.h>

#include "2d/Director.h"
#include "renderer/TextureCube.h"

namespace cocos2d {

CameraBackgroundBrush* CameraBackgroundBrush::createNoneBrush() {
    return createAutoreleased<CameraBackgroundBrush>([](CameraBackgroundBrush*) { return true; });
}

CameraBackgroundDepthBrush* CameraBackgroundBrush::createDepthBrush(float depth) {
    return CameraBackgroundDepthBrush::create(depth);
}

CameraBackgroundColorBrush* CameraBackgroundBrush::createColorBrush(const Color4F& color, float depth) {
    return CameraBackgroundColorBrush::create(color, depth);
}

CameraBackgroundSkyBoxBrush* CameraBackgroundBrush::createSkyboxBrush(
    const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
    const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ) {
    return CameraBackgroundSkyBoxBrush::create(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ);
}

CameraBackgroundDepthBrush* CameraBackgroundDepthBrush::create(float depth) {
    return createAutoreleased<CameraBackgroundDepthBrush>([depth](CameraBackgroundDepthBrush* brush) {
        brush->_depth = depth;
        return true;
    });
}

void CameraBackgroundDepthBrush::clear(const Color4F* colour) const {
    Director* director = Director::getInstanceIfAlive();
    // Without a director or a ready GL context, drawing a background does nothing.
    if (!director || !director->glReady()) return;
    GLboolean depthMask;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // glClear leaves the depth buffer alone while depth writes are masked off, so they are
    // switched on for the clear and the caller's mask is put back at the end.
    glDepthMask(GL_TRUE);
    glClearDepth(_depth);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (colour) {
        GLfloat previous[4];
        // The clear colour is GL state shared with other drawing, so it is read first and restored
        // after the clear.
        glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
        glClearColor(colour->r, colour->g, colour->b, colour->a);
        glClear(bits | GL_COLOR_BUFFER_BIT);
        glClearColor(previous[0], previous[1], previous[2], previous[3]);
    } else {
        glClear(bits);
    }
    glDepthMask(depthMask);
}

void CameraBackgroundDepthBrush::drawBackground(Camera* camera) {
    (void)camera;
    clear(nullptr);
}

CameraBackgroundColorBrush* CameraBackgroundColorBrush::create(const Color4F& color, float depth) {
    return createAutoreleased<CameraBackgroundColorBrush>([&](CameraBackgroundColorBrush* brush) {
        brush->_color = color;
        brush->_depth = depth;
        return true;
    });
}

void CameraBackgroundColorBrush::drawBackground(Camera* camera) {
    (void)camera;
    // Clears colour and depth in one glClear, using the depth inherited from the depth brush.
    clear(&_color);
}

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create() {
    return createAutoreleased<CameraBackgroundSkyBoxBrush>([](CameraBackgroundSkyBoxBrush*) { return true; });
}

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create(
    const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
    const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ) {
    // The texture is loaded before the brush is made, so a failed image yields null and leaves no
    // half-built brush.
    TextureCube* texture = TextureCube::create(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ);
    if (!texture) return nullptr;
    auto* brush = create();
    brush->setTexture(texture);
    return brush;
}

CameraBackgroundSkyBoxBrush::~CameraBackgroundSkyBoxBrush() { safeRelease(_texture); }

// The brush holds its own reference to the texture: a replaced texture is released here, the last
// one in the destructor.
void CameraBackgroundSkyBoxBrush::setTexture(TextureCube* texture) { retainAssign(_texture, texture); }

}  // namespace cocos2d
