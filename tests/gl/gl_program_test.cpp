// Shader programs on a real GL context: compiling and linking with the
// driver's logs, locations and active uniforms from GL, uniform setters read
// back with glGetUniform*, the built-in uniforms from the director's matrix
// stacks, the default programs drawing quads, and program binaries stored
// and loaded again.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "gl_fixture.h"
#include "platform/FileUtils.h"

using namespace cocos2d;

namespace {

// CC_MVPMatrix is used without a declaration: GLProgram puts the built-in declarations before the
// source it is given.
const char* const kVertex = R"(attribute vec4 a_position;
void main() { gl_Position = CC_MVPMatrix * a_position; }
)";
// u_colour is the one uniform that the callers set themselves; tests look it up to see whether a
// program's records are filled.
const char* const kFragment = R"(uniform vec4 u_colour;
void main() { gl_FragColor = u_colour; }
)";

// Returns what body wrote to stdout and keeps it off the test's output. Calls must not be nested,
// as googletest allows one stdout capture at a time.
std::string lineLogged(const std::function<void()>& body) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

// Compiling and linking.

struct BuildCase {
    // Used as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    const char* vertex;
    const char* fragment;
    // When compiles is false, links must be false as well, because the test does not try to link
    // after a failed compile.
    bool compiles;
    bool links;
    // The start of the one line logged, or "" for none.
    const char* logged;
};

// Joins the GL fixture with googletest's parameter interface, so each BuildCase runs as a test of
// its own with its own SetUp.
class ProgramBuildGL : public ProgramGL, public testing::WithParamInterface<BuildCase> {};

TEST_P(ProgramBuildGL, CompilesAndLinksWithTheDriversLogs) {
    const BuildCase& c = GetParam();
    // Made with new so that the object is still there after a failed build and can be asked for
    // its logs and program name.
    auto* p = new GLProgram();
    bool compiled = false, linked = false;
    std::string out = lineLogged([&] {
        compiled = p->initWithByteArrays(c.vertex, c.fragment);
        if (compiled) linked = p->link();
    });
    EXPECT_EQ(compiled, c.compiles);
    EXPECT_EQ(linked, c.links);
    // An empty C string starts with its terminating zero, so the branch is taken just for cases
    // that expect a log line.
    if (*c.logged) {
        // rfind with position 0 can match only at the start, which makes this a prefix test; the
        // rest of the line is the driver's wording and differs between drivers.
        EXPECT_EQ(out.rfind(c.logged, 0), 0u) << out;
        // A driver's log may span several lines; a single newline in the output means that it was
        // folded into one.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        // The line carries the driver's own log.
        std::string driverLog = !c.compiles ? p->getVertexShaderLog() + p->getFragmentShaderLog() : p->getProgramLog();
        EXPECT_FALSE(driverLog.empty());
    } else {
        EXPECT_EQ(out, "");
    }
    // The GL program exists as soon as the shaders compile, even when linking fails: "Empty" and
    // "LinkError" expect a name other than 0 without a link.
    EXPECT_EQ(p->getProgram() != 0, c.compiles);
    if (c.compiles) {
        EXPECT_TRUE(glIsProgram(p->getProgram()));
    }
    p->release();
}

