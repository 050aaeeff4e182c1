/*
 * Gives a scene node a view and a projection, and converts points between world and window with
 * them. The view, the view-projection product and the frustum are caches: getViewMatrix compares
 * the node's present world transform with the one the cache was made from, and the other getters
 * go through it, so moving the node or an ancestor needs no notice. A change of projection does
 * need one, through viewProjectionChanged. The camera and its scene point at each other, and
 * setScene keeps both sides in step on entering, leaving and destruction.
 */
#include "3d/Camera.h"

#include <GL/glew.h>

#include "2d/Director.h"
#include "2d/Scene.h"
#include "3d/CameraBackgroundBrush.h"
#include "3d/Orientation.h"

namespace cocos2d {

const Camera* Camera::_visitingCamera = nullptr;
experimental::Viewport Camera::_defaultViewport;

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    return createAutoreleased<Camera>([&](Camera* c) { return c->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane); });
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return createAutoreleased<Camera>([&](Camera* c) { return c->initOrthographic(zoomX, zoomY, nearPlane, farPlane); });
}

Camera* Camera::create() {
    return createAutoreleased<Camera>([](Camera* c) { return c->initDefault(); });
}

Camera* Camera::getDefaultCamera() {
    Director* director = Director::getInstanceIfAlive();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    return scene ? scene->getDefaultCamera() : nullptr;
}

Camera::Camera() = default;

Camera::~Camera() {
    // The scene's list holds this pointer, so it has to come out before the camera's memory goes.
    setScene(nullptr);
    safeRelease(_clearBrush);
    safeRelease(_fbo);
    if (_visitingCamera == this) _visitingCamera = nullptr;
}

// As the director sets the window up: an orthographic view of the window, or
// a 60 degree perspective from the z eye above its centre.
bool Camera::initDefault() {
    Director* director = Director::getInstance();
    const Size& size = director->getWinSize();
    // No window yet: a square view, until the window's projection replaces it.
    if (size.width <= 0 || size.height <= 0) return initPerspective(60, 1, 10, 1000);
    switch (director->getProjection()) {
    case Director::Projection::_2D:
        initOrthographic(size.width, size.height, -1024, 1024);
        // Clears what an earlier setup may have left, so that the origin of the parent's space
        // falls on the window's bottom left corner.
        setPosition3D(Vec3::ZERO);
        setRotation3D(Vec3::ZERO);
        break;
    case Director::Projection::_3D: {
        float zeye = director->getZEye();
        // With a height of 640 and a z eye of 550 the far plane lies at 550 + 320 = 870, beyond
        // the z = 0 plane.
        initPerspective(60, size.width / size.height, 10, zeye + size.height / 2);
        Vec3 eye(size.width / 2, size.height / 2, zeye), center(size.width / 2, size.height / 2, 0);
        // The position comes first because lookAt measures its direction from it.
        setPosition3D(eye);
        lookAt(center, Vec3::UNIT_Y);
        break;
    }
    case Director::Projection::CUSTOM:
        // The game loads its own matrices: the camera keeps what it has.
        break;
    }
    return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _type = Type::PERSPECTIVE;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &_projection);
    viewProjectionChanged();
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    _type = Type::ORTHOGRAPHIC;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    Mat4::createOrthographicOffCenter(0, zoomX, 0, zoomY, nearPlane, farPlane, &_projection);
    viewProjectionChanged();
    return true;
}

// The camera looks down its own -z axis, turned towards the target from its
// position, both in its parent's space.
void Camera::lookAt(const Vec3& target, const Vec3& up) {
    Quaternion quat;
    if (rotationLookingAlong(target - getPosition3D(), up, &quat)) setRotationQuat(quat);
}

// The result refers to the cache, so a call after a move also changes what an earlier caller still
// holds.
const Mat4& Camera::getViewMatrix() const {
    Mat4 world = getNodeToWorldTransform();
    if (_viewProjectionDirty || world != _viewWorld) {
        _viewWorld = world;
        _view = world.getInversed();
        _viewProjection = _projection * _view;
        _viewProjectionDirty = false;
        _frustumDirty = true;
        // Stays set until visit reads it, so a change first noticed through another getter is
        // still reported by the next visit.
        _changedSinceVisit = true;
    }
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    // Called for its effect: it renews the product when the transform or the projection has
    // changed.
    getViewMatrix();
    return _viewProjection;
}

// Each call multiplies onto what the one before left; initPerspective and initOrthographic start
// afresh.
void Camera::setAdditionalProjection(const Mat4& mat) {
    _projection = _projection * mat;
    viewProjectionChanged();
}

Vec2 Camera::projectGL(const Vec3& src) const {
    const Size& size = Director::getInstance()->getWinSize();
    Vec4 clip;
    getViewProjectionMatrix().transformVector(Vec4(src.x, src.y, src.z, 1.0f), &clip);
    // A point in the camera's own plane has no place on the screen.
    if (clip.w == 0.0f) return Vec2::ZERO;
    // Dividing by w gives -1 to 1 across the window, which is then scaled to its size: on a width
    // of 960, 0 becomes 480 and 1 becomes 960.
    return Vec2((clip.x / clip.w + 1.0f) * 0.5f * size.width, (clip.y / clip.w + 1.0f) * 0.5f * size.height);
}

