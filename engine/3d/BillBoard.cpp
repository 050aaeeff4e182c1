/*
 * Turns a sprite towards the camera at draw time. draw swaps the transform it is given for the one
 * facingTransform builds and leaves the rest to Sprite::draw. The turned matrix is made anew on
 * each draw and not kept, so a node drawn by two cameras faces each in turn.
 */
#include "3d/BillBoard.h"

#include <cmath>

#include "3d/Camera.h"

namespace cocos2d {

BillBoard* BillBoard::create(Mode mode) {
    return createAutoreleased<BillBoard>([&](BillBoard* b) {
        b->_mode = mode;
        return b->init();
    });
}

BillBoard* BillBoard::create(const std::string& filename, Mode mode) {
    return createAutoreleased<BillBoard>([&](BillBoard* b) {
        b->_mode = mode;
        return b->initWithFile(filename);
    });
}

BillBoard* BillBoard::create(const std::string& filename, const Rect& rect, Mode mode) {
    return createAutoreleased<BillBoard>([&](BillBoard* b) {
        b->_mode = mode;
        return b->initWithFile(filename, rect);
    });
}

BillBoard* BillBoard::createWithTexture(Texture2D* texture, Mode mode) {
    return createAutoreleased<BillBoard>([&](BillBoard* b) {
        b->_mode = mode;
        return b->initWithTexture(texture);
    });
}

Mat4 BillBoard::facingTransform(const Mat4& transform) const {
    const Camera* camera = Camera::getVisitingCamera();
    if (!camera) return transform;
    // The node's position point: where its anchor lands.
    Vec3 origin;
    transform.transformPoint(Vec3(_anchorPointInPoints.x, _anchorPointInPoints.y, 0), &origin);
    const Mat4 eye = camera->getNodeToWorldTransform();
    // The sprite's face looks along +z: towards the camera.
    Vec3 z = _mode == Mode::VIEW_PLANE_ORIENTED ? eye.getBackVector() : eye.getTranslation() - origin;
    // With the camera on the billboard's own point there is no direction to normalize, so the view
    // plane's is used.
    if (z.lengthSquared() < 1e-12f) z = eye.getBackVector();
    z.normalize();
    Vec3 x = Vec3::cross(eye.getUpVector(), z);
    // Looking straight along the camera's up: its right is the billboard's.
    if (x.lengthSquared() < 1e-12f) x = eye.getRightVector();
    x.normalize();
    // z and x are perpendicular unit vectors, so y needs no normalizing: z (0, 0, 1) and x (1, 0,
    // 0) give y (0, 1, 0).
    const Vec3 y = Vec3::cross(z, x);
    // The axes' lengths keep the scale while their directions, the old rotation, are dropped.
    const float sx = transform.getRightVector().length();
    const float sy = transform.getUpVector().length();
    const float sz = transform.getBackVector().length();
    Mat4 facing(x.x * sx, y.x * sy, z.x * sz, origin.x,  //
                x.y * sx, y.y * sy, z.y * sz, origin.y,  //
                x.z * sx, y.z * sy, z.z * sz, origin.z,  //
                0, 0, 0, 1);
    // Undoes the anchor inside the scaled axes: with anchor (50, 50), local point (50, 50) lands
    // on origin at any scale.
    facing.translate(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0);
    return facing;
}

void BillBoard::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Sprite::draw(renderer, facingTransform(transform), flags);
}

}  // namespace cocos2d