// The cases cover three outcomes: built, stopped at compiling, and compiled but not linked. In
// "LinkError" each shader is valid alone and the clash is in v_a, a vec4 on one side and a vec3 on
// the other, which shows up at linking.
INSTANTIATE_TEST_SUITE_P(
    Sources, ProgramBuildGL,
    testing::Values(
        BuildCase{"Good", kVertex, kFragment, true, true, ""},
        // GL ES precision qualifiers and a #version line both compile.
        BuildCase{"Precision", "attribute highp vec4 a_position;\nvoid main() { gl_Position = a_position; }",
                  "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }", true, true, ""},
        BuildCase{"Version",
                  "#version 120\nattribute vec4 a_position;\nvoid main() { gl_Position = CC_MVPMatrix * a_position; }",
                  "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }", true, true, ""},
        BuildCase{"EsVersion",
                  "#version 100\nattribute vec4 a_position;\nvoid main() { gl_Position = CC_MVPMatrix * a_position; }",
                  "#version 100\nprecision mediump float;\nuniform vec4 u_colour;\nvoid main() { gl_FragColor = u_colour; }",
                  true, true, ""},
        BuildCase{"VertexError", "void main() { gl_Position = nonsense; }", kFragment, false, false,
                  "GLProgram: the vertex shader does not compile: "},
        BuildCase{"FragmentError", kVertex, "void main() { gl_FragColor = 1; }", false, false,
                  "GLProgram: the fragment shader does not compile: "},
        // Only the built-in declarations: nothing to run.
        BuildCase{"Empty", "", "", true, false, "GLProgram: the program does not link: "},
        BuildCase{"LinkError", "varying vec4 v_a;\nvoid main() { v_a = vec4(1.0); gl_Position = vec4(0.0); }",
                  "varying vec3 v_a;\nvoid main() { gl_FragColor = v_a.xyzx; }", true, false,
                  "GLProgram: the program does not link: "}),
    [](const testing::TestParamInfo<BuildCase>& info) { return info.param.name; });

TEST_F(ProgramGL, DriverLineNumbersCountFromTheCallersSource) {
    const std::pair<const char*, const char*> cases[] = {
        {"\n\nvoid main() { gl_Position = nonsense; }", "0:3("},
        {"\n#version 120\n\nvoid main() { gl_Position = nonsense; }", "0:4("},
        {"#version 330\nin vec4 p;\nvoid main() { gl_Position = nonsense; }", "0:3("},
    };
    for (const auto& [source, line] : cases) {
        auto* p = new GLProgram();
        // The log line is captured just to keep the output quiet; the check reads the shader log
        // from the program.
        lineLogged([&] { p->initWithByteArrays(source, kFragment); });
        EXPECT_NE(p->getVertexShaderLog().find(line), std::string::npos) << source << "\n" << p->getVertexShaderLog();
        p->release();
    }
}

TEST_F(ProgramGL, ProgramsComeFromFilesThroughFileUtils) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("gl_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before a program reads it.
    std::ofstream(dir / "quad.vsh") << kVertex;
    std::ofstream(dir / "quad.fsh") << kFragment;
    // With the folder on the search path, the bare file names below are enough to find the
    // shaders.
    FileUtils::getInstance()->addSearchPath(dir.string() + "/");

    GLProgram* p = GLProgram::createWithFilenames("quad.vsh", "quad.fsh");
    ASSERT_NE(p, nullptr);
    EXPECT_GE(p->getUniformLocation("u_colour"), 0);

    auto* missing = new GLProgram();
    // The first file exists and the second does not, so the message has to name the one that is
    // missing.
    std::string out = lineLogged([&] { EXPECT_FALSE(missing->initWithFilenames("quad.vsh", "absent.fsh")); });
    // After FileUtils' own notice of the missing file.
    const std::string line = "GLProgram: the shader file \"absent.fsh\" is missing or empty\n";
    // Only the end of the output is compared. The size test comes first because the subtraction is
    // unsigned and would wrap round if the output were shorter than the line.
    EXPECT_TRUE(out.size() >= line.size() && out.compare(out.size() - line.size(), line.size(), line) == 0) << out;
    EXPECT_EQ(missing->getProgram(), 0u);
    missing->release();

    // The defines go before the source, one per ';'.
    auto* defined = new GLProgram();
    // RED and GREEN are defined nowhere in the file, so it compiles only if the defines string
    // reaches the driver as two separate lines, giving vec4(1.0, 0.5, 0.0, 1.0).
    std::ofstream(dir / "defined.fsh") << "void main() { gl_FragColor = vec4(RED, GREEN, 0.0, 1.0); }\n";
    EXPECT_TRUE(defined->initWithFilenames("quad.vsh", "defined.fsh", "#define RED 1.0;#define GREEN 0.5"));
    EXPECT_TRUE(defined->link());
    defined->release();

    // States made from files: the program is made once, kept in the cache.
    GLProgramState* fromFiles = GLProgramState::getOrCreateWithShaders("quad.vsh", "quad.fsh", "");
    ASSERT_NE(fromFiles, nullptr);
    // The same pair of files and defines gives the same state object back, not an equal copy.
    EXPECT_EQ(GLProgramState::getOrCreateWithShaders("quad.vsh", "quad.fsh", ""), fromFiles);
    GLProgramState* withDefines =
        GLProgramState::getOrCreateWithShaders("quad.vsh", "defined.fsh", "#define RED 1.0;#define GREEN 0.5");
    ASSERT_NE(withDefines, nullptr);
    EXPECT_NE(withDefines->getGLProgram(), fromFiles->getGLProgram());
    // Wrapped to keep the notices about the missing file out of the output; the check inside still
    // counts.
    lineLogged([] { EXPECT_EQ(GLProgramState::getOrCreateWithShaders("quad.vsh", "absent.fsh", ""), nullptr); });
    std::filesystem::remove_all(dir);
}

