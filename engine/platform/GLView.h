#pragma once

#include <string>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace cocos2d {

struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
};

// The surface the director draws into.
class GLView : public Ref {
public:
    static void setGLContextAttrs(GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual bool windowShouldClose() = 0;
    virtual void pollEvents() = 0;

    virtual const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height) { _frameSize = Size(width, height); }
    const std::string& getViewName() const { return _viewName; }
    void setViewName(const std::string& name) { _viewName = name; }
    float getFrameZoomFactor() const { return _frameZoomFactor; }

protected:
    std::string _viewName;
    Size _frameSize;
    float _frameZoomFactor = 1.0f;
};

} // namespace cocos2d
