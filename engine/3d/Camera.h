#pragma once

#include <cstdint>

#include "2d/Node.h"
#include "math/Frustum.h"
#include "renderer/FrameBuffer.h"

namespace cocos2d {

class CameraBackgroundBrush;
class Scene;

// Which cameras draw a node: a node is drawn by the cameras whose flag is in
// its camera mask.
enum class CameraFlag {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A camera node: the view (from its world transform) and the projection with
// which the part of a scene its flag selects is seen, what it clears the
// background with, and where it draws. A scene draws once per camera in it
// (Scene::render) with the camera's view-projection; the viewport, the
// background brush and the frame buffer take no part in drawing.
class Camera : public Node {
public:
    enum class Type { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    // Field of view in degrees along y.
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    // A view of zoomX x zoomY units from the camera's origin.
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    // A camera set up as the director's projection sets the window up.
    static Camera* create();
    // The running scene's default camera, or null.
    static Camera* getDefaultCamera();
    // The camera drawing a scene right now: set only while a scene is visited.
    static const Camera* getVisitingCamera() { return _visitingCamera; }
    static const experimental::Viewport& getDefaultViewport() { return _defaultViewport; }
    static void setDefaultViewport(const experimental::Viewport& viewport) { _defaultViewport = viewport; }

    Camera();
    ~Camera() override;

    bool initDefault();
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }
    float getNearPlane() const { return _nearPlane; }
    float getFarPlane() const { return _farPlane; }

    // Turns the camera, at its position, towards `target` (world space).
    virtual void lookAt(const Vec3& target, const Vec3& up = Vec3::UNIT_Y);

    const Mat4& getProjectionMatrix() const { return _projection; }
    // The inverse of the camera's world transform.
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    // Multiplies the projection by `mat` (set in place of none).
    void setAdditionalProjection(const Mat4& mat);
    // Whether the last visit found the view or the projection changed.
    bool isViewProjectionUpdated() const { return _viewProjectionUpdated; }

    // World point to window point against the director's window size: UI
    // coordinates (origin top left) and GL ones (origin bottom left).
    Vec2 project(const Vec3& src) const;
    Vec2 projectGL(const Vec3& src) const;
    // Window point (UI coordinates, z the depth from 0 at the near plane to 1
    // at the far one) back to world space.
    Vec3 unproject(const Vec3& src) const;
    void unproject(const Size& viewport, const Vec3* src, Vec3* dst) const;
    bool isVisibleInFrustum(const AABB* aabb) const;
    // The depth of a transform's origin in view space (distance along the
    // view direction).
    float getDepthInView(const Mat4& transform) const;

    // Cameras of greater depth draw later; a signed byte as the engine keeps it.
    void setDepth(int8_t depth);
    int8_t getDepth() const { return _depth; }
    // The frame buffer's id (the window's 127 without one), then the depth.
    int getRenderOrder() const;

    void setScene(Scene* scene);
    void setBackgroundBrush(CameraBackgroundBrush* brush);
    CameraBackgroundBrush* getBackgroundBrush() const { return _clearBrush; }
    void clearBackground();

    void setFrameBufferObject(experimental::FrameBuffer* fbo);
    experimental::FrameBuffer* getFrameBufferObject() const { return _fbo; }
    void setViewport(const experimental::Viewport& viewport) { _viewport = viewport; }
    const experimental::Viewport& getViewport() const { return _viewport; }
    // The frame buffer has no GL object to bind: nothing happens.
    void applyFrameBufferObject() {}
    // The camera's viewport, else the default one, set on the GL context
    // when there is one.
    void applyViewport();
    void apply();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    static const Camera* _visitingCamera;

private:
    friend class Scene;
    void viewProjectionChanged() { _viewProjectionDirty = _frustumDirty = _changedSinceVisit = true; }

    Scene* _scene = nullptr;
    Type _type = Type::PERSPECTIVE;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    Mat4 _projection;
    float _nearPlane = 0, _farPlane = 0;
    // View and view-projection are worked out when asked for after the
    // world transform changed.
    mutable Mat4 _viewWorld;  // the world transform the view was made from
    mutable Mat4 _view;
    mutable Mat4 _viewProjection;
    mutable bool _viewProjectionDirty = true;
    mutable bool _changedSinceVisit = true;
    mutable Frustum _frustum;
    mutable bool _frustumDirty = true;
    bool _viewProjectionUpdated = false;
    int8_t _depth = -1;
    CameraBackgroundBrush* _clearBrush = nullptr;
    experimental::FrameBuffer* _fbo = nullptr;
    experimental::Viewport _viewport;

    static experimental::Viewport _defaultViewport;
};

} // namespace cocos2d
