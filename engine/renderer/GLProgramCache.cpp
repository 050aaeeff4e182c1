/*
 * Keeps shader programs in a table by key, holding a reference to each, and fills it with default
 * programs built from the GLSL text below. The first getInstance loads them through init, and each
 * source enters the table through addGLProgram only once build has succeeded. A reload builds into
 * the program objects already in the table, so pointers handed out earlier stay valid. Without a
 * GL context, loading and reloading leave the table as it is.
 */
#include "renderer/GLProgramCache.h"

#include "base/Console.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"

namespace cocos2d {

namespace {

GLProgramCache* s_sharedCache = nullptr;

// The default programs. The built-in uniforms come from GLProgram's header.
struct DefaultProgram {
    const char* key;
    const char* vertex;
    const char* fragment;
};

const DefaultProgram kDefaultPrograms[] = {
    {GLProgram::SHADER_NAME_POSITION_COLOR,
     R"(attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)",
     R"(varying lowp vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)"},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE,
     R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)",
     R"(varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)"},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR,
     R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)",
     R"(varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)"},
    {GLProgram::SHADER_3D_POSITION,
     R"(attribute vec4 a_position;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
}
)",
     R"(uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)"},
    {GLProgram::SHADER_3D_POSITION_TEXTURE,
     R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)",
     R"(uniform vec4 u_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)"},
};

// Where the default programs' binaries are kept: compiled once per machine
// and driver.
std::string binaryFolder() { return FileUtils::getInstance()->getWritablePath() + "shaders/"; }

bool build(GLProgram* program, const DefaultProgram& source) {
    return program->buildWithBinaryStore(source.vertex, source.fragment, binaryFolder());
}

// Builds a default program again in the one held under its key, which its
// users keep (`inPlace`), or as a new one that replaces it.
void buildDefault(GLProgramCache* cache, const DefaultProgram& source, bool inPlace) {
    // A load skips the lookup and builds a new object even when the key is taken. A reload that
    // finds nothing under the key, for instance because the first build failed, also goes on to
    // create one.
    GLProgram* program = inPlace ? cache->getGLProgram(source.key) : nullptr;
    if (program) {
        // The object stays the same but is linked anew, which raises its link count, so users must
        // read their uniform locations again.
        build(program, source);
        return;
    }
    // The new object starts with one reference. On success the cache adds a second and the release
    // below leaves the cache's alone; on failure that release deletes the program.
    program = new GLProgram();
    if (build(program, source)) cache->addGLProgram(program, source.key);
    program->release();
}

bool contextForDefaults() {
    if (GL::contextId()) return true;
    log("GLProgramCache: no GL context, so the default programs are not loaded");
    return false;
}

} // namespace

GLProgramCache::~GLProgramCache() {
    for (auto& entry : _programs) entry.second->release();
}

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_sharedCache) {
        // The pointer is set before init runs, so a getInstance call made while the defaults load
        // returns this same cache.
        s_sharedCache = new GLProgramCache();
        s_sharedCache->init();
    }
    return s_sharedCache;
}

void GLProgramCache::destroyInstance() { safeRelease(s_sharedCache); }

bool GLProgramCache::init() {
    loadDefaultGLPrograms();
    return true;
}

void GLProgramCache::loadDefaultGLPrograms() {
    if (!contextForDefaults()) return;
    for (const DefaultProgram& source : kDefaultPrograms) buildDefault(this, source, false);
}

void GLProgramCache::reloadDefaultGLPrograms() {
    if (!contextForDefaults()) return;
    for (const DefaultProgram& source : kDefaultPrograms) buildDefault(this, source, true);
}

void GLProgramCache::reloadDefaultGLProgramsRelativeToLights() {}

// Returns the table's pointer without retaining it; null for an unknown key.
GLProgram* GLProgramCache::programFor(std::string_view key) const {
    auto found = _programs.find(key);
    return found == _programs.end() ? nullptr : found->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    auto found = _programs.find(key);
    if (found != _programs.end()) {
        // Adding the same program again must not release what may be its last reference.
        if (found->second == program) return;
        GLProgram* previous = found->second;
        // The entry goes before the release, so the table never holds a pointer to a deleted
        // program. The erase is also what lets emplace work below, as emplace leaves an existing
        // key's value unchanged.
        _programs.erase(found);
        previous->release();
    }
    // A null program thus just removes the key.
    if (!program) return;
    program->retain();
    _programs.emplace(key, program);
}

} // namespace cocos2d
