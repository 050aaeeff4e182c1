#include "renderer/GLStateCache.h"

#include <GL/glew.h>

namespace cocos2d {
namespace GL {

namespace {

unsigned int s_lastContext = 0;
unsigned int s_currentContext = 0;
int s_maxAttributes = 0;
int s_maxTextureUnits = 0;
GLuint s_defaultFramebuffer = 0;

GLuint s_currentProgram = 0;
// The arrays enableVertexAttribs has switched on.
uint32_t s_attributeFlags = 0;

} // namespace

unsigned int contextId() { return s_currentContext; }

unsigned int contextCreated(GLuint defaultFramebuffer) {
    s_currentContext = ++s_lastContext;
    s_defaultFramebuffer = defaultFramebuffer;
    GLint attributes = 0, units = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    s_maxAttributes = attributes < MAX_ATTRIBUTES ? attributes : MAX_ATTRIBUTES;
    s_maxTextureUnits = units;
    invalidateStateCache();
    return s_currentContext;
}

void contextDestroyed(unsigned int id) {
    if (id == 0 || id != s_currentContext) return;
    s_currentContext = 0;
    s_maxAttributes = 0;
    s_maxTextureUnits = 0;
    s_defaultFramebuffer = 0;
    invalidateStateCache();
}

int maxTextureUnits() { return s_maxTextureUnits; }

GLuint defaultFramebuffer() { return s_defaultFramebuffer; }

void bindFramebuffer(GLuint framebuffer) {
    if (!s_currentContext) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer ? framebuffer : s_defaultFramebuffer);
}

void invalidateStateCache() {
    s_currentProgram = 0;
    s_attributeFlags = 0;
    if (!s_currentContext) return;
    // The cache knows nothing: make GL match what it assumes.
    glUseProgram(0);
    for (int i = 0; i < s_maxAttributes; ++i) glDisableVertexAttribArray(i);
}

void useProgram(GLuint program) {
    if (!s_currentContext || program == s_currentProgram) return;
    s_currentProgram = program;
    glUseProgram(program);
}

void deleteProgram(GLuint program) {
    if (!s_currentContext || !program) return;
    if (program == s_currentProgram) s_currentProgram = 0;
    glDeleteProgram(program);
}

void bindTexture2DN(GLuint textureUnit, GLuint textureId) {
    if (!s_currentContext) return;
    // Not cached: a texture deleted behind the cache's back hands its name to
    // the next texture made, which a cached binding would then skip.
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, textureId);
    // Unit 0 stays the active one for code that binds textures to work on.
    if (textureUnit != 0) glActiveTexture(GL_TEXTURE0);
}

void enableVertexAttribs(uint32_t flags) {
    if (!s_currentContext) return;
    for (int i = 0; i < s_maxAttributes; ++i) {
        uint32_t bit = 1u << i;
        bool wanted = (flags & bit) != 0;
        bool on = (s_attributeFlags & bit) != 0;
        if (wanted == on) continue;
        if (wanted) {
            GLint buffer = 0;
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
            if (buffer == 0) continue;
            glEnableVertexAttribArray(i);
            s_attributeFlags |= bit;
        } else {
            glDisableVertexAttribArray(i);
            s_attributeFlags &= ~bit;
        }
    }
}

} // namespace GL
} // namespace cocos2d
