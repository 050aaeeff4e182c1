#pragma once

#include <cstdint>

#include "math/Mat4.h"
#include "renderer/RenderState.h"

namespace cocos2d {

class GLProgramState;
class Technique;
class VertexAttribBinding;

// One draw of a technique: a program state with the render states it draws
// over.
class Pass : public RenderState {
public:
    // A pass without a program state drawing over `parent` (may be null),
    // autoreleased.
    static Pass* create(Technique* parent);
    // The same drawing with `state`; null for a null state.
    static Pass* createWithGLProgramState(Technique* parent, GLProgramState* state);

    ~Pass() override;

    // Retained.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _glProgramState; }

    // Binds the render states (topmost first), makes the program current
    // with `modelView` for its built-in uniforms and sets the uniform
    // values; with `bindAttributes` also the vertex attributes.
    void bind(const Mat4& modelView);
    void bind(const Mat4& modelView, bool bindAttributes);
    // Returns GL to the default state block's settings.
    void unbind();

    // Equal for passes drawing with the same program, texture and settings.
    uint32_t getHash() const;

    // Retained; the engine draws nothing through it yet.
    void setVertexAttribBinding(VertexAttribBinding* binding);
    VertexAttribBinding* getVertexAttributeBinding() const { return _vertexAttribBinding; }

    // A new pass with a clone of the program state, the same texture and
    // settings, drawing over the same parent; autoreleased.
    Pass* clone() const;

private:
    Pass() = default;

    GLProgramState* _glProgramState = nullptr;
    VertexAttribBinding* _vertexAttribBinding = nullptr;
};

} // namespace cocos2d
