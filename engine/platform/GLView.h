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

// How the design resolution is fitted into the frame. With the frame F and
// the design size D asked for, sx = F.width / D.width, sy = F.height / D.height:
//   EXACT_FIT     stretched: scales sx and sy; everything is visible.
//   NO_BORDER     filled and cropped: both scales max(sx, sy); the visible
//                 size is F / scale, centred in the design area (the origin
//                 is half of what is cut off).
//   SHOW_ALL      fitted inside with borders: both scales min(sx, sy); the
//                 viewport is centred in the frame.
//   FIXED_HEIGHT  both scales sy; the design width becomes ceil(F.width / sy).
//   FIXED_WIDTH   both scales sx; the design height becomes ceil(F.height / sx).
// Except under NO_BORDER the visible size is the design size and the origin
// is (0, 0). The viewport, in frame pixels, is the design size times the
// scales, centred in the frame.
enum class ResolutionPolicy {
    EXACT_FIT,
    NO_BORDER,
    SHOW_ALL,
    FIXED_HEIGHT,
    FIXED_WIDTH,
    UNKNOWN,
};

// The surface the director draws into: its frame (the window's size in
// pixels, before the zoom), the design resolution the game lays itself out
// in, and how one maps to the other. Points are design-resolution units.
//
// Until a design resolution is set the design size follows the frame, at
// scale 1. A design resolution stays when the frame is resized: the scales,
// viewport and visible area are derived again, and the director's window
// size and projection follow.
class GLView : public Ref {
public:
    static void setGLContextAttrs(GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual bool windowShouldClose() = 0;
    virtual void pollEvents() = 0;

    // --- frame ------------------------------------------------------------------
    virtual const Size& getFrameSize() const { return _frameSize; }
    // Sizes that are not positive and finite are refused with a log line.
    virtual void setFrameSize(float width, float height);
    float getFrameZoomFactor() const { return _frameZoomFactor; }
    // The window is the frame times the zoom; a zoom that is not positive
    // and finite is refused with a log line.
    virtual void setFrameZoomFactor(float zoomFactor);

    // --- design resolution -------------------------------------------------------
    // Sizes that are not positive and finite, and UNKNOWN or values outside
    // the enumeration, are refused with a log line and change nothing.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size in effect (FIXED_HEIGHT and FIXED_WIDTH widen or
    // heighten the one asked for to the frame's shape).
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The part of the design area shown in the frame, in points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;
    // Where the design area lies in the frame, in frame pixels.
    const Rect& getViewPortRect() const { return _viewPortRect; }

    // The ratio of the game's resource pixels to points, kept for scripts;
    // false, changing nothing, unless positive and finite. 1 at first.
    virtual bool setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // A desktop frame has one pixel per screen pixel.
    bool isRetinaDisplay() const { return false; }
    int getRetinaFactor() const { return 1; }

    // --- viewport and scissor --------------------------------------------------------
    // A rectangle in points set on GL (when the view has a context) as
    // x * scaleX * zoom + viewport x * zoom, and likewise for y, with the
    // width and height times the scale and the zoom.
    void setViewPortInPoints(float x, float y, float w, float h);
    void setScissorInPoints(float x, float y, float w, float h);
    // The scissor rectangle last set through setScissorInPoints, in points.
    const Rect& getScissorRect() const { return _scissorRect; }
    // Whether GL's scissor test is on; false without a context.
    bool isScissorEnabled();

    // --- window ---------------------------------------------------------------------
    const std::string& getViewName() const { return _viewName; }
    // Also the window's title.
    virtual void setViewName(const std::string& name) { _viewName = name; }
    // Shows or hides the pointer over the window.
    virtual void setCursorVisible(bool visible) { _cursorVisible = visible; }
    bool isCursorVisible() const { return _cursorVisible; }
    // A desktop has no on-screen keyboard: the state asked for is kept.
    void setIMEKeyboardState(bool open) { _imeKeyboardOpen = open; }
    bool isIMEKeyboardOpen() const { return _imeKeyboardOpen; }

protected:
    // Derives the scales, design size, viewport and visible area from the
    // frame and the design size asked for, and tells the director.
    void updateDesignResolutionSize();

    std::string _viewName;
    Size _frameSize;
    float _frameZoomFactor = 1.0f;

private:
    Size _requestedDesignSize;
    Size _designResolutionSize;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPortRect;
    float _contentScaleFactor = 1.0f;
    Rect _scissorRect;
    bool _cursorVisible = true;
    bool _imeKeyboardOpen = false;
};

} // namespace cocos2d
