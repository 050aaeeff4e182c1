#pragma once

#include "math/Mat4.h"
#include "math/Vec2.h"

namespace cocos2d {

class Scheduler;

// The director's three matrix stacks.
enum class MATRIX_STACK_TYPE {
    MATRIX_STACK_MODELVIEW,
    MATRIX_STACK_PROJECTION,
    MATRIX_STACK_TEXTURE,
};

// The running director as the floors below the scene graph (base, platform,
// renderer) reach it: its clock, its scheduler, its content scale, its
// matrices and how window points map to GL ones. The director
// (2d/Director.h) is the one implementation; these floors never name it.
class DirectorProtocol {
public:
    // The director while one lives, else null.
    static DirectorProtocol* current() { return s_current; }

    virtual Scheduler* getScheduler() const = 0;
    // Frames drawn so far, and the seconds meant between two.
    virtual unsigned int getTotalFrames() const = 0;
    virtual float getAnimationInterval() const = 0;
    // Pixels per point.
    virtual float getContentScaleFactor() const = 0;
    // Between window (origin top-left) and GL (origin bottom-left)
    // coordinates of the z = 0 plane, through the current projection.
    virtual Vec2 convertToGL(const Vec2& uiPoint) = 0;
    virtual Vec2 convertToUI(const Vec2& glPoint) = 0;
    // The top of a matrix stack; the identity for an unknown type.
    virtual const Mat4& getMatrix(MATRIX_STACK_TYPE type) const = 0;

protected:
    DirectorProtocol() = default;
    virtual ~DirectorProtocol() = default;
    static void setCurrent(DirectorProtocol* director) { s_current = director; }

private:
    inline static DirectorProtocol* s_current = nullptr;
};

} // namespace cocos2d