TEST_F(ProgramGL, AttributesAreBoundBeforeLinking) {
    auto* p = new GLProgram();
    ASSERT_TRUE(p->initWithByteArrays(kAllUniformsVertex, kAllUniformsFragment));
    // Location 5 is asked for between compiling and linking, since GL assigns attribute locations
    // when it links.
    p->bindAttribLocation("a_extra", 5);
    ASSERT_TRUE(p->link());
    GLuint name = p->getProgram();
    // The program's own record and GL's answer are checked separately, so a stale record would be
    // noticed.
    EXPECT_EQ(p->getAttribLocation("a_extra"), 5);
    EXPECT_EQ(glGetAttribLocation(name, "a_extra"), 5);
    // The engine's attribute names have their fixed locations.
    EXPECT_EQ(p->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), GLProgram::VERTEX_ATTRIB_POSITION);
    EXPECT_EQ(p->getAttribLocation("a_missing"), -1);
    // Two active attributes: the position and a_extra.
    ASSERT_EQ(p->getVertexAttribs().size(), 2u);
    VertexAttrib* extra = p->getVertexAttrib("a_extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->index, 5u);
    // The cast avoids comparing a signed constant with an unsigned type.
    EXPECT_EQ(extra->type, static_cast<GLenum>(GL_FLOAT_VEC2));
    EXPECT_EQ(p->getVertexAttrib("a_missing"), nullptr);
    p->release();
}

// Takes GL's list of active uniforms as the reference and compares each user uniform's record with
// it, then checks by count that the program has no records beyond these.
TEST_F(ProgramGL, UniformLocationsAndRecordsAreGLs) {
    GLProgram* p = program(kAllUniformsVertex, kAllUniformsFragment);
    ASSERT_NE(p, nullptr);
    GLuint name = p->getProgram();
    GLint active = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &active);
    int builtIns = 0;
    for (GLint i = 0; i < active; ++i) {
        char buffer[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(name, i, sizeof buffer, &length, &size, &type, buffer);
        std::string uniformName(buffer, length);
        // Names starting with CC_ belong to the engine. They are counted, checked to be absent
        // from the user records, and skipped.
        if (uniformName.rfind("CC_", 0) == 0) {
            ++builtIns;
            EXPECT_EQ(p->getUniform(uniformName), nullptr) << "built-ins are not user uniforms";
            continue;
        }
        // GL reports an array by its first element, while the records use the bare name:
        // "u_floats[0]" becomes "u_floats". The length test keeps the subtraction in substr from
        // wrapping on short names.
        if (uniformName.size() > 3 && uniformName.substr(uniformName.size() - 3) == "[0]")
            uniformName.resize(uniformName.size() - 3);
        GLint location = glGetUniformLocation(name, uniformName.c_str());
        EXPECT_EQ(p->getUniformLocation(uniformName), location) << uniformName;
        EXPECT_EQ(p->getUniformLocationForName(uniformName.c_str()), location) << uniformName;
        Uniform* record = p->getUniform(uniformName);
        ASSERT_NE(record, nullptr) << uniformName;
        EXPECT_EQ(record->location, location);
        // The size is the array length, 1 for a uniform that is not an array; the vector width is
        // part of the type.
        EXPECT_EQ(record->size, size);
        EXPECT_EQ(record->type, type);
        EXPECT_EQ(record->name, uniformName);
    }
    EXPECT_EQ(builtIns, 6); // P, MV, MVP, normal, two samplers
    // Together with the loop this makes the match exact: each active user uniform has a record,
    // and there are as many records as such uniforms.
    EXPECT_EQ(static_cast<GLint>(p->getUniforms().size()), active - builtIns);
    EXPECT_EQ(p->getUniform("u_missing"), nullptr);
    EXPECT_EQ(p->getUniformLocation("u_missing"), -1);
}

