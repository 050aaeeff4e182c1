/*
 * Builds GL programs from a vertex and a fragment shader, or from a driver binary kept on disk,
 * and sets their uniforms. The init methods compile and attach the shaders, link joins them and
 * reads the attribute and uniform tables, and updateUniforms ties the built-in samplers to their
 * texture units, in that order. A caller who wants other attribute locations calls
 * bindAttribLocation between init and link. buildWithBinaryStore tries a stored binary first and
 * falls back to compiling. A program belongs to the context it was made in: lookups and setters do
 * nothing useful unless it is linked and that context is current.
 */
#include "renderer/GLProgram.h"

#include <GL/glew.h>

#include <sched.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "base/Console.h"
#include "base/DirectorProtocol.h"
#include "platform/FileUtils.h"

namespace cocos2d {

const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_3D_POSITION = "Shader3DPosition";
const char* const GLProgram::SHADER_3D_POSITION_TEXTURE = "Shader3DPositionTexture";

// These names must match the declarations in kBuiltInUniformHeader, because locations are looked
// up by name; a mismatch gives -1 and the uniform is silently never set. The "CC_" prefix matters
// too: readActiveAttributesAndUniforms uses it to keep built-ins out of the user uniforms.
const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* const GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "CC_NormalMatrix";
const char* const GLProgram::UNIFORM_NAME_TIME = "CC_Time";
const char* const GLProgram::UNIFORM_NAME_SIN_TIME = "CC_SinTime";
const char* const GLProgram::UNIFORM_NAME_COS_TIME = "CC_CosTime";
const char* const GLProgram::UNIFORM_NAME_RANDOM01 = "CC_Random01";
const char* const GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
const char* const GLProgram::UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
const char* const GLProgram::UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
const char* const GLProgram::UNIFORM_NAME_SAMPLER3 = "CC_Texture3";

// A shader input gets a fixed location only if it has one of these names; the linker places other
// inputs itself.
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
const char* const GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
const char* const GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
const char* const GLProgram::ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";

namespace {

// By the enums' order.
const char* const kBuiltInUniformNames[GLProgram::UNIFORM_MAX] = {
    GLProgram::UNIFORM_NAME_P_MATRIX,      GLProgram::UNIFORM_NAME_MV_MATRIX, GLProgram::UNIFORM_NAME_MVP_MATRIX,
    GLProgram::UNIFORM_NAME_NORMAL_MATRIX, GLProgram::UNIFORM_NAME_TIME,      GLProgram::UNIFORM_NAME_SIN_TIME,
    GLProgram::UNIFORM_NAME_COS_TIME,      GLProgram::UNIFORM_NAME_RANDOM01,  GLProgram::UNIFORM_NAME_SAMPLER0,
    GLProgram::UNIFORM_NAME_SAMPLER1,      GLProgram::UNIFORM_NAME_SAMPLER2,  GLProgram::UNIFORM_NAME_SAMPLER3,
};
// The position in this table is the location that initWithByteArrays binds: a_position gets 0,
// a_color 1, a_texCoord 2. Reordering it moves the vertex data that shaders read.
const char* const kAttributeNames[GLProgram::VERTEX_ATTRIB_MAX] = {
    GLProgram::ATTRIBUTE_NAME_POSITION,   GLProgram::ATTRIBUTE_NAME_COLOR,        GLProgram::ATTRIBUTE_NAME_TEX_COORD,
    GLProgram::ATTRIBUTE_NAME_TEX_COORD1, GLProgram::ATTRIBUTE_NAME_TEX_COORD2,   GLProgram::ATTRIBUTE_NAME_TEX_COORD3,
    GLProgram::ATTRIBUTE_NAME_NORMAL,     GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT, GLProgram::ATTRIBUTE_NAME_BLEND_INDEX,
};

// compileShader puts this ahead of the shader's own text, so shaders use these uniforms without
// declaring them. Those a shader leaves unused get no location and are skipped when values are
// set.
const char* const kBuiltInUniformHeader =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform mat3 CC_NormalMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform sampler2D CC_Texture1;\n"
    "uniform sampler2D CC_Texture2;\n"
    "uniform sampler2D CC_Texture3;\n";
// Desktop GLSL before 1.30 knows no precision qualifiers, which shaders
// written for GL ES and WebGL use: they read as nothing there, and a default
// precision statement ("precision mediump float;") as an empty declaration.
const char* const kPrecisionQualifiers = "#define lowp\n#define mediump\n#define highp\n#define precision\n";
// GL ES fragment shaders have no default float precision, which the built-in
// declarations need; the shader's own statement still has the last word.
const char* const kEsDefaultPrecision = "precision highp float;\n";

// The info log of a shader or program, as the driver wrote it.
template <typename GetIv, typename GetLog>
std::string infoLog(GLuint object, GetIv getIv, GetLog getLog) {
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in this length, so 1 means an empty log.
    if (length <= 1) return "";
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, log.data());
    // The written count leaves out the terminating null, so the resize cuts it off.
    log.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return log;
}

// A driver log on one line.
std::string oneLine(const std::string& log) {
    std::string line;
    for (char c : log) {
        // A line break becomes "; ", but not at the start or after a space, so blank lines add
        // nothing more. "a\r\nb\n" grows to "a; b; " and the trim at the end leaves "a; b".
        if (c == '\n') {
            if (!line.empty() && line.back() != ' ') line += "; ";
        } else if (c != '\r') {
            line += c;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
    return line;
}

// --- program binaries ----------------------------------------------------------------

// Whether the current context gives and takes program binaries.
bool programBinaries() {
    // GLEW leaves these pointers null when the context lacks the feature, so they are tested
    // before anything else. A driver may also have the functions and yet offer no format, hence
    // the count below.
    if (!glProgramBinary || !glGetProgramBinary || !glProgramParameteri) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// What a stored binary is good for: the driver and the whole text each
// shader is compiled from. Stored in the file and compared in full.
std::string binaryKey(const GLchar* vertex, const GLchar* fragment) {
    auto glString = [](GLenum name) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        return std::string(text ? text : "");
    };
    // Changing this first line makes the files stored so far miss. That is needed when
    // compileShader joins its pieces differently, since the key holds the pieces but not the way
    // they are joined.
    std::string key = "quillomar program binary 1\n";
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) key += glString(name) + '\n';
    // llvmpipe refuses a binary made under another count of usable CPUs:
    // one binary per count, not one made again at every change of count.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // When the affinity cannot be read the count is 0, which still gives a steady key.
    const int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    key += "cpus " + std::to_string(usable) + '\n';
    // The fixed texts and the attribute names are part of the key because they shape the binary:
    // an edit to a built-in declaration or to the order of the locations must not bring back an
    // older program.
    key += kPrecisionQualifiers;
    key += kEsDefaultPrecision;
    key += kBuiltInUniformHeader;
    for (const char* attribute : kAttributeNames) key.append(attribute).push_back('\n');
    // The null marks where the vertex text ends. Without it "ab" with "c" and "a" with "bc" would
    // give the same key; neither source can contain a null itself.
    key.append(vertex).push_back('\0');
    key.append(fragment);
    return key;
}

// 64-bit FNV-1a of the key, in hex: a name per key.
std::string binaryFileName(const std::string& key) {
    // The hash only picks the file. Two keys with the same hash share a name, but readStoredBinary
    // compares the whole key, so a collision costs a compile and never yields the wrong program.
    // The multiplication wraps at 64 bits, as FNV expects.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits, ".bin" and the null take 21 of the 32 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash));
    return name;
}

// The file: the key's length and the key, the binary's format, the binary.
struct StoredBinary {
    // The driver's own number for the binary's layout; it goes back to glProgramBinary exactly as
    // glGetProgramBinary gave it.
    GLenum format = 0;
    std::vector<unsigned char> bytes;
};

// Returns false for a missing file, a short one, another key or an empty binary; the caller then
// compiles. `out` is meant for use only after true, since its format may already be set when the
// binary proves empty.
bool readStoredBinary(const std::string& path, const std::string& key, StoredBinary& out) {
    std::ifstream in(path, std::ios::binary);
    uint32_t keyLength = 0, format = 0;
    // The length is compared before it sizes a buffer, so a damaged file cannot ask for a huge
    // one. The numbers are in the machine's own byte order, as writeStoredBinary leaves them.
    if (!in.read(reinterpret_cast<char*>(&keyLength), sizeof keyLength) || keyLength != key.size()) return false;
    std::string stored(keyLength, '\0');
    if (!in.read(stored.data(), keyLength) || stored != key) return false;
    if (!in.read(reinterpret_cast<char*>(&format), sizeof format)) return false;
    out.format = format;
    // The binary has no stored length: it is whatever follows the format, up to the end of the
    // file.
    out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.bytes.empty();
}

// Written whole under another name, then renamed: two programs starting at
// once never read half a file.
void writeStoredBinary(const std::string& folder, const std::string& path, const std::string& key, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A length of 0 means the driver has no binary to give for this program, so no file is
    // written.
    if (length <= 0) return;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data());
    if (written <= 0) return;
    std::error_code ec;
    // The error is not looked at here: if the folder cannot be made, opening the file fails and
    // the flush check below catches it.
    std::filesystem::create_directories(folder, ec);
    // The process id keeps two running programs from writing the same temporary file. It lies
    // beside the final file, so the rename stays within one file system.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".part";
    {
        // The stream lives in its own block so that the file is closed before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const auto keyLength = static_cast<uint32_t>(key.size());
        const auto storedFormat = static_cast<uint32_t>(format);
        out.write(reinterpret_cast<const char*>(&keyLength), sizeof keyLength);
        out.write(key.data(), static_cast<std::streamsize>(key.size()));
        out.write(reinterpret_cast<const char*>(&storedFormat), sizeof storedFormat);
        out.write(reinterpret_cast<const char*>(bytes.data()), written);
        // Writes are buffered, so a full disk may show only at the flush. A failed open or an
        // earlier failed write is caught here as well, because the stream remembers it.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The rename replaces an older file of the same name, such as one whose binary the driver
    // refused. If it fails, the only cost is compiling again next time.
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

// Says in one line why `action` fails when there is no GL context.
bool hasContext(const char* action) {
    if (GL::contextId()) return true;
    log("GLProgram: no GL context, so %s", action);
    return false;
}

} // namespace

GLProgram::~GLProgram() {
    // Program numbers mean something only in the context that made them. Under another context the
    // same number could belong to a different program, so nothing is deleted then.
    if (_program && _context == GL::contextId()) GL::deleteProgram(_program);
}

GLProgram* GLProgram::createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    return createWithByteArrays(vShaderByteArray, fShaderByteArray, "");
}

GLProgram* GLProgram::createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                           const std::string& compileTimeDefines) {
    auto* program = new GLProgram();
    // The caller gets no chance to bind attribute locations between these two steps; use
    // initWithByteArrays and link directly for that.
    if (program->initWithByteArrays(vShaderByteArray, fShaderByteArray, compileTimeDefines) && program->link()) {
        program->updateUniforms();
        // The returned program is autoreleased: a caller who wants to keep it must retain it.
        program->autorelease();
        return program;
    }
    // Drops the reference held since `new`; the destructor then deletes a GL program that compiled
    // but did not link.
    program->release();
    return nullptr;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    return createWithFilenames(vShaderFilename, fShaderFilename, "");
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines) {
    auto* program = new GLProgram();
    // Follows the same path as createWithByteArrays, with an unreadable file as one more reason to
    // return null.
    if (program->initWithFilenames(vShaderFilename, fShaderFilename, compileTimeDefines) && program->link()) {
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    program->release();
    return nullptr;
}

bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    return initWithByteArrays(vShaderByteArray, fShaderByteArray, "");
}

bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                   const std::string& compileTimeDefines) {
    // The old program goes first, so a failed init leaves the object empty, not holding the former
    // program.
    reset();
    if (!hasContext("the shaders cannot be compiled")) return false;
    if (!vShaderByteArray || !fShaderByteArray) {
        log("GLProgram: a program needs both a vertex and a fragment shader");
        return false;
    }
    // Semicolons separate whole preprocessor lines: "#define A;#define B 2" becomes "#define A", a
    // line break, "#define B 2" and a final line break. Nothing adds the word "#define", so the
    // caller must supply it. The final break keeps the next piece off the last define's line.
    std::string defines = compileTimeDefines;
    for (char& c : defines)
        if (c == ';') c = '\n';
    if (!defines.empty()) defines += '\n';

    GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    // Both shaders are compiled before either result is judged, so both logs are filled even when
    // the first one fails.
    bool vertexOk = compileShader(vertexShader, defines, vShaderByteArray, _vertexShaderLog);
    bool fragmentOk = compileShader(fragmentShader, defines, fShaderByteArray, _fragmentShaderLog);
    // The GL program is created only when both shaders compile. Otherwise _program stays 0, which
    // link reports as nothing to link.
    if (vertexOk && fragmentOk) {
        _program = glCreateProgram();
        _context = GL::contextId();
        glAttachShader(_program, vertexShader);
        glAttachShader(_program, fragmentShader);
        // Bound first, so that the caller's bindAttribLocation wins.
        for (int i = 0; i < VERTEX_ATTRIB_MAX; ++i) glBindAttribLocation(_program, i, kAttributeNames[i]);
    }
    // Attached shaders live as long as their program; relinking needs them.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    if (!vertexOk) {
        log("GLProgram: the vertex shader does not compile: %s", oneLine(_vertexShaderLog).c_str());
        return false;
    }
    if (!fragmentOk) {
        log("GLProgram: the fragment shader does not compile: %s", oneLine(_fragmentShaderLog).c_str());
        return false;
    }
    return true;
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    return initWithFilenames(vShaderFilename, fShaderFilename, "");
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                  const std::string& compileTimeDefines) {
    // Reset here too, so that an unreadable file also leaves the object empty; initWithByteArrays
    // would come too late for that.
    reset();
    if (!hasContext("the shaders cannot be compiled")) return false;
    FileUtils* files = FileUtils::getInstance();
    std::string vertexSource = files->getStringFromFile(vShaderFilename);
    std::string fragmentSource = files->getStringFromFile(fShaderFilename);
    if (vertexSource.empty() || fragmentSource.empty()) {
        // When neither file can be read, the message names the vertex shader's.
        const std::string& unread = vertexSource.empty() ? vShaderFilename : fShaderFilename;
        log("GLProgram: the shader file \"%s\" is missing or empty", unread.c_str());
        return false;
    }
    return initWithByteArrays(vertexSource.c_str(), fragmentSource.c_str(), compileTimeDefines);
}

