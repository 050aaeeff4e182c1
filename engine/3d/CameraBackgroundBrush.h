#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"

namespace cocos2d {

class Camera;
class CameraBackgroundColorBrush;
class CameraBackgroundDepthBrush;
class CameraBackgroundSkyBoxBrush;
class TextureCube;

// What a camera clears its viewport with before drawing: nothing, a depth, a
// colour and a depth, or a sky box. Clearing happens on the GL context when
// there is one; without one there is nothing to clear.
class CameraBackgroundBrush : public Ref {
public:
    enum class BrushType { NONE, DEPTH, COLOR, SKYBOX };

    static CameraBackgroundBrush* createNoneBrush();
    static CameraBackgroundDepthBrush* createDepthBrush(float depth = 1.0f);
    static CameraBackgroundColorBrush* createColorBrush(const Color4F& color, float depth);
    // Null when one of the six images cannot be loaded.
    static CameraBackgroundSkyBoxBrush* createSkyboxBrush(const std::string& positiveX, const std::string& negativeX,
                                                          const std::string& positiveY, const std::string& negativeY,
                                                          const std::string& positiveZ, const std::string& negativeZ);

    CameraBackgroundBrush() = default;

    virtual BrushType getBrushType() const { return BrushType::NONE; }
    virtual void drawBackground(Camera* camera) { (void)camera; }
    virtual bool init() { return true; }
};

class CameraBackgroundDepthBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundDepthBrush* create(float depth);

    CameraBackgroundDepthBrush() = default;

    BrushType getBrushType() const override { return BrushType::DEPTH; }
    void drawBackground(Camera* camera) override;
    float getDepth() const { return _depth; }
    void setDepth(float depth) { _depth = depth; }

protected:
    // Clears the depth buffer to the brush's depth, and with `colour` the
    // colour buffer too.
    void clear(const Color4F* colour) const;

    float _depth = 0;
};

class CameraBackgroundColorBrush : public CameraBackgroundDepthBrush {
public:
    static CameraBackgroundColorBrush* create(const Color4F& color, float depth);

    CameraBackgroundColorBrush() = default;

    BrushType getBrushType() const override { return BrushType::COLOR; }
    void drawBackground(Camera* camera) override;
    const Color4F& getColor() const { return _color; }
    void setColor(const Color4F& color) { _color = color; }

private:
    Color4F _color;
};

// A sky box: six images on the faces of a cube map around the camera.
// Drawing it is 3D drawing, which this engine does not do: drawBackground
// leaves the viewport as it is.
class CameraBackgroundSkyBoxBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundSkyBoxBrush* create();
    // Null when one of the six images cannot be loaded.
    static CameraBackgroundSkyBoxBrush* create(const std::string& positiveX, const std::string& negativeX,
                                               const std::string& positiveY, const std::string& negativeY,
                                               const std::string& positiveZ, const std::string& negativeZ);

    CameraBackgroundSkyBoxBrush() = default;
    ~CameraBackgroundSkyBoxBrush() override;

    BrushType getBrushType() const override { return BrushType::SKYBOX; }
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }

private:
    TextureCube* _texture = nullptr;
};

}  // namespace cocos2d