// Each setter form, read back from GL while another program is current:
// the setters set their own program.

struct SetterCase {
    // The uniform's bare name, used both to look up its location and to read it back.
    const char* uniform;
    int components;
    int elements;
    bool integers;
    // Takes the location rather than the name, and is given the program so that the table can be
    // built from lambdas without captures.
    std::function<void(GLProgram*, GLint)> set;
    // Holds components * elements values in the order GL stores them; integers are converted to
    // float for the comparison.
    std::vector<float> expected;
};

const GLint kInts[] = {1, 2, 3, 4, 5, 6, 7, 8};
// n must not go above 8, the length of kInts. Whole numbers this small convert to float exactly.
std::vector<float> firstInts(int n) { return std::vector<float>(kInts, kInts + n); }

TEST_F(ProgramGL, EverySetterFormReadsBack) {
    GLProgram* p = program(kAllUniformsVertex, kAllUniformsFragment);
    GLProgram* other = program(kVertex, kFragment);
    ASSERT_TRUE(p && other);
    // In the array forms the last argument counts elements, not numbers: setUniformLocationWith3iv
    // with a count of 2 reads 6 integers, which is why that row expects firstInts(6).
    const SetterCase cases[] = {
        {"u_int", 1, 1, true, [](GLProgram* p, GLint l) { p->setUniformLocationWith1i(l, 7); }, {7}},
        {"u_ivec2", 2, 1, true, [](GLProgram* p, GLint l) { p->setUniformLocationWith2i(l, 1, 2); }, firstInts(2)},
        {"u_ivec3", 3, 1, true, [](GLProgram* p, GLint l) { p->setUniformLocationWith3i(l, 1, 2, 3); }, firstInts(3)},
        {"u_ivec4", 4, 1, true, [](GLProgram* p, GLint l) { p->setUniformLocationWith4i(l, 1, 2, 3, 4); },
         firstInts(4)},
        {"u_ivec2s", 2, 2, true, [](GLProgram* p, GLint l) { p->setUniformLocationWith2iv(l, kInts, 2); },
         firstInts(4)},
        {"u_ivec3s", 3, 2, true, [](GLProgram* p, GLint l) { p->setUniformLocationWith3iv(l, kInts, 2); },
         firstInts(6)},
        {"u_ivec4s", 4, 2, true, [](GLProgram* p, GLint l) { p->setUniformLocationWith4iv(l, kInts, 2); },
         firstInts(8)},
        {"u_float", 1, 1, false, [](GLProgram* p, GLint l) { p->setUniformLocationWith1f(l, 0.5f); }, {0.5f}},
        {"u_vec2", 2, 1, false, [](GLProgram* p, GLint l) { p->setUniformLocationWith2f(l, 0.5f, 1.5f); },
         firstFloats(2)},
        {"u_vec3", 3, 1, false, [](GLProgram* p, GLint l) { p->setUniformLocationWith3f(l, 0.5f, 1.5f, 2.5f); },
         firstFloats(3)},
        {"u_vec4", 4, 1, false, [](GLProgram* p, GLint l) { p->setUniformLocationWith4f(l, 0.5f, 1.5f, 2.5f, 3.5f); },
         firstFloats(4)},
        {"u_floats", 1, 3, false, [](GLProgram* p, GLint l) { p->setUniformLocationWith1fv(l, kFloats, 3); },
         firstFloats(3)},
        {"u_vec2s", 2, 3, false, [](GLProgram* p, GLint l) { p->setUniformLocationWith2fv(l, kFloats, 3); },
         firstFloats(6)},
        {"u_vec3s", 3, 2, false, [](GLProgram* p, GLint l) { p->setUniformLocationWith3fv(l, kFloats, 2); },
         firstFloats(6)},
        {"u_vec4s", 4, 2, false, [](GLProgram* p, GLint l) { p->setUniformLocationWith4fv(l, kFloats, 2); },
         firstFloats(8)},
        {"u_mat2", 4, 1, false, [](GLProgram* p, GLint l) { p->setUniformLocationWithMatrix2fv(l, kFloats, 1); },
         firstFloats(4)},
        {"u_mat3", 9, 1, false, [](GLProgram* p, GLint l) { p->setUniformLocationWithMatrix3fv(l, kFloats, 1); },
         firstFloats(9)},
        {"u_mat4", 16, 1, false, [](GLProgram* p, GLint l) { p->setUniformLocationWithMatrix4fv(l, kFloats, 1); },
         firstFloats(16)},
    };
    for (const SetterCase& c : cases) {
        // Done again in each round because a setter may leave p current, and the next one would
        // then work even if it wrote to whichever program is in use.
        other->use();
        c.set(p, p->getUniformLocation(c.uniform));
        EXPECT_EQ(readUniform(p->getProgram(), c.uniform, c.components, c.elements, c.integers), c.expected)
            << c.uniform;
    }
    // A location of -1 (a name the program lacks) is ignored, as GL does.
    p->setUniformLocationWith4f(-1, 1, 2, 3, 4);
}