// Hands the driver six pieces in a fixed order: the version line, the precision text, the caller's
// defines, the built-in uniforms, a #line directive and the rest of the source. The log is stored
// on success as well, since drivers may put warnings there.
bool GLProgram::compileShader(GLuint shader, const std::string& defines, const GLchar* source, std::string& log) {
    // A #version line must stay the first line of the shader.
    const char* body = source;
    // Counts the line breaks skipped before a #version line, so that the line numbers can be put
    // right below.
    int linesBefore = 0;
    for (; *body == ' ' || *body == '\t' || *body == '\r' || *body == '\n'; ++body)
        if (*body == '\n') ++linesBefore;
    std::string version;
    int versionNumber = 0;
    bool es = false;
    if (std::strncmp(body, "#version", 8) == 0) {
        const char* end = std::strchr(body, '\n');
        // Takes the line break along with the version line, so the next piece starts on a line of
        // its own.
        version.assign(body, end ? end + 1 : body + std::strlen(body));
        // Reading stops at the first character that is not a digit: "#version 300 es" gives 300.
        versionNumber = std::atoi(version.c_str() + 8);
        es = versionNumber == 100 || version.find(" es") != std::string::npos;  // 100 is GLSL ES 1.00
        body += version.size();
    } else {
        // With no version line the source is passed on whole, blank lines included. The -1 makes
        // nextLine 1, the source's first line.
        body = source;
        linesBefore = -1;
    }
    // No version line means old desktop GLSL, where the qualifiers are defined away. ES gets a
    // default float precision, and desktop GLSL with a version line gets nothing.
    const char* precision = version.empty() ? kPrecisionQualifiers : es ? kEsDefaultPrecision : "";
    // The driver's line numbers count from the caller's first line. Before
    // GLSL 3.30 (ES 3.00) "#line n" numbers the line after it n + 1.
    int nextLine = linesBefore + 2;
    bool lineNamesNextLine = es ? versionNumber >= 300 : versionNumber >= 330;
    std::string lineDirective = "#line " + std::to_string(lineNamesNextLine ? nextLine : nextLine - 1) + "\n";
    const GLchar* parts[] = {version.c_str(),       precision, defines.c_str(), kBuiltInUniformHeader,
                             lineDirective.c_str(), body};
    // The null length array tells GL that each piece ends at its terminating null.
    glShaderSource(shader, static_cast<GLsizei>(std::size(parts)), parts, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    return status == GL_TRUE;
}

void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) const {
    // GL applies the binding at the next link, so a call after link changes nothing until the
    // program is linked again. A later binding for the same name replaces the default made by
    // initWithByteArrays.
    if (!_program || _context != GL::contextId()) return;
    glBindAttribLocation(_program, index, attributeName.c_str());
}

