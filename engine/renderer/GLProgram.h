#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "math/Mat4.h"
#include "renderer/GLStateCache.h"

namespace cocos2d {

// An active vertex attribute of a linked GL program.
struct VertexAttrib {
    GLuint index = 0;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};

// A GL shader program: a vertex and a fragment shader compiled from source
// text, then linked. Each shader's source follows a header that declares the
// built-in uniforms (CC_PMatrix, CC_MVMatrix, CC_MVPMatrix, CC_NormalMatrix,
// CC_Time, CC_SinTime, CC_CosTime, CC_Random01, CC_Texture0 to CC_Texture3),
// which setUniformsForBuiltins and updateUniforms fill in.
//
// Everything here is GL's own: the logs are the driver's, the locations and
// the active uniforms and attributes are what GL reports. Without a GL
// context (a headless view) initialisation and linking fail, each saying why
// in one log line, and the program stays without a GL name; the uniform
// setters then do nothing.
class GLProgram : public Ref {
public:
    // The attribute locations bound before every link to the attributes of
    // the same names.
    enum {
        VERTEX_ATTRIB_POSITION,
        VERTEX_ATTRIB_COLOR,
        VERTEX_ATTRIB_TEX_COORD,
        VERTEX_ATTRIB_TEX_COORD1,
        VERTEX_ATTRIB_TEX_COORD2,
        VERTEX_ATTRIB_TEX_COORD3,
        VERTEX_ATTRIB_NORMAL,
        VERTEX_ATTRIB_BLEND_WEIGHT,
        VERTEX_ATTRIB_BLEND_INDEX,
        VERTEX_ATTRIB_MAX,
        VERTEX_ATTRIB_TEX_COORDS = VERTEX_ATTRIB_TEX_COORD,
    };
    // The built-in uniforms.
    enum {
        UNIFORM_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_NORMAL_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SIN_TIME,
        UNIFORM_COS_TIME,
        UNIFORM_RANDOM01,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_SAMPLER2,
        UNIFORM_SAMPLER3,
        UNIFORM_MAX,
    };

    // Keys of the default programs in the program cache.
    static const char* const SHADER_NAME_POSITION_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    // Meshes: a_position (and a_texCoord) through CC_MVPMatrix, coloured by
    // the uniform u_color (times CC_Texture0).
    static const char* const SHADER_3D_POSITION;
    static const char* const SHADER_3D_POSITION_TEXTURE;

    static const char* const UNIFORM_NAME_P_MATRIX;
    static const char* const UNIFORM_NAME_MV_MATRIX;
    static const char* const UNIFORM_NAME_MVP_MATRIX;
    static const char* const UNIFORM_NAME_NORMAL_MATRIX;
    static const char* const UNIFORM_NAME_TIME;
    static const char* const UNIFORM_NAME_SIN_TIME;
    static const char* const UNIFORM_NAME_COS_TIME;
    static const char* const UNIFORM_NAME_RANDOM01;
    static const char* const UNIFORM_NAME_SAMPLER0;
    static const char* const UNIFORM_NAME_SAMPLER1;
    static const char* const UNIFORM_NAME_SAMPLER2;
    static const char* const UNIFORM_NAME_SAMPLER3;

    static const char* const ATTRIBUTE_NAME_POSITION;
    static const char* const ATTRIBUTE_NAME_COLOR;
    static const char* const ATTRIBUTE_NAME_TEX_COORD;
    static const char* const ATTRIBUTE_NAME_TEX_COORD1;
    static const char* const ATTRIBUTE_NAME_TEX_COORD2;
    static const char* const ATTRIBUTE_NAME_TEX_COORD3;
    static const char* const ATTRIBUTE_NAME_NORMAL;
    static const char* const ATTRIBUTE_NAME_BLEND_WEIGHT;
    static const char* const ATTRIBUTE_NAME_BLEND_INDEX;

    GLProgram() = default;
    ~GLProgram() override;