// Sets known matrices on the director's two stacks and reads the built-in uniforms back, first
// with the model-view from the stack and then with one passed in.
TEST_F(ProgramGL, BuiltInUniformsComeFromTheDirectorsStacks) {
    GLProgram* p = program(kAllUniformsVertex, kAllUniformsFragment);
    ASSERT_NE(p, nullptr);
    Director* director = Director::getInstance();
    Mat4 projection, modelView, scale;
    Mat4::createOrthographicOffCenter(0, 64, 0, 64, -1, 1, &projection);
    Mat4::createTranslation(3, 4, 5, &modelView);
    // Three different powers of two: their reciprocals 0.5, 0.25 and 0.125 are exact in a float,
    // so the normal matrix can be compared without a tolerance, and a mix-up of axes would show.
    Mat4::createScale(2, 4, 8, &scale);
    // The scale is on the right, so it is applied to a point before the translation, and the
    // offset stays 3, 4, 5 rather than being scaled.
    modelView = modelView * scale;
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, modelView);

    auto matrix = [&](const char* uniform) { return readUniform(p->getProgram(), uniform, 16, 1, false); };
    // Flattens the matrix in its storage order, the order in which readUniform returns the 16
    // values.
    auto floats = [](const Mat4& m) { return std::vector<float>(m.m, m.m + 16); };
    p->setUniformsForBuiltins();
    EXPECT_EQ(matrix("CC_PMatrix"), floats(projection));
    EXPECT_EQ(matrix("CC_MVMatrix"), floats(modelView));
    // The product's order matters: the model-view is applied to a vertex first and the projection
    // after it.
    EXPECT_EQ(matrix("CC_MVPMatrix"), floats(projection * modelView));
    // The normal matrix undoes the scale; translation plays no part.
    EXPECT_EQ(readUniform(p->getProgram(), "CC_NormalMatrix", 9, 1, false),
              (std::vector<float>{0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f}));

    // The explicit model-view replaces the stack's.
    p->setUniformsForBuiltins(Mat4::IDENTITY);
    EXPECT_EQ(matrix("CC_MVMatrix"), floats(Mat4::IDENTITY));
    // The projection still comes from the stack; multiplied by the identity it is unchanged.
    EXPECT_EQ(matrix("CC_MVPMatrix"), floats(projection));

    // The samplers read texture units 0 and 1.
    EXPECT_EQ(readUniform(p->getProgram(), "CC_Texture0", 1, 1, true), std::vector<float>{0});
    EXPECT_EQ(readUniform(p->getProgram(), "CC_Texture1", 1, 1, true), std::vector<float>{1});
}