GLint GLProgram::getAttribLocation(const std::string& attributeName) const {
    // Returns -1 before a successful link or under another context, the same answer GL gives for a
    // name the program does not use.
    if (!isUsable()) return -1;
    return glGetAttribLocation(_program, attributeName.c_str());
}

GLint GLProgram::getUniformLocation(const std::string& attributeName) const {
    return getUniformLocationForName(attributeName.c_str());
}

GLint GLProgram::getUniformLocationForName(const char* name) const {
    if (!name || !isUsable()) return -1;
    return glGetUniformLocation(_program, name);
}

bool GLProgram::link() {
    if (!hasContext("the program cannot be linked")) return false;
    if (!_program || _context != GL::contextId()) {
        log("GLProgram: nothing to link: the shaders have not been compiled");
        return false;
    }
    // May be repeated to apply new attribute bindings. Linking sets the uniforms back to their
    // initial values, so updateUniforms must follow again and the caller's own values must be set
    // anew.
    glLinkProgram(_program);
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    _programLog = infoLog(_program, glGetProgramiv, glGetProgramInfoLog);
    // Set before linked(), which fills the tables only when this is true and otherwise just
    // empties them.
    _linked = status == GL_TRUE;
    linked();
    if (!_linked) {
        log("GLProgram: the program does not link: %s", oneLine(_programLog).c_str());
        return false;
    }
    return true;
}

