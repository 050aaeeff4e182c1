/*
 * Joins a program state to the chain of render states a pass draws over. Binding applies the
 * inherited and own render states first, then the program, its attributes if asked for, and its
 * uniforms; unbind puts back the default render state block. The program state and attribute
 * binding are retained here, while the parent link is not.
 */
#include "renderer/Pass.h"

#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Technique.h"
#include "renderer/Texture2D.h"
#include "renderer/VertexAttribBinding.h"

namespace cocos2d {

Pass* Pass::create(Technique* parent) {
    auto* pass = new Pass();
    pass->setParent(parent);
    // Setting a parent does not make the parent own the pass, so a caller that wants to keep it
    // must retain it or add it to a technique.
    pass->autorelease();
    return pass;
}

Pass* Pass::createWithGLProgramState(Technique* parent, GLProgramState* state) {
    if (!state) return nullptr;
    Pass* pass = create(parent);
    pass->setGLProgramState(state);
    return pass;
}

Pass::~Pass() {
    safeRelease(_glProgramState);
    safeRelease(_vertexAttribBinding);
}

void Pass::setGLProgramState(GLProgramState* state) { retainAssign(_glProgramState, state); }

void Pass::bind(const Mat4& modelView) { bind(modelView, true); }

void Pass::bind(const Mat4& modelView, bool bindAttributes) {
    // Render states are set even when there is no program state to apply.
    RenderState::bind(this);
    if (!_glProgramState) return;
    _glProgramState->applyGLProgram(modelView);
    if (bindAttributes) _glProgramState->applyAttributes();
    _glProgramState->applyUniforms();
}

void Pass::unbind() {
    // getDefault is null until initialize has run, and initialize does nothing if the block
    // exists.
    initialize();
    StateBlock::getDefault()->bind();
}

uint32_t Pass::getHash() const {
    // FNV-1a over what decides how the pass draws.
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xffu;
            hash *= 16777619u;
        }
    };
    GLProgram* program = _glProgramState ? _glProgramState->getGLProgram() : nullptr;
    mix(program ? program->getProgram() : 0);
    // Only the pass's own texture and state block are mixed in, not those of its parents; an
    // absent one counts as 0.
    mix(_texture ? _texture->getName() : 0);
    mix(_state ? _state->getHash() : 0);
    return hash;
}

void Pass::setVertexAttribBinding(VertexAttribBinding* binding) { retainAssign(_vertexAttribBinding, binding); }

Pass* Pass::clone() const {
    Pass* copy = create(nullptr);
    // getParent returns a RenderState, which create does not accept, so the parent is set
    // separately.
    copy->setParent(getParent());
    cloneInto(copy);
    if (_glProgramState) copy->setGLProgramState(_glProgramState->clone());
    copy->setVertexAttribBinding(_vertexAttribBinding);
    return copy;
}

} // namespace cocos2d
