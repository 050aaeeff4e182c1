// Program states on a real GL context: every uniform setter by name and by
// location read back after apply, textures by unit, callbacks that change
// the state under them, vertex-attribute pointers that stay off without a
// vertex buffer, relinking, caching and cloning.
#include <functional>

#include "gl_fixture.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

// A setter given by name or by location, from one generic body.
struct StateSetter {
    // Both members run one body and differ just in the key's type, which picks the state's by-name
    // or by-location overload.
    std::function<void(GLProgramState*, const std::string&)> byName;
    std::function<void(GLProgramState*, GLint)> byLocation;
};

// f has to be a generic lambda: its auto key is compiled once with a std::string and once with a
// GLint. Each closure holds its own copy of f, but what f captures by reference must outlive the
// StateSetter.
template <typename F>
StateSetter bothForms(F f) {
    return {[f](GLProgramState* s, const std::string& name) { f(s, name); },
            [f](GLProgramState* s, GLint location) { f(s, location); }};
}

// One row of the setter table. expected holds components * elements values, flattened: u_vec3s has
// 3 components and 2 elements, so 6 floats. Integer uniforms are compared as floats too, with
// integers telling readUniform which kind to read.
struct StateCase {
    const char* uniform;
    int components;
    int elements;
    bool integers;
    StateSetter set;
    std::vector<float> expected;
};

// Gives each test a program with the all-uniforms shaders and a state on it, and holds a reference
// to both until TearDown.
class ProgramStateGL : public ProgramGL {
protected:
    void SetUp() override {
        ProgramGL::SetUp();
        // A skip in the base class merely returns from its own SetUp, so without this check the
        // code below would go on to build programs.
        if (IsSkipped()) return;
        p = program(kAllUniformsVertex, kAllUniformsFragment);
        ASSERT_NE(p, nullptr);
        state = GLProgramState::create(p);
        ASSERT_NE(state, nullptr);
        // Beyond the frame's pool, which a test may drain.
        p->retain();
        state->retain();
    }
    // Both pointers are still null after a skipped SetUp, hence the checks. The state and program
    // are let go before the base class tears down.
    void TearDown() override {
        if (state) state->release();
        if (p) p->release();
        ProgramGL::TearDown();
    }
    // Reads the GL program object rather than the state, so a value set on the state shows here
    // after an apply has sent it, not before.
    std::vector<float> read(const char* uniform, int components, int elements = 1, bool integers = false) {
        return readUniform(p->getProgram(), uniform, components, elements, integers);
    }
    GLProgram* p = nullptr;
    GLProgramState* state = nullptr;
};