// After a link, or a binary loaded: what the program has now.
void GLProgram::linked() {
    // The count goes up on failed links too, and in reset. A changed count means that saved
    // locations and pointers into the tables are out of date.
    ++_linkCount;
    _userUniforms.clear();
    _vertexAttribs.clear();
    for (GLint& location : _builtInUniforms) location = -1;
    if (!_linked) return;
    readActiveAttributesAndUniforms();
    readBuiltInUniformLocations();
}

bool GLProgram::loadProgramBinary(GLenum format, const void* binary, std::size_t length) {
    // Any former program is dropped even if the binary cannot be used, so after false the object
    // is empty and ready for initWithByteArrays.
    reset();
    if (!programBinaries()) return false;
    _program = glCreateProgram();
    _context = GL::contextId();
    glProgramBinary(_program, format, binary, static_cast<GLsizei>(length));
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    // GL reports whether it accepted the binary through the link status, as it does after a real
    // link.
    if (status != GL_TRUE) {
        // A refused binary may leave an error behind (GL_INVALID_ENUM for a
        // format the driver no longer knows): it is not the caller's.
        glGetError();
        reset();
        return false;
    }
    // An accepted binary counts as linked, with no shaders attached. As after a link, the tables
    // must be read and updateUniforms called.
    _linked = true;
    linked();
    return true;
}