TEST_F(ProgramGL, ResetDeletesTheGLProgram) {
    auto* p = new GLProgram();
    ASSERT_TRUE(p->initWithByteArrays(kVertex, kFragment) && p->link());
    // Kept in a local because the program returns 0 after reset, and GL still has to be asked
    // about the old name.
    GLuint name = p->getProgram();
    p->reset();
    EXPECT_EQ(p->getProgram(), 0u);
    // GL puts off deleting a program while it is current, so this also shows that the old one is
    // no longer in use.
    EXPECT_FALSE(glIsProgram(name));
    EXPECT_EQ(p->getUniform("u_colour"), nullptr);
    // Reset goes back to before compiling, so a link alone is refused with a message; the sources
    // would have to be given again.
    std::string out = lineLogged([&] { EXPECT_FALSE(p->link()); });
    EXPECT_EQ(out, "GLProgram: nothing to link: the shaders have not been compiled\n");
    p->release();
}

// The default programs draw quads.

struct Vertex {
    // One interleaved vertex of 20 bytes: the position at offset 0, the colour at 8 and the
    // texture coordinates at 12. The attribute pointers take their stride and offsets from this
    // struct, so its fields can be moved without changing them.
    float x, y;
    unsigned char rgba[4];
    float u, v;
};

// A quad over the whole window in a vertex buffer, bound.
GLuint quadBuffer(const unsigned char (&rgba)[4]) {
    // The corners go bottom left, bottom right, top left, top right, the order in which a
    // four-vertex triangle strip fills the square. The colours are left at 0 here and filled in
    // below.
    Vertex quad[4] = {
        {-1, -1, {}, 0, 0},
        {1, -1, {}, 1, 0},
        {-1, 1, {}, 0, 1},
        {1, 1, {}, 1, 1},
    };
    for (Vertex& v : quad) std::copy(std::begin(rgba), std::end(rgba), v.rgba);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // The buffer stays bound on return, which the callers rely on: attribute pointers are read as
    // offsets into the bound buffer. The caller deletes it.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    return buffer;
}

// GL's attribute functions take the offset into the bound buffer as a pointer, so the number is
// cast and never dereferenced.
GLvoid* offset(std::size_t bytes) { return reinterpret_cast<GLvoid*>(bytes); }

