#pragma once

#include <cstdint>

#include "base/Types.h"

namespace cocos2d {

// Flags of GL::enableVertexAttribs: bit i stands for attribute array i.
enum {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX =
        VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD,
};

// The GL context the engine draws with, and the part of its state the engine
// caches to skip redundant calls. Nothing here calls GL without a current
// context: in a headless run every call does nothing.
namespace GL {

// The most attribute arrays enableVertexAttribs switches.
constexpr int MAX_ATTRIBUTES = 16;

// An id for the current context, new for each context a view makes; 0 while
// none is current. Objects that hold GL names made under one context keep
// its id and never touch GL under another.
unsigned int contextId();
// Called by a view once its context is current and GL's entry points are
// loaded: the state cache starts afresh. `defaultFramebuffer` is what stands
// for the window: 0 for a window's own, an offscreen view's framebuffer
// object otherwise. Returns the context's id.
unsigned int contextCreated(GLuint defaultFramebuffer = 0);
// Called by a view whose context goes away; ignored unless `id` is current.
void contextDestroyed(unsigned int id);

// Texture units a program may sample from, all stages together (0 without a
// context).
int maxTextureUnits();

// The current context's framebuffer that stands for the window.
GLuint defaultFramebuffer();
// Binds `framebuffer` for drawing and reading; 0 binds the default one, so
// that whatever binds or restores "the window" finds an offscreen view's
// framebuffer object rather than one that does not exist.
void bindFramebuffer(GLuint framebuffer);

// Forgets the cached state; for code that changed it with direct GL calls.
void invalidateStateCache();

void useProgram(GLuint program);
// Also forgets the program if it is the one in use.
void deleteProgram(GLuint program);
// Binds the 2D texture `textureId` to `textureUnit`; unit 0 is left active.
void bindTexture2DN(GLuint textureUnit, GLuint textureId);
// Switches attribute array i on when bit i of `flags` is set, off otherwise.
// An array whose pointer reads client memory (no vertex buffer was bound
// when it was set) stays off: the engine only draws from vertex buffers, and
// a pointer into client memory could make GL read memory nobody owns.
void enableVertexAttribs(uint32_t flags);

} // namespace GL

} // namespace cocos2d