bool GLProgram::buildWithBinaryStore(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                     const std::string& binaryFolder) {
    if (!hasContext("the shaders cannot be compiled")) return false;
    // Both sources must be present because binaryKey reads them. When one is null,
    // initWithByteArrays below logs it and fails.
    const bool store = !binaryFolder.empty() && vShaderByteArray && fShaderByteArray && programBinaries();
    std::string key, path;
    if (store) {
        key = binaryKey(vShaderByteArray, fShaderByteArray);
        // The two parts are joined directly, so the folder must end with a slash.
        path = binaryFolder + binaryFileName(key);
        StoredBinary stored;
        // A missing file and a binary the driver refuses lead to the same place: compiling below,
        // then writing a file under this same name.
        if (readStoredBinary(path, key, stored) &&
            loadProgramBinary(stored.format, stored.bytes.data(), stored.bytes.size())) {
            updateUniforms();
            return true;
        }
    }
    if (!initWithByteArrays(vShaderByteArray, fShaderByteArray)) return false;
    // The hint counts only for a later link, so it must come between attaching the shaders and
    // linking.
    if (store) glProgramParameteri(_program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    if (!link()) return false;
    updateUniforms();
    // Saving is only a help for the next start: the result stays true even when no file could be
    // written.
    if (store) writeStoredBinary(binaryFolder, path, key, _program);
    return true;
}

void GLProgram::readActiveAttributesAndUniforms() {
    GLint count = 0, maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    // At least one byte, so that there is a buffer to pass even when the program has no active
    // attribute.
    std::string name(static_cast<std::size_t>(maxLength > 0 ? maxLength : 1), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(_program, i, maxLength, &length, &size, &type, name.data());
        VertexAttrib attrib;
        // The length GL returns leaves out the terminating null, while maxLength includes it.
        attrib.name.assign(name.data(), static_cast<std::size_t>(length));
        // The location must be asked for by name: the loop's index only numbers the active
        // attributes and need not equal it.
        GLint location = glGetAttribLocation(_program, attrib.name.c_str());
        // GL's own inputs (gl_Vertex ...) have no location.
        if (location < 0) continue;
        attrib.index = static_cast<GLuint>(location);
        attrib.size = size;
        attrib.type = type;
        _vertexAttribs.push_back(std::move(attrib));
    }

    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    // The buffer is sized anew because uniform names may be longer than attribute names.
    name.assign(static_cast<std::size_t>(maxLength > 0 ? maxLength : 1), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, i, maxLength, &length, &size, &type, name.data());
        Uniform uniform;
        uniform.name.assign(name.data(), static_cast<std::size_t>(length));
        // Names with this prefix are left to readBuiltInUniformLocations, so getUniform does not
        // find them, even one the shader declared itself.
        if (uniform.name.compare(0, 3, "CC_") == 0) continue;
        // GL reports an array by its first element: "lights[0]" is stored as "lights", with the
        // element count in size. The short name still finds the first element's location. A name
        // such as "lights[0].color" does not end in "[0]" and stays whole.
        if (uniform.name.size() > 3 && uniform.name.compare(uniform.name.size() - 3, 3, "[0]") == 0)
            uniform.name.resize(uniform.name.size() - 3);
        // Members of uniform blocks and GL's own uniforms have no location.
        uniform.location = glGetUniformLocation(_program, uniform.name.c_str());
        if (uniform.location < 0) continue;
        uniform.size = size;
        uniform.type = type;
        _userUniforms.push_back(std::move(uniform));
    }
}

void GLProgram::readBuiltInUniformLocations() {
    // A built-in that the shader does not use gets -1, which the code that sets values tests for.
    for (int i = 0; i < UNIFORM_MAX; ++i) _builtInUniforms[i] = glGetUniformLocation(_program, kBuiltInUniformNames[i]);
}

// The context test matters because a program number from one context could name something else in
// another. After reset or a failed link this is false and the setters do nothing.
bool GLProgram::isUsable() const { return _linked && _program && _context == GL::contextId(); }

void GLProgram::use() {
    if (isUsable()) GL::useProgram(_program);
}

void GLProgram::updateUniforms() {
    if (!isUsable()) return;
    readBuiltInUniformLocations();
    // glUniform1i acts on the current program, so this one is made current first; it stays current
    // afterwards.
    use();
    for (int unit = 0; unit < 4; ++unit) {
        // Sampler n reads texture unit n, so CC_Texture2 samples unit 2. This relies on the four
        // sampler enumerators being consecutive.
        GLint location = _builtInUniforms[UNIFORM_SAMPLER0 + unit];
        if (location >= 0) glUniform1i(location, unit);
    }
}