TEST_F(ProgramGL, DefaultProgramsDrawColouredAndTexturedQuads) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    for (const char* key : {GLProgram::SHADER_NAME_POSITION_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE,
                            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR}) {
        GLProgram* p = cache->getGLProgram(key);
        ASSERT_NE(p, nullptr) << key;
        EXPECT_NE(p->getProgram(), 0u) << key;
        EXPECT_EQ(p->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), GLProgram::VERTEX_ATTRIB_POSITION) << key;
    }
    GLuint texture = 0;
    const unsigned char texel[4] = {255, 128, 0, 255};
    glGenTextures(1, &texture);
    // Bound through the engine's helper rather than glBindTexture, so that its record of what is
    // bound on unit 0 stays in step with GL.
    GL::bindTexture2DN(0, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    // One draw: the default program's key, the colour given to all four vertices, and the RGBA
    // bytes expected at the centre of the window.
    struct DrawCase {
        const char* key;
        unsigned char colour[4];
        std::vector<int> expected;
    };
    // The vertex colours are picked to tell the programs apart. The textured one gets a colour of
    // all zeros, which would blank the quad if it were used. The last one multiplies: red 255 *
    // 255 / 255 = 255, green 255 * 128 / 255 = 128, blue 0.
    const DrawCase draws[] = {
        {GLProgram::SHADER_NAME_POSITION_COLOR, {0, 255, 0, 255}, {0, 255, 0, 255}},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE, {0, 0, 0, 0}, {255, 128, 0, 255}},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, {255, 255, 0, 255}, {255, 128, 0, 255}},
    };
    for (const DrawCase& d : draws) {
        // Clearing to all zeros gives a quad that was not drawn a pixel unlike any of the expected
        // ones, which all have alpha 255.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        GLuint buffer = quadBuffer(d.colour);
        GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(d.key);
        ASSERT_NE(state, nullptr);
        state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                      offset(offsetof(Vertex, x)));
        // Asked first because the default programs differ in their attributes, and setting one
        // that a program lacks logs a refusal. GL_TRUE maps the colour bytes to 0..1, so 255
        // becomes 1.0.
        if (state->getGLProgram()->getVertexAttrib(GLProgram::ATTRIBUTE_NAME_COLOR))
            state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                          offset(offsetof(Vertex, rgba)));
        if (state->getGLProgram()->getVertexAttrib(GLProgram::ATTRIBUTE_NAME_TEX_COORD))
            state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                          offset(offsetof(Vertex, u)));
        GL::bindTexture2DN(0, texture);
        // Applied with the quad's buffer still bound, because the state checks and sets its
        // attribute pointers against that buffer.
        state->apply(Mat4::IDENTITY);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        EXPECT_EQ(centrePixel(), d.expected) << d.key;
        glDeleteBuffers(1, &buffer);
    }
    glDeleteTextures(1, &texture);
}

