#pragma once

#include <cstdint>

#include "base/Ref.h"

namespace cocos2d {
namespace experimental {

// A rectangle of the window in pixels that a camera draws into.
struct Viewport {
    float _left = 0;
    float _bottom = 0;
    float _width = 0;
    float _height = 0;

    Viewport() = default;
    Viewport(float left, float bottom, float width, float height)
        : _left(left), _bottom(bottom), _width(width), _height(height) {}
    bool isEmpty() const { return _width <= 0 || _height <= 0; }
};

// Where a camera draws other than the window. A placeholder until off-screen
// targets are built: an id, which orders the cameras drawing into it, and a
// size; it owns no GL object.
class FrameBuffer : public Ref {
public:
    static FrameBuffer* create(uint8_t fid, unsigned int width, unsigned int height) {
        auto* buffer = new FrameBuffer(fid, width, height);
        buffer->autorelease();
        return buffer;
    }

    uint8_t getFID() const { return _fid; }
    unsigned int getWidth() const { return _width; }
    unsigned int getHeight() const { return _height; }

private:
    FrameBuffer(uint8_t fid, unsigned int width, unsigned int height) : _fid(fid), _width(width), _height(height) {}

    uint8_t _fid;
    unsigned int _width;
    unsigned int _height;
};

}  // namespace experimental
}  // namespace cocos2d
