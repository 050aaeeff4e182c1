/*
 * Builds the light nodes and ties the direction of directional and spot lights to the node's
 * rotation. No direction is stored: setting one turns the node, and reading it takes the forward
 * axis back out of the node's transform, so turning the node by other means changes the direction
 * too.
 */
#include "3d/Light.h"

#include <cmath>

#include "3d/Orientation.h"

namespace cocos2d {

namespace {

template <class L>
L* made(const Color3B& color) {
    return createAutoreleased<L>([&color](L* light) {
        light->setColor(color);
        return true;
    });
}

// Turns `node` so that its -z axis points along `dir` (parent space); any up
// vector not along the direction will do.
void pointAlong(Node* node, const Vec3& dir) {
    // For (0, -1, 0) the normalized y has size 1, so z serves as up; for (0, 0, -1) it is 0 and y
    // serves.
    Vec3 up = std::fabs(dir.getNormalized().y) > 0.999f ? Vec3::UNIT_Z : Vec3::UNIT_Y;
    Quaternion quat;
    // When no rotation can be made, the node keeps the one it has.
    if (rotationLookingAlong(dir, up, &quat)) node->setRotationQuat(quat);
}

// Normalized because scale in the transform would otherwise change the length.
Vec3 forward(const Mat4& transform) { return transform.getForwardVector().getNormalized(); }

}  // namespace

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    auto* light = made<DirectionLight>(color);
    light->setDirection(direction);
    return light;
}

void DirectionLight::setDirection(const Vec3& dir) { pointAlong(this, dir); }
Vec3 DirectionLight::getDirection() const { return forward(getNodeToParentTransform()); }
Vec3 DirectionLight::getDirectionInWorld() const { return forward(getNodeToWorldTransform()); }

PointLight* PointLight::create(const Vec3& position, const Color3B& color, float range) {
    auto* light = made<PointLight>(color);
    light->setPosition3D(position);
    light->_range = range;
    return light;
}

SpotLight* SpotLight::create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range) {
    auto* light = made<SpotLight>(color);
    // The direction is a vector, not a target point, so it does not depend on the position set
    // next.
    light->setDirection(direction);
    light->setPosition3D(position);
    light->setInnerAngle(innerAngle);
    light->setOuterAngle(outerAngle);
    light->_range = range;
    return light;
}

void SpotLight::setDirection(const Vec3& dir) { pointAlong(this, dir); }
Vec3 SpotLight::getDirection() const { return forward(getNodeToParentTransform()); }
Vec3 SpotLight::getDirectionInWorld() const { return forward(getNodeToWorldTransform()); }

// The cosine is stored beside the angle, so both must change together; an angle of 0 gives 1,
// matching the initial values.
void SpotLight::setInnerAngle(float angle) {
    _innerAngle = angle;
    _cosInnerAngle = std::cos(angle);
}

void SpotLight::setOuterAngle(float angle) {
    _outerAngle = angle;
    _cosOuterAngle = std::cos(angle);
}

AmbientLight* AmbientLight::create(const Color3B& color) { return made<AmbientLight>(color); }

} // namespace cocos2d
