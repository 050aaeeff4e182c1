/*
 * Maps the design resolution a game lays itself out in onto the frame it is shown in. The setters
 * for frame size and design size check their input and end in updateDesignResolutionSize, which
 * derives scales, design size and viewport together and tells the director if this is its view.
 * The visible area and the conversion from points to GL's window pixels read those derived values,
 * so they follow the last accepted input. The zoom stays out of the scales and is applied only
 * when pixels are computed.
 */
#include "platform/GLView.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "2d/Director.h"
#include "base/Console.h"

namespace cocos2d {

// In the order red, green, blue, alpha, depth, stencil. One set serves the whole process and is
// read when a window is created, so a later change does not reach windows already open.
static GLContextAttrs s_contextAttrs = {8, 8, 8, 8, 24, 8};

void GLView::setGLContextAttrs(GLContextAttrs& attrs) { s_contextAttrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return s_contextAttrs; }

// Infinity would pass the comparison alone, so isfinite is needed too; sizes and zooms accepted
// here later serve as divisors.
static bool positiveFinite(float value) { return std::isfinite(value) && value > 0.0f; }

void GLView::setFrameSize(float width, float height) {
    if (!positiveFinite(width) || !positiveFinite(height)) {
        log("GLView: frame size %g x %g refused", width, height);
        return;
    }
    _frameSize = Size(width, height);
    updateDesignResolutionSize();
}

void GLView::setFrameZoomFactor(float zoomFactor) {
    if (!positiveFinite(zoomFactor)) {
        log("GLView: frame zoom %g refused", zoomFactor);
        return;
    }
    _frameZoomFactor = zoomFactor;
    // The viewport is set in window pixels, which the zoom changes.
    if (Director* director = Director::getInstanceIfAlive(); director && director->getOpenGLView() == this)
        director->setViewport();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    int index = static_cast<int>(policy);
    // UNKNOWN is the last enumerator, so the range test turns away both it and numbers cast from
    // outside the enumeration.
    if (!positiveFinite(width) || !positiveFinite(height) || index < 0 ||
        index >= static_cast<int>(ResolutionPolicy::UNKNOWN)) {
        log("GLView: design resolution %g x %g with policy %d refused", width, height, index);
        return;
    }
    _requestedDesignSize = Size(width, height);
    _resolutionPolicy = policy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
    const Size& frame = _frameSize;
    bool policy = _resolutionPolicy != ResolutionPolicy::UNKNOWN;
    // Starts from the size asked for, not from the last result, so that repeated resizes do not
    // build on an earlier ceil.
    _designResolutionSize = policy ? _requestedDesignSize : frame;
    _scaleX = _scaleY = 1.0f;
    // A view made with an empty frame has nothing to scale to.
    if (policy && frame.width > 0 && frame.height > 0) {
        _scaleX = frame.width / _designResolutionSize.width;
        _scaleY = frame.height / _designResolutionSize.height;
        // With a 1280 x 720 frame and a 960 x 640 design the scales start as 1.333 and 1.125.
        // SHOW_ALL takes 1.125 and gets a viewport 1080 wide at x = 100; FIXED_HEIGHT gets a
        // design width of ceil(1137.8) = 1138.
        switch (_resolutionPolicy) {
            case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
            case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
            case ResolutionPolicy::FIXED_HEIGHT:
                _scaleX = _scaleY;
                _designResolutionSize.width = std::ceil(frame.width / _scaleX);
                break;
            case ResolutionPolicy::FIXED_WIDTH:
                _scaleY = _scaleX;
                _designResolutionSize.height = std::ceil(frame.height / _scaleY);
                break;
            case ResolutionPolicy::EXACT_FIT:
            case ResolutionPolicy::UNKNOWN: break;
        }
    }
    float viewWidth = _designResolutionSize.width * _scaleX;
    float viewHeight = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((frame.width - viewWidth) / 2, (frame.height - viewHeight) / 2, viewWidth, viewHeight);

    if (Director* director = Director::getInstanceIfAlive(); director && director->getOpenGLView() == this)
        director->viewResized();
}

Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER && _frameSize.width > 0 && _frameSize.height > 0)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    // For a 960 x 640 design in a 1280 x 720 frame the scale is 1.333, the visible height 540 and
    // the origin (0, 50).
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((_designResolutionSize.width - visible.width) / 2,
                    (_designResolutionSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const {
    Vec2 origin = getVisibleOrigin();
    Size size = getVisibleSize();
    return Rect(origin.x, origin.y, size.width, size.height);
}

bool GLView::setContentScaleFactor(float scaleFactor) {
    if (!positiveFinite(scaleFactor)) return false;
    _contentScaleFactor = scaleFactor;
    return true;
}

// A rectangle in points as GL's window pixels: x, y, width, height.
struct PixelRect {
    GLint x, y;
    GLsizei width, height;
};

// Truncated toward zero as GL's integers, within their range (a script may
// pass infinities).
static GLint glInteger(double value, double lowest) {
    // clamp hands a NaN back unchanged, and casting that to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<GLint>(std::clamp(value, lowest, 2147483647.0));
}

static PixelRect toPixels(float x, float y, float w, float h, float scaleX, float scaleY, const Rect& viewPort,
                          float zoom) {
    // For example x = 10 at scale 2, with the viewport at 40 and zoom 0.5, gives 10 * 2 * 0.5 + 40
    // * 0.5 = 30.
    return {glInteger(double(x) * scaleX * zoom + double(viewPort.origin.x) * zoom, -2147483648.0),
            glInteger(double(y) * scaleY * zoom + double(viewPort.origin.y) * zoom, -2147483648.0),
            glInteger(double(w) * scaleX * zoom, 0.0), glInteger(double(h) * scaleY * zoom, 0.0)};
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    if (!isOpenGLReady()) return;
    PixelRect r = toPixels(x, y, w, h, _scaleX, _scaleY, _viewPortRect, _frameZoomFactor);
    glViewport(r.x, r.y, r.width, r.height);
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    // Kept even without a context, so getScissorRect still reports it.
    _scissorRect.setRect(x, y, w, h);
    if (!isOpenGLReady()) return;
    PixelRect r = toPixels(x, y, w, h, _scaleX, _scaleY, _viewPortRect, _frameZoomFactor);
    glScissor(r.x, r.y, r.width, r.height);
}

bool GLView::isScissorEnabled() { return isOpenGLReady() && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }

} // namespace cocos2d
