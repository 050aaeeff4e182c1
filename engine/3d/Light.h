#pragma once

#include "2d/Node.h"

namespace cocos2d {

enum class LightType { DIRECTIONAL = 0, POINT = 1, SPOT = 2, AMBIENT = 3 };

// Which lights light a node: a light lights the nodes whose light mask holds
// its flag.
enum class LightFlag {
    LIGHT0 = 1,
    LIGHT1 = 1 << 1,
    LIGHT2 = 1 << 2,
    LIGHT3 = 1 << 3,
    LIGHT4 = 1 << 4,
    LIGHT5 = 1 << 5,
    LIGHT6 = 1 << 6,
    LIGHT7 = 1 << 7,
    LIGHT8 = 1 << 8,
    LIGHT9 = 1 << 9,
    LIGHT10 = 1 << 10,
    LIGHT11 = 1 << 11,
    LIGHT12 = 1 << 12,
    LIGHT13 = 1 << 13,
    LIGHT14 = 1 << 14,
    LIGHT15 = 1 << 15,
};

// A light node: its colour is the node's colour. Lights are state here: 3D
// drawing, which they would light, is not done by this engine.
class BaseLight : public Node {
public:
    virtual LightType getLightType() const = 0;

    float getIntensity() const { return _intensity; }
    void setIntensity(float intensity) { _intensity = intensity; }
    LightFlag getLightFlag() const { return _lightFlag; }
    void setLightFlag(LightFlag flag) { _lightFlag = flag; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

protected:
    BaseLight() = default;

private:
    float _intensity = 1.0f;
    LightFlag _lightFlag = LightFlag::LIGHT0;
    bool _enabled = true;
};

// Light from one direction everywhere.
class DirectionLight : public BaseLight {
public:
    static DirectionLight* create(const Vec3& direction, const Color3B& color);

    DirectionLight() = default;

    LightType getLightType() const override { return LightType::DIRECTIONAL; }
    // The direction is the node's -z axis, in its parent's space: setting it
    // turns the node.
    void setDirection(const Vec3& dir);
    Vec3 getDirection() const;
    Vec3 getDirectionInWorld() const;
};

// Light from the node's position, fading out at its range.
class PointLight : public BaseLight {
public:
    static PointLight* create(const Vec3& position, const Color3B& color, float range);

    PointLight() = default;

    LightType getLightType() const override { return LightType::POINT; }
    float getRange() const { return _range; }
    void setRange(float range) { _range = range; }

private:
    float _range = 0;
};

// A cone of light from the node's position: full within the inner angle,
// fading out to the outer one (both measured from the axis, in radians).
class SpotLight : public BaseLight {
public:
    static SpotLight* create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range);

    SpotLight() = default;

    LightType getLightType() const override { return LightType::SPOT; }
    void setDirection(const Vec3& dir);
    Vec3 getDirection() const;
    Vec3 getDirectionInWorld() const;
    float getRange() const { return _range; }
    void setRange(float range) { _range = range; }
    void setInnerAngle(float angle);
    float getInnerAngle() const { return _innerAngle; }
    float getCosInnerAngle() const { return _cosInnerAngle; }
    void setOuterAngle(float angle);
    float getOuterAngle() const { return _outerAngle; }
    float getCosOuterAngle() const { return _cosOuterAngle; }

private:
    float _range = 0;
    float _innerAngle = 0;
    float _cosInnerAngle = 1;
    float _outerAngle = 0;
    float _cosOuterAngle = 1;
};

// Light from everywhere, the same on every face.
class AmbientLight : public BaseLight {
public:
    static AmbientLight* create(const Color3B& color);

    AmbientLight() = default;

    LightType getLightType() const override { return LightType::AMBIENT; }
};

} // namespace cocos2d
