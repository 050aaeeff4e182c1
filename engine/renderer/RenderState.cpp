/*
 * Keeps the fixed-function settings and texture that a material, technique or pass contributes,
 * and applies them along the chain of parents. Binding climbs to the root first and sets GL on the
 * way back down, so a nearer state overwrites a farther one. Parent and child hold plain pointers
 * to each other, which setParent and the destructor must keep in step. One shared default block,
 * made by initialize and dropped by finalize, serves as the state to return to.
 */
#include "renderer/RenderState.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "base/Console.h"
#include "platform/Properties.h"
#include "renderer/GLStateCache.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

RenderState::StateBlock* RenderState::StateBlock::s_defaultState = nullptr;

namespace {

struct NamedFactor {
    const char* name;
    GLenum factor;
};
constexpr NamedFactor kBlendFactors[] = {
    {"GL_ZERO", GL_ZERO},
    {"GL_ONE", GL_ONE},
    {"GL_SRC_COLOR", GL_SRC_COLOR},
    {"GL_ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
    {"GL_DST_COLOR", GL_DST_COLOR},
    {"GL_ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR},
    {"GL_SRC_ALPHA", GL_SRC_ALPHA},
    {"GL_ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
    {"GL_DST_ALPHA", GL_DST_ALPHA},
    {"GL_ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
};

// Matches the exact spelling, case included. `out` is written only on success.
bool blendFactor(const char* name, GLenum* out) {
    for (const NamedFactor& f : kBlendFactors) {
        if (std::strcmp(f.name, name) == 0) {
            *out = f.factor;
            return true;
        }
    }
    return false;
}

void setCapability(GLenum capability, bool enabled) {
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

void RenderState::StateBlock::setProperties(Properties* renderState) {
    if (!renderState) return;
    renderState->rewind();
    while (const char* name = renderState->getNextProperty()) {
        const char* value = renderState->getString();
        // Read only after blendFactor has returned true and filled it. A blend factor that is not
        // in the table falls through to the log, and the block keeps the factor it had.
        GLenum factor;
        if (std::strcmp(name, "blend") == 0)
            _blend = renderState->getBool();
        else if (std::strcmp(name, "depthTest") == 0)
            _depthTest = renderState->getBool();
        else if (std::strcmp(name, "depthWrite") == 0)
            _depthWrite = renderState->getBool(nullptr, true);
        else if (std::strcmp(name, "cullFace") == 0)
            _cullFace = renderState->getBool();
        else if (std::strcmp(name, "blendSrc") == 0 && value && blendFactor(value, &factor))
            _blendFunc.src = factor;
        else if (std::strcmp(name, "blendDst") == 0 && value && blendFactor(value, &factor))
            _blendFunc.dst = factor;
        else
            log("RenderState: unknown render state \"%s = %s\"", name, value ? value : "");
    }
    renderState->rewind();
}

void RenderState::StateBlock::bind() const {
    if (GL::contextId() == 0) return;
    // A block sets all its switches, not just those a file named. A pass block that mentions only
    // blend therefore also turns off a depth test its material turned on, because its own
    // `_depthTest` is still false.
    setCapability(GL_BLEND, _blend);
    if (_blend) glBlendFunc(_blendFunc.src, _blendFunc.dst);
    setCapability(GL_DEPTH_TEST, _depthTest);
    // GL's depth mask also governs glClear, so a pass that turns depth writes off must be unbound
    // before the depth buffer can be cleared.
    glDepthMask(_depthWrite ? GL_TRUE : GL_FALSE);
    setCapability(GL_CULL_FACE, _cullFace);
}

unsigned int RenderState::StateBlock::getHash() const {
    // The four switches take bits 0 to 3, the source factor bits 4 to 15 and the destination
    // factor bits 16 to 27. Blending with depth writes, GL_SRC_ALPHA (0x302) and
    // GL_ONE_MINUS_SRC_ALPHA (0x303) gives 5 | 0x3020 | 0x3030000 = 0x3033025.
    return (_blend ? 1u : 0u) | (_depthTest ? 2u : 0u) | (_depthWrite ? 4u : 0u) | (_cullFace ? 8u : 0u) |
           (static_cast<unsigned int>(_blendFunc.src & 0xfff) << 4) |
           (static_cast<unsigned int>(_blendFunc.dst & 0xfff) << 16);
}

void RenderState::initialize() {
    if (StateBlock::s_defaultState) return;
    StateBlock::s_defaultState = new StateBlock();
}

void RenderState::finalize() {
    if (!StateBlock::s_defaultState) return;
    StateBlock::s_defaultState->release();
    // Cleared so that a later initialize makes a new block and a second finalize does nothing.
    StateBlock::s_defaultState = nullptr;
}

RenderState::~RenderState() {
    // Children may outlive their parent; without this their next bind would follow a pointer to
    // freed memory.
    for (RenderState* child : _children) child->_parent = nullptr;
    if (_parent) _parent->_children.erase(this);
    safeRelease(_texture);
    safeRelease(_state);
}

void RenderState::setTexture(Texture2D* texture) { retainAssign(_texture, texture); }

void RenderState::setParent(RenderState* parent) {
    // Climbs from the proposed parent to its root. Meeting this state on the way would close a
    // loop, and bind and getTopmost would then never end. A null parent skips the walk and simply
    // detaches.
    for (RenderState* p = parent; p; p = p->_parent) {
        if (p == this) {
            log("RenderState: a state cannot draw over itself");
            return;
        }
    }
    if (_parent) _parent->_children.erase(this);
    _parent = parent;
    if (_parent) _parent->_children.insert(this);
}

RenderState* RenderState::getTopmost(RenderState* below) {
    // For a pass under a technique under a material, `below` = material gives the technique,
    // `below` = technique gives the pass itself, and null gives the material.
    RenderState* state = this;
    while (state->_parent && state->_parent != below) state = state->_parent;
    return state;
}

RenderState::StateBlock* RenderState::getStateBlock() {
    // Asking for the block has an effect: from then on this state sets every switch when bound,
    // where before it left them to its parents.
    if (!_state) _state = new StateBlock();
    return _state;
}

void RenderState::bind(Pass* pass) {
    if (!pass) return;
    // Topmost first, so the nearest state wins.
    if (_parent) _parent->bind(pass);
    bindOwn();
}

void RenderState::bindOwn() const {
    // A state without a texture leaves the one a parent bound on unit 0.
    if (_texture) GL::bindTexture2DN(0, _texture->getName());
    if (_state) _state->bind();
}

void RenderState::cloneInto(RenderState* target) const {
    target->setTexture(_texture);
    // Without a block here the target is not given one, so the copy keeps inheriting too. The
    // settings are copied one by one into the target's own block, so later changes to either do
    // not reach the other; the texture is shared.
    if (_state) {
        StateBlock* block = target->getStateBlock();
        block->_blend = _state->_blend;
        block->_blendFunc = _state->_blendFunc;
        block->_depthTest = _state->_depthTest;
        block->_depthWrite = _state->_depthWrite;
        block->_cullFace = _state->_cullFace;
    }
}

} // namespace cocos2d