Vec2 Camera::project(const Vec3& src) const {
    Vec2 gl = projectGL(src);
    return Vec2(gl.x, Director::getInstance()->getWinSize().height - gl.y);
}

Vec3 Camera::unproject(const Vec3& src) const {
    Vec3 dst;
    unproject(Director::getInstance()->getWinSize(), &src, &dst);
    return dst;
}

// dst is zeroed before src is read, so the two must be different objects. An empty viewport, a
// matrix without an inverse or a zero w leaves dst at zero.
void Camera::unproject(const Size& viewport, const Vec3* src, Vec3* dst) const {
    if (!src || !dst) return;
    *dst = Vec3::ZERO;
    if (viewport.width == 0 || viewport.height == 0) return;
    // Undoes the window mapping, with y turned over: on a 960 x 640 viewport (480, 320, 0) becomes
    // (0, 0, -1), the centre of the near plane.
    Vec4 ndc(src->x / viewport.width * 2.0f - 1.0f, (viewport.height - src->y) / viewport.height * 2.0f - 1.0f,
             src->z * 2.0f - 1.0f, 1.0f);
    Mat4 inverse = getViewProjectionMatrix();
    if (!inverse.inverse()) return;
    Vec4 world;
    inverse.transformVector(ndc, &world);
    if (world.w == 0.0f) return;
    *dst = Vec3(world.x / world.w, world.y / world.w, world.z / world.w);
}

bool Camera::isVisibleInFrustum(const AABB* aabb) const {
    if (!aabb) return false;
    // Must come before the flag is tested, since this call is what marks the frustum stale after a
    // move.
    const Mat4& vp = getViewProjectionMatrix();
    if (_frustumDirty) {
        _frustum.initFrustum(vp);
        _frustumDirty = false;
    }
    return !_frustum.isOutOfFrustum(*aabb);
}

// For an unturned camera at z 10, view.m[14] is -10, so an origin at z 4 gives -(4 - 10) = 6.
// Origins behind the camera come out negative.
float Camera::getDepthInView(const Mat4& transform) const {
    const Mat4& view = getViewMatrix();
    // The view-space z of the transform's origin; the camera looks down -z.
    return -(view.m[2] * transform.m[12] + view.m[6] * transform.m[13] + view.m[10] * transform.m[14] + view.m[14]);
}

void Camera::setDepth(int8_t depth) {
    if (_depth == depth) return;
    _depth = depth;
    if (_scene) _scene->setCameraOrderDirty();
}

// Depth spans less than 256, so the frame buffer id outweighs it: id 3 with depth 2 gives 770, and
// the window with the initial depth of -1 gives 32511.
int Camera::getRenderOrder() const { return ((_fbo ? _fbo->getFID() : 127) << 8) + _depth; }

void Camera::setScene(Scene* scene) {
    // A repeated call leaves the scene's list and its order untouched.
    if (_scene == scene) return;
    if (_scene) {
        std::erase(_scene->_cameras, this);
        _scene->setCameraOrderDirty();
    }
    _scene = scene;
    if (_scene) {
        _scene->_cameras.push_back(this);
        _scene->setCameraOrderDirty();
    }
}

void Camera::setBackgroundBrush(CameraBackgroundBrush* brush) { retainAssign(_clearBrush, brush); }

void Camera::clearBackground() {
    if (_clearBrush) _clearBrush->drawBackground(this);
}

void Camera::setFrameBufferObject(experimental::FrameBuffer* fbo) {
    retainAssign(_fbo, fbo);
    // The id is part of getRenderOrder, so a new frame buffer can move the camera among the
    // others.
    if (_scene) _scene->setCameraOrderDirty();
}

void Camera::applyViewport() {
    const experimental::Viewport& viewport = _viewport.isEmpty() ? _defaultViewport : _viewport;
    Director* director = Director::getInstanceIfAlive();
    if (viewport.isEmpty() || !director || !director->glReady()) return;
    glViewport(static_cast<GLint>(viewport._left), static_cast<GLint>(viewport._bottom),
               static_cast<GLsizei>(viewport._width), static_cast<GLsizei>(viewport._height));
}

void Camera::apply() {
    applyFrameBufferObject();
    applyViewport();
}

// The scene a camera is entered into keeps it among its cameras.
void Camera::onEnter() {
    // A scene set beforehand is kept here, but onExit drops it however it was set.
    if (!_scene) setScene(getScene());
    Node::onEnter();
}

void Camera::onExit() {
    setScene(nullptr);
    Node::onExit();
}

void Camera::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Brings the change flag up to date before it is copied; the copy then holds until the next
    // visit.
    getViewMatrix();
    _viewProjectionUpdated = _changedSinceVisit;
    _changedSinceVisit = false;
    Node::visit(renderer, parentTransform, parentFlags);
}

} // namespace cocos2d