TEST_F(ProgramStateGL, EveryUniformSetterByNameAndLocationReadsBackAfterApply) {
    // Flattened, these arrays run 0.5, 1.5, 2.5 and so on, the same sequence as kFloats, so
    // firstFloats gives the expected values: the two Vec3 make the six floats from 0.5 to 5.5.
    const Vec2 vec2s[] = {{0.5f, 1.5f}, {2.5f, 3.5f}};
    const Vec3 vec3s[] = {{0.5f, 1.5f, 2.5f}, {3.5f, 4.5f, 5.5f}};
    const Vec4 vec4s[] = {{0.5f, 1.5f, 2.5f, 3.5f}, {4.5f, 5.5f, 6.5f, 7.5f}};
    const StateCase cases[] = {
        {"u_float", 1, 1, false, bothForms([](GLProgramState* s, auto k) { s->setUniformFloat(k, 0.5f); }), {0.5f}},
        {"u_int", 1, 1, true, bothForms([](GLProgramState* s, auto k) { s->setUniformInt(k, -7); }), {-7}},
        {"u_vec2", 2, 1, false, bothForms([](GLProgramState* s, auto k) { s->setUniformVec2(k, Vec2(0.5f, 1.5f)); }),
         firstFloats(2)},
        {"u_vec3", 3, 1, false,
         bothForms([](GLProgramState* s, auto k) { s->setUniformVec3(k, Vec3(0.5f, 1.5f, 2.5f)); }), firstFloats(3)},
        {"u_vec4", 4, 1, false,
         bothForms([](GLProgramState* s, auto k) { s->setUniformVec4(k, Vec4(0.5f, 1.5f, 2.5f, 3.5f)); }),
         firstFloats(4)},
        {"u_mat4", 16, 1, false, bothForms([](GLProgramState* s, auto k) { s->setUniformMat4(k, Mat4(kFloats)); }),
         firstFloats(16)},
        {"u_floats", 1, 3, false, bothForms([](GLProgramState* s, auto k) { s->setUniformFloatv(k, 3, kFloats); }),
         firstFloats(3)},
        {"u_vec2s", 2, 2, false, bothForms([&](GLProgramState* s, auto k) { s->setUniformVec2v(k, 2, vec2s); }),
         firstFloats(4)},
        {"u_vec3s", 3, 2, false, bothForms([&](GLProgramState* s, auto k) { s->setUniformVec3v(k, 2, vec3s); }),
         firstFloats(6)},
        {"u_vec4s", 4, 2, false, bothForms([&](GLProgramState* s, auto k) { s->setUniformVec4v(k, 2, vec4s); }),
         firstFloats(8)},
    };
    // Each form sets a program of its own, whose uniforms GL starts at 0.
    GLProgram* other = program(kAllUniformsVertex, kAllUniformsFragment);
    GLProgramState* otherState = GLProgramState::create(other);
    // All ten values are set before either apply, so each state must hold them side by side; a
    // value stored under the wrong uniform would show when read back.
    for (const StateCase& c : cases) {
        c.set.byName(state, c.uniform);
        // A location belongs to the program it was asked from, so it is looked up in other and not
        // in p.
        c.set.byLocation(otherState, other->getUniformLocation(c.uniform));
    }
    state->apply(Mat4::IDENTITY);
    otherState->apply(Mat4::IDENTITY);
    // The expected values are halves and small whole numbers, which a float holds exactly, so they
    // are compared without a tolerance.
    for (const StateCase& c : cases) {
        EXPECT_EQ(read(c.uniform, c.components, c.elements, c.integers), c.expected) << c.uniform << " by name";
        EXPECT_EQ(readUniform(other->getProgram(), c.uniform, c.components, c.elements, c.integers), c.expected)
            << c.uniform << " by location";
    }
}

TEST_F(ProgramStateGL, ArraysAreCutToTheUniformsLength) {
    std::vector<float> many(100, 9.0f);
    // The count is far above the three elements read back, while the array really has 100 values,
    // so the call itself reads nothing out of bounds.
    state->setUniformFloatv("u_floats", 100, many.data());
    state->applyUniforms();
    EXPECT_EQ(read("u_floats", 1, 3), (std::vector<float>{9, 9, 9}));
    // A negative or zero count, or no array, sets nothing.
    state->setUniformFloatv("u_floats", -1, kFloats);
    state->setUniformFloatv("u_floats", 2, nullptr);
    state->applyUniforms();
    // The nines are still there: a refused call neither clears the stored value nor sends the 0.5
    // that kFloats starts with.
    EXPECT_EQ(read("u_floats", 1, 3), (std::vector<float>{9, 9, 9}));
}

TEST_F(ProgramStateGL, UnknownUniformsAndAttributesAreRefusedInOneLine) {
    struct Refusal {
        std::function<void()> call;
        const char* line;
    };
    // The calls are wrapped in lambdas so that they run later, inside the capture; made here, they
    // would print before it begins.
    const Refusal refusals[] = {
        {[&] { state->setUniformFloat("u_missing", 1); },
         "GLProgramState: the program has no uniform named \"u_missing\"\n"},
        {[&] { state->setUniformFloat(1234, 1); }, "GLProgramState: the program has no uniform at location 1234\n"},
        {[&] { state->setVertexAttribPointer("a_missing", 2, GL_FLOAT, GL_FALSE, 0, nullptr); },
         "GLProgramState: the program has no attribute named \"a_missing\"\n"},
    };
    // Capture starts and ends within each round because googletest allows one stdout capture at a
    // time. Comparing the whole output also rules out a second line.
    for (const Refusal& r : refusals) {
        testing::internal::CaptureStdout();
        r.call();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.line);
    }
}