// Program binaries: a program built through a store keeps its binary there,
// and the next build of the same sources loads it instead of compiling; one
// that does not load (a damaged file, another driver's) is compiled again and
// replaced. The default programs keep theirs under the writable path.
TEST_F(ProgramGL, BinariesAreStoredAndLoadedInsteadOfCompiling) {
    GLint formats = 0;
    // The function pointer is null when the driver does not offer program binaries, and formats
    // then stays 0. A driver may also have the function but support no format, so both lead to the
    // skip.
    if (glProgramBinary) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "the driver gives no program binaries";
    namespace fs = std::filesystem;
    // mkdtemp writes the folder's real name over the X characters, so the pattern has to be a
    // string that can be changed.
    std::string pattern = (fs::temp_directory_path() / "quillomar-binaries-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    // The store is given with its closing slash.
    const std::string store = folder.string() + "/";

    auto storedFiles = [&] {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        return files;
    };
    // The stored file's identity: a binary written again is a new file.
    auto inode = [](const fs::path& path) {
        // The inode number tells a new file from an old one with the same path. A file that cannot
        // be read gives 0.
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    // Builds the program through the store and draws with it.
    auto buildAndDraw = [&] {
        // Runs the whole path on a new program object, so nothing but the stored file can carry
        // over from one call to the next. The attribute and uniform checks show that the records
        // are filled also when the program was loaded and not compiled.
        auto* p = new GLProgram();
        EXPECT_TRUE(p->buildWithBinaryStore(kVertex, kFragment, store));
        EXPECT_EQ(p->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), GLProgram::VERTEX_ATTRIB_POSITION);
        ASSERT_NE(p->getUniform("u_colour"), nullptr);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The vertex colour plays no part: this program takes its colour from u_colour, so the
        // green pixel proves that the uniform's location is right too.
        const unsigned char white[4] = {255, 255, 255, 255};
        GLuint buffer = quadBuffer(white);
        p->use();
        // With both matrices the identity, the corners at -1 and 1 are the edges of the window.
        p->setUniformsForBuiltins(Mat4::IDENTITY, Mat4::IDENTITY);
        p->setUniformLocationWith4f(p->getUniform("u_colour")->location, 0, 1, 0, 1);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(0));
        GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        EXPECT_EQ(centrePixel(), (std::vector<int>{0, 255, 0, 255}));
        glDeleteBuffers(1, &buffer);
        p->release();
    };

    buildAndDraw();
    // An assertion that stops the test, because the next line takes the first file.
    ASSERT_EQ(storedFiles().size(), 1u);
    const fs::path stored = storedFiles()[0];
    const auto first = inode(stored);
    buildAndDraw();
    EXPECT_EQ(inode(stored), first) << "loaded, not compiled and stored again";

    std::string bytes;
    {
        std::ifstream in(stored, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    uint32_t keyLength = 0;
    ASSERT_GT(bytes.size(), sizeof keyLength);
    // The file begins with the length of its key, then the key, then four more bytes, then the
    // binary. With a key of 100 bytes the binary would start at 4 + 100 + 4 = 108. The length is
    // copied out because the string's bytes need not be aligned for an integer.
    std::memcpy(&keyLength, bytes.data(), sizeof keyLength);
    ASSERT_GT(bytes.size(), sizeof keyLength + keyLength + 4);
    const std::size_t binaryAt = sizeof keyLength + keyLength + 4;
    struct Damage {
        const char* what;
        std::string bytes;
    };
    // The header is kept whole, so the key still matches and the damage is met when the driver is
    // given the binary.
    std::string garbled = bytes.substr(0, binaryAt) + std::string(64, '\x5a');
    std::string otherDriver = bytes;
    // Changing a single bit of the key is enough to make the file belong to another driver, while
    // its binary stays intact.
    otherDriver[sizeof keyLength + 30] ^= 1;  // in the vendor's name
    const Damage damages[] = {{"a damaged binary", garbled},
                              {"another driver's binary", otherDriver},
                              {"a cut file", bytes.substr(0, binaryAt - 2)}};
    for (const Damage& d : damages) {
        // Truncating writes into the same file and keeps its inode, so the number taken next is
        // that of the damaged file and a change after it comes from the build.
        std::ofstream(stored, std::ios::binary | std::ios::trunc) << d.bytes;
        const auto damaged = inode(stored);
        buildAndDraw();
        EXPECT_NE(inode(stored), damaged) << d.what << ": stored anew";
        const auto replaced = inode(stored);
        // A second build has to leave the replacement alone, which shows that the file written
        // after the damage can itself be loaded.
        buildAndDraw();
        EXPECT_EQ(inode(stored), replaced) << d.what << ": the new one loads";
    }
    EXPECT_EQ(storedFiles().size(), 1u) << "no part file left behind";

    // The defaults under the writable path.
    FileUtils::getInstance()->setWritablePath(store);
    // The cache loads the default programs when it is created, so the old one is destroyed after
    // the path is set and the new one builds them into the folder.
    GLProgramCache::destroyInstance();
    GLProgramCache::getInstance();
    std::size_t defaults = 0;
    // Each comparison adds 1 for a .bin file and 0 for anything else.
    for (const auto& entry : fs::directory_iterator(folder / "shaders")) defaults += entry.path().extension() == ".bin";
    // The three of 2D drawing and the two of meshes.
    EXPECT_EQ(defaults, 5u);
    // Taken off the folder before the folder is removed.
    FileUtils::getInstance()->setWritablePath("");
    fs::remove_all(folder);
}

TEST_F(ProgramGL, ReloadingTheDefaultsKeepsTheirObjects) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* before = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(before, nullptr);
    // The object is expected to stay the same, so the link count is what tells a program that was
    // built again from one left untouched.
    unsigned int links = before->getLinkCount();
    cache->reloadDefaultGLPrograms();
    // The same pointer must come back, because states and nodes may be holding the program while
    // its GL side is replaced.
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), before);
    EXPECT_GT(before->getLinkCount(), links);
    EXPECT_NE(before->getProgram(), 0u);
    // Loading them again makes new ones.
    cache->loadDefaultGLPrograms();
    // Only checked for being there: before may have been freed by now, and a new program could
    // even get the same address, so comparing the two would prove nothing.
    EXPECT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), nullptr);
}

} // namespace