    // Initialised, linked and with its uniforms updated, autoreleased; null
    // when it does not compile or link.
    static GLProgram* createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    static GLProgram* createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                           const std::string& compileTimeDefines);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines);

    // Compiles both shaders into a new GL program, replacing whatever the
    // program held. `compileTimeDefines` is put before the source, each ';'
    // ending a line ("#define A 1;#define B"). False, with one log line
    // (the driver's log for a shader that does not compile), on failure.
    bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                            const std::string& compileTimeDefines);
    // Compiles, links and updates the uniforms as createWithByteArrays does,
    // through a store of program binaries in the folder `binaryFolder`
    // (GL_ARB_get_program_binary, where the driver offers it): a binary
    // stored for the same sources by the same driver (its vendor, renderer
    // and version strings) is loaded instead; one that does not load is
    // compiled again and stored anew. Without the extension or a folder
    // ("") it only compiles. False, with the compile's log line, when the
    // sources do not build.
    bool buildWithBinaryStore(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                              const std::string& binaryFolder);
    // The same from files found through FileUtils.
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                           const std::string& compileTimeDefines);

    // Takes effect at the next link.
    void bindAttribLocation(const std::string& attributeName, GLuint index) const;
    // -1 for a name the linked program does not have.
    GLint getAttribLocation(const std::string& attributeName) const;
    GLint getUniformLocation(const std::string& attributeName) const;
    GLint getUniformLocationForName(const char* name) const;

    // Links; on success reads the active attributes and uniforms (those not
    // named CC_...) from GL.
    bool link();
    // Makes the program GL's current one.
    void use();
    // Reads the built-in uniforms' locations and points the samplers
    // CC_Texture0 to CC_Texture3 at texture units 0 to 3.
    void updateUniforms();

    // The active uniforms and attributes of the last link, by name (an array
    // uniform without its "[0]"); null for other names.
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);
    const std::vector<Uniform>& getUniforms() const { return _userUniforms; }
    const std::vector<VertexAttrib>& getVertexAttribs() const { return _vertexAttribs; }
    // Counts the successful links: locations read before a later link are
    // stale.
    unsigned int getLinkCount() const { return _linkCount; }

    // Set a uniform of this program (which becomes the current one). A
    // location below 0 and a program that has not linked are ignored; arrays
    // are read for as many elements as the count says.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3);
    void setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4);
    void setUniformLocationWith2iv(GLint location, const GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith3iv(GLint location, const GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith4iv(GLint location, const GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    // The built-in uniforms the program uses: the projection from the
    // director's projection stack, the model-view from its model-view stack
    // (or `modelView`), their product, the normal matrix, the time since
    // the game started and four random numbers.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);
    // With the projection given rather than the director's.
    void setUniformsForBuiltins(const Mat4& projection, const Mat4& modelView);
    // Linked on the current GL context.
    bool isUsable() const;

    // The driver's logs of the last compile and link ("" when it had none).
    std::string getVertexShaderLog() const { return _vertexShaderLog; }
    std::string getFragmentShaderLog() const { return _fragmentShaderLog; }
    std::string getProgramLog() const { return _programLog; }

    // Deletes the GL program and forgets everything: as new.
    void reset();

    // The GL name; 0 while there is none.
    GLuint getProgram() const { return _program; }

private:
    // The program, linked, in the current context.
    // Makes the program current for setting the uniform at `location`;
    // false when there is nothing to set.
    bool prepareUniform(GLint location);
    bool compileShader(GLuint shader, const std::string& defines, const GLchar* source, std::string& log);
    // A program from a binary the driver gave for it, linked as it was;
    // false, leaving the program as new, when the driver refuses it.
    bool loadProgramBinary(GLenum format, const void* binary, std::size_t length);
    void linked();
    void readActiveAttributesAndUniforms();
    void readBuiltInUniformLocations();

    GLuint _program = 0;
    // The context the GL name belongs to.
    unsigned int _context = 0;
    bool _linked = false;
    unsigned int _linkCount = 0;
    GLint _builtInUniforms[UNIFORM_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<Uniform> _userUniforms;
    std::vector<VertexAttrib> _vertexAttribs;
    std::string _vertexShaderLog;
    std::string _fragmentShaderLog;
    std::string _programLog;
};

} // namespace cocos2d