// Units are given out from 1 in the order in which the uniforms are first set, here u_texture and
// then u_other. Unit 0 is left alone; it is the one CC_Texture0 samples.
TEST_F(ProgramStateGL, TexturesGoToUnitsOfTheirOwn) {
    GLuint name = 0;
    glGenTextures(1, &name);
    auto* texture = new Texture2D();
    const unsigned char texel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(texture->initWithData(texel, sizeof texel, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    ASSERT_NE(texture->getName(), 0u);
    // GL answers the binding query for the active unit, so the unit is switched for the question
    // and put back to 0, where later texture calls expect it.
    auto boundTo = [](GLuint unit) {
        GLint bound = 0;
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glActiveTexture(GL_TEXTURE0);
        return static_cast<GLuint>(bound);
    };

    // By GL name and by texture object (held while the state holds it).
    state->setUniformTexture("u_texture", name);
    state->setUniformTexture(p->getUniformLocation("u_other"), texture);
    // One reference is the test's own from new, the other the state's.
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(read("u_texture", 1, 1, true), std::vector<float>{1});
    EXPECT_EQ(read("u_other", 1, 1, true), std::vector<float>{2});
    EXPECT_EQ(boundTo(1), name);
    EXPECT_EQ(boundTo(2), texture->getName());

    // A uniform keeps its unit when its texture changes.
    state->setUniformTexture(p->getUniformLocation("u_texture"), texture);
    state->setUniformTexture("u_other", name);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    state->applyUniforms();
    EXPECT_EQ(read("u_texture", 1, 1, true), std::vector<float>{1});
    EXPECT_EQ(boundTo(1), texture->getName());
    EXPECT_EQ(boundTo(2), name);
    // A float put on the sampler uniform replaces the stored texture, so the state gives up its
    // reference and the test's own is left.
    state->setUniformFloat("u_texture", 0);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
    glDeleteTextures(1, &name);
}

// Three callbacks in turn: one that sets its uniform through the program, one that replaces itself
// while running, and one that releases the state whose apply is calling it.
TEST_F(ProgramStateGL, UniformCallbacksRunOnApplyAndMayChangeTheState) {
    std::vector<std::string> calls;
    state->setUniformCallback("u_float", [&](GLProgram* program, Uniform* uniform) {
        EXPECT_EQ(program, p);
        calls.push_back(uniform->name);
        program->setUniformLocationWith1f(uniform->location, 4.5f);
    });
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(calls, std::vector<std::string>{"u_float"});
    EXPECT_EQ(read("u_float", 1), std::vector<float>{4.5f});

    // A callback that replaces itself finishes its run; the new one runs next.
    state->setUniformCallback(p->getUniformLocation("u_float"), [&](GLProgram*, Uniform* uniform) {
        // Replacing the stored callback would destroy the running closure if apply ran it in
        // place. The push after it still uses the closure's captures, so apply has to keep the
        // callback alive until it returns.
        state->setUniformCallback(uniform->name, [&](GLProgram*, Uniform*) { calls.push_back("second"); });
        calls.push_back("first");
    });
    // The first apply records "first" and the second one "second"; the replacement must not run
    // within the apply that installed it.
    state->applyUniforms();
    state->applyUniforms();
    EXPECT_EQ(calls, (std::vector<std::string>{"u_float", "first", "second"}));

    // One that swaps the program and drops the state's last reference: the
    // apply under way ends on the old program.
    GLProgramState* doomed = GLProgramState::create(p);
    doomed->retain();
    // Clearing the pool drops its reference to the new state, so the retain above is the last one
    // and the release in the callback destroys the state in the middle of its apply. p survives
    // through the fixture's retain.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Created after the pool was cleared, or it could have gone with it.
    GLProgram* other = program(kAllUniformsVertex, kAllUniformsFragment);
    doomed->setUniformCallback("u_float", [&](GLProgram*, Uniform*) {
        doomed->setGLProgram(other);
        doomed->release();
        calls.push_back("swapped");
    });
    // A second uniform gives the apply other work besides the callback, whichever of the two it
    // reaches first.
    doomed->setUniformInt("u_int", 3);
    doomed->apply(Mat4::IDENTITY);
    EXPECT_EQ(calls.back(), "swapped");
    // An empty callback applies nothing.
    state->setUniformCallback("u_float", nullptr);
    // Calling an empty std::function throws std::bad_function_call, so a state that tried to run
    // it would fail the test here.
    state->applyUniforms();
}

TEST_F(ProgramStateGL, AttributePointersAreOffsetsIntoTheBoundBuffer) {
    GLint extra = p->getAttribLocation("a_extra");
    // GL gives -1 for an attribute that is not active, and the shift by extra further down needs a
    // value of 0 or more.
    ASSERT_GE(extra, 0);
    auto enabled = [&] {
        GLint on = 0;
        glGetVertexAttribiv(extra, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        return on != 0;
    };
    auto pointer = [&] {
        GLvoid* at = nullptr;
        glGetVertexAttribPointerv(extra, GL_VERTEX_ATTRIB_ARRAY_POINTER, &at);
        return reinterpret_cast<std::uintptr_t>(at);
    };
    // The stride of 8 is two packed floats and the offset of 16 is the start of the third vertex.
    // The "pointer" is a byte offset, not an address.
    state->setVertexAttribPointer("a_extra", 2, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<GLvoid*>(16));
    // The flags hold one bit per attribute index: an attribute at index 2 gives 1 << 2 = 4.
    EXPECT_EQ(state->getVertexAttribsFlags(), 1u << extra);
    // This counts the program's attributes, a_extra and the position, although just one has been
    // given a pointer.
    EXPECT_EQ(state->getVertexAttribCount(), 2);

    // No buffer bound: nothing points into client memory, the array stays off.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // With no buffer bound GL would take 16 as a memory address and a draw would read from it, so
    // the state must not pass the pointer on; GL's own value stays 0.
    state->applyAttributes();
    EXPECT_FALSE(enabled());
    EXPECT_EQ(pointer(), 0u);

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // 64 bytes without contents are enough: the checks concern the buffer's size, and nothing is
    // drawn.
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    state->applyAttributes();
    EXPECT_TRUE(enabled());
    EXPECT_EQ(pointer(), 16u);
    GLint source = 0, stride = 0;
    // GL records the bound buffer when the pointer is set, so this shows which buffer the
    // attribute will read, whatever is bound later.
    glGetVertexAttribiv(extra, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &source);
    glGetVertexAttribiv(extra, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    EXPECT_EQ(static_cast<GLuint>(source), buffer);
    EXPECT_EQ(stride, 8);

    // Without the flags the arrays are left as they are; an offset past the
    // buffer's end switches the attribute off with them.
    state->setVertexAttribPointer("a_extra", 2, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<GLvoid*>(64));
    state->applyAttributes(false);
    EXPECT_TRUE(enabled());
    state->applyAttributes();
    EXPECT_FALSE(enabled());
    glDeleteBuffers(1, &buffer);
}

TEST_F(ProgramStateGL, AttributeCallbacksSetTheirOwnPointers) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    std::vector<std::string> seen;
    // The callback replaces the pointer setup for its attribute. The buffer is bound before
    // glVertexAttribPointer because GL ties the attribute to the buffer bound at that call.
    state->setVertexAttribCallback("a_extra", [&](VertexAttrib* attrib) {
        seen.push_back(attrib->name);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
        glVertexAttribPointer(attrib->index, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    });
    state->applyAttributes();
    EXPECT_EQ(seen, std::vector<std::string>{"a_extra"});
    GLint on = 0;
    glGetVertexAttribiv(p->getAttribLocation("a_extra"), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
    // The callback never enables the array itself, so finding it on shows that the state does this
    // for attributes set by a callback.
    EXPECT_EQ(on, 1);
    glDeleteBuffers(1, &buffer);
}

TEST_F(ProgramStateGL, EnablingArraysSkipsThoseReadingClientMemory) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Attribute 0 keeps this buffer after the unbinding on the next line. Attribute 1 is set with
    // none bound, so its pointer is a real memory address.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Static because GL keeps the address after the test has returned.
    static const float clientMemory[4] = {};
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, clientMemory);
    auto enabled = [](GLuint index) {
        GLint on = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        return on != 0;
    };
    // Both attributes are asked for, but the one without a buffer is left off.
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR);
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(1));
    // The flags are the full set wanted, not an addition, so passing none switches off what the
    // call before switched on.
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_NONE);
    EXPECT_FALSE(enabled(0));
    glDeleteBuffers(1, &buffer);
}