Uniform* GLProgram::getUniform(const std::string& name) {
    // The pointer leads into the vector, so the next link or reset makes it invalid. Arrays are
    // found by their bare name, without "[0]".
    for (Uniform& uniform : _userUniforms)
        if (uniform.name == name) return &uniform;
    return nullptr;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    // Finds only inputs the linked program really uses: one that was declared but optimised away
    // gives null. The pointer is good until the next link or reset.
    for (VertexAttrib& attrib : _vertexAttribs)
        if (attrib.name == name) return &attrib;
    return nullptr;
}

// Uniform setters: each makes the program current first, since GL sets
// uniforms on the current program.

bool GLProgram::prepareUniform(GLint location) {
    // GL's -1 for an unknown name ends here, so setting a uniform the shader lacks is harmless and
    // does not switch programs.
    if (location < 0 || !isUsable()) return false;
    GL::useProgram(_program);
    return true;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (prepareUniform(location)) glUniform1i(location, i1);
}

void GLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    if (prepareUniform(location)) glUniform2i(location, i1, i2);
}

void GLProgram::setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3) {
    if (prepareUniform(location)) glUniform3i(location, i1, i2, i3);
}

void GLProgram::setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4) {
    if (prepareUniform(location)) glUniform4i(location, i1, i2, i3, i4);
}

void GLProgram::setUniformLocationWith2iv(GLint location, const GLint* ints, unsigned int numberOfArrays) {
    // The pointer is tested first, so a null array does not switch programs either. The count is
    // in vectors, not numbers: 3 here reads 6 ints.
    if (ints && prepareUniform(location)) glUniform2iv(location, static_cast<GLsizei>(numberOfArrays), ints);
}

void GLProgram::setUniformLocationWith3iv(GLint location, const GLint* ints, unsigned int numberOfArrays) {
    if (ints && prepareUniform(location)) glUniform3iv(location, static_cast<GLsizei>(numberOfArrays), ints);
}

void GLProgram::setUniformLocationWith4iv(GLint location, const GLint* ints, unsigned int numberOfArrays) {
    if (ints && prepareUniform(location)) glUniform4iv(location, static_cast<GLsizei>(numberOfArrays), ints);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (prepareUniform(location)) glUniform1f(location, f1);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    if (prepareUniform(location)) glUniform2f(location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    if (prepareUniform(location)) glUniform3f(location, f1, f2, f3);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    if (prepareUniform(location)) glUniform4f(location, f1, f2, f3, f4);
}

void GLProgram::setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    // With single floats the count equals the number of values; the 4fv form reads four for each
    // one counted, so 2 means 8 floats.
    if (floats && prepareUniform(location)) glUniform1fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (floats && prepareUniform(location)) glUniform2fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (floats && prepareUniform(location)) glUniform3fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (floats && prepareUniform(location)) glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    // The matrices are read column by column, since GL_FALSE asks for no transposing. Each one
    // takes 4 floats here, 9 in the 3x3 form and 16 in the 4x4 form.
    if (matrixArray && prepareUniform(location))
        glUniformMatrix2fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void GLProgram::setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    if (matrixArray && prepareUniform(location))
        glUniformMatrix3fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    if (matrixArray && prepareUniform(location))
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void GLProgram::setUniformsForBuiltins() {
    DirectorProtocol* director = DirectorProtocol::current();
    // The three overloads form a chain: this one fetches the model-view matrix, the next the
    // projection, and the last sets the uniforms. Without a director the identity stands in for
    // either matrix.
    setUniformsForBuiltins(director ? director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW) : Mat4::IDENTITY);
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    DirectorProtocol* director = DirectorProtocol::current();
    setUniformsForBuiltins(director ? director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) : Mat4::IDENTITY,
                           modelView);
}

