#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Ref.h"

namespace cocos2d {

class GLProgram;

// Shader programs by key. The shared cache starts with the engine's default
// programs, which draw 2D quads with the attributes a_position (vec4) and
// a_color (vec4) or a_texCoord (vec2), sampling CC_Texture0:
// GLProgram::SHADER_NAME_POSITION_COLOR, SHADER_NAME_POSITION_TEXTURE and
// SHADER_NAME_POSITION_TEXTURE_COLOR; and the two that draw meshes,
// SHADER_3D_POSITION and SHADER_3D_POSITION_TEXTURE. Without a GL context the defaults are
// not loaded (one log line says so). Where the driver gives program binaries,
// the defaults' are kept in "shaders/" under the writable path, so that they
// are compiled once per machine and driver (see
// GLProgram::buildWithBinaryStore).
class GLProgramCache : public Ref {
public:
    // An empty cache; the shared one is made with init.
    GLProgramCache() = default;
    ~GLProgramCache() override;

    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Loads the default programs.
    bool init();
    // Makes the default programs afresh, replacing those held.
    void loadDefaultGLPrograms();
    // Compiles and links the default programs held again, in place (after
    // the GL context was lost, say): their users keep them.
    void reloadDefaultGLPrograms();
    // None of the default programs depends on the scene's lights: nothing is
    // reloaded.
    void reloadDefaultGLProgramsRelativeToLights();

    // Null for a key that holds no program.
    GLProgram* getGLProgram(const std::string& key) { return programFor(key); }
    // The same without making a string: what every node draws with is
    // looked up so, every frame.
    GLProgram* programFor(std::string_view key) const;
    // Retains the program under the key, replacing what it held; null
    // removes the key.
    void addGLProgram(GLProgram* program, const std::string& key);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    std::unordered_map<std::string, GLProgram*, KeyHash, std::equal_to<>> _programs;
};

} // namespace cocos2d