TEST_F(ProgramStateGL, ValuesOutliveARelink) {
    // Linking sets a program's uniforms back to 0 and may move their locations, so 2.5 can be read
    // at the end only if the state kept it and sent it again.
    state->setUniformFloat("u_float", 2.5f);
    // The suffix makes this a GL texture name; a plain 0 would convert to a texture pointer just
    // as well.
    state->setUniformTexture("u_other", 0u);
    // A bound location takes effect at the next link, so it must come before link().
    p->bindAttribLocation("a_extra", 7);
    ASSERT_TRUE(p->link());
    // Renews the program's uniform and attribute records from the new link, which the state then
    // looks things up in.
    p->updateUniforms();
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(read("u_float", 1), std::vector<float>{2.5f});
    EXPECT_EQ(read("u_other", 1, 1, true), std::vector<float>{1});
    // The state now finds the attribute where the new link put it.
    state->setVertexAttribPointer("a_extra", 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    EXPECT_EQ(state->getVertexAttribsFlags(), 1u << 7);
}

TEST_F(ProgramStateGL, CachedStatesAndClones) {
    GLProgramState* shared = GLProgramState::getOrCreateWithGLProgram(p);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(p), shared);
    // The cached state is shared by whoever asks for the program's state; one made with create,
    // like the fixture's, stands apart from it.
    EXPECT_NE(shared, state);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(nullptr), nullptr);

    GLProgram* positionColour = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR),
              GLProgramState::getOrCreateWithGLProgram(positionColour));
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("NoSuchProgram"), nullptr);

    // A clone applies the same values and keeps its own.
    state->setUniformFloat("u_float", 1.5f);
    GLProgramState* copy = state->clone();
    // Changing the original after cloning shows that the values are separate. Both states use the
    // same GL program, so only the copy is applied before reading: 1.5 is its value, 3.5 would be
    // the original's.
    state->setUniformFloat("u_float", 3.5f);
    copy->apply(Mat4::IDENTITY);
    EXPECT_EQ(read("u_float", 1), std::vector<float>{1.5f});
    EXPECT_EQ(copy->getGLProgram(), p);
    EXPECT_EQ(copy->getUniformCount(), state->getUniformCount());

    // The cache lets go of the states nothing else holds, and of their
    // programs (held by the state and by the cache's key).
    shared->retain();
    // The extra reference marks shared as in use, so this first sweep has to leave it in the
    // cache.
    GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(p), shared);
    // Counted while the cache still has its entry. The fixture's state and the clone are not in
    // the cache, so their references are in both counts and cancel out.
    unsigned int programHolders = p->getReferenceCount();
    shared->release();
    GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    EXPECT_EQ(p->getReferenceCount(), programHolders - 2);
}

} // namespace