void GLProgram::setUniformsForBuiltins(const Mat4& projection, const Mat4& modelView) {
    if (!isUsable()) return;
    GL::useProgram(_program);
    DirectorProtocol* director = DirectorProtocol::current();
    const GLint* at = _builtInUniforms;
    if (at[UNIFORM_P_MATRIX] >= 0) glUniformMatrix4fv(at[UNIFORM_P_MATRIX], 1, GL_FALSE, projection.m);
    if (at[UNIFORM_MV_MATRIX] >= 0) glUniformMatrix4fv(at[UNIFORM_MV_MATRIX], 1, GL_FALSE, modelView.m);
    if (at[UNIFORM_MVP_MATRIX] >= 0) {
        // The model-view is applied to a vertex first and the projection second, so the order of
        // the factors matters. The product is worked out only for shaders that use it.
        Mat4 modelViewProjection = projection * modelView;
        glUniformMatrix4fv(at[UNIFORM_MVP_MATRIX], 1, GL_FALSE, modelViewProjection.m);
    }
    if (at[UNIFORM_NORMAL_MATRIX] >= 0) {
        // The inverse transpose of the model-view's rotation and scale.
        Mat4 inverse = modelView;
        // Elements 12 to 14 hold the translation in this column-major matrix; normals are
        // directions and must not be moved.
        inverse.m[12] = inverse.m[13] = inverse.m[14] = 0.0f;
        // Inverting and then transposing keeps normals at right angles to a surface under uneven
        // scaling: a scale of 2 along x becomes 0.5 for the normal's x. The shader must still
        // normalise the result.
        inverse.inverse();
        inverse.transpose();
        const float* m = inverse.m;
        // Takes the first three elements of each of the first three columns, leaving out 3, 7 and
        // 11, to match the mat3 declared in the header.
        GLfloat normal[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        glUniformMatrix3fv(at[UNIFORM_NORMAL_MATRIX], 1, GL_FALSE, normal);
    }
    if (at[UNIFORM_TIME] >= 0 || at[UNIFORM_SIN_TIME] >= 0 || at[UNIFORM_COS_TIME] >= 0) {
        // Game time: the frames drawn at the frame interval.
        float time = director ? static_cast<float>(director->getTotalFrames()) * director->getAnimationInterval() : 0;
        // After 120 frames at an interval of 1/60 the time is 2, and the shader sees 0.2, 2, 4 and
        // 8. The sine and cosine uniforms then use the angles 0.25, 0.5, 1 and 2.
        if (at[UNIFORM_TIME] >= 0) glUniform4f(at[UNIFORM_TIME], time / 10.0f, time, time * 2, time * 4);
        if (at[UNIFORM_SIN_TIME] >= 0)
            glUniform4f(at[UNIFORM_SIN_TIME], std::sin(time / 8.0f), std::sin(time / 4.0f), std::sin(time / 2.0f),
                        std::sin(time));
        if (at[UNIFORM_COS_TIME] >= 0)
            glUniform4f(at[UNIFORM_COS_TIME], std::cos(time / 8.0f), std::cos(time / 4.0f), std::cos(time / 2.0f),
                        std::cos(time));
    }
    if (at[UNIFORM_RANDOM01] >= 0) {
        // Seeded once, at the first use, and shared by the programs that use this uniform. Four
        // new values are drawn at each call, so the shader sees other numbers whenever the
        // built-ins are set.
        static std::minstd_rand engine{std::random_device{}()};
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        glUniform4f(at[UNIFORM_RANDOM01], unit(engine), unit(engine), unit(engine), unit(engine));
    }
}

void GLProgram::reset() {
    // Deleted only under its own context, as in the destructor; the fields below are cleared in
    // either case, so the object forgets the program.
    if (_program && _context == GL::contextId()) GL::deleteProgram(_program);
    _program = 0;
    _context = 0;
    _linked = false;
    // Counted like a link, so that whoever compares the count notices that the saved locations are
    // gone.
    ++_linkCount;
    for (GLint& location : _builtInUniforms) location = -1;
    _userUniforms.clear();
    _vertexAttribs.clear();
    _vertexShaderLog.clear();
    _fragmentShaderLog.clear();
    _programLog.clear();
}

} // namespace cocos2d
