// Shader programs without a GL context (the headless view): nothing
// pretends to compile, each failure says why in one line. And what program
// states keep without GL: node binding, auto-binding, the caches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"

using namespace cocos2d;

namespace {

// Neither source is meant to be compiled here: the calls that receive them are expected to be
// refused for want of a context, so no assertion depends on what the shaders say.
const char* const kVertex = "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0); }\n";

// Gives each test its own caches and a way to compare exactly what a call prints. The expectations
// hold only where no GL context is current.
class HeadlessProgramTest : public testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, but gtest still calls TearDown, so the
    // clean-up below must also work when no test code has run.
    void SetUp() override {
        if (GL::contextId() != 0) GTEST_SKIP() << "a GL context is current";
    }
    // Dropping both shared caches makes the next getInstance build a new one, which the test for
    // the once-only message needs. The pool is cleared last, so objects a test left autoreleased
    // do not live on into the next test.
    void TearDown() override {
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Returns everything the body prints to standard output. gtest allows one capture at a time,
    // so a body must not call logged itself. An expectation failing inside a body prints into the
    // captured text, and so upsets the comparison around it as well.
    static std::string logged(const std::function<void()>& body) {
        testing::internal::CaptureStdout();
        body();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(HeadlessProgramTest, InitAndLinkFailInOneLineEach) {
    const std::string noCompile = "GLProgram: no GL context, so the shaders cannot be compiled\n";
    const std::string noLink = "GLProgram: no GL context, so the program cannot be linked\n";
    // The line is the whole output expected, newline included, so an equal comparison also proves
    // that nothing else was printed.
    struct Case {
        const char* name;
        std::function<bool(GLProgram*)> call;
        std::string line;
    };
    const Case cases[] = {
        {"initWithByteArrays", [](GLProgram* p) { return p->initWithByteArrays(kVertex, kFragment); }, noCompile},
        {"initWithByteArrays with defines",
         [](GLProgram* p) { return p->initWithByteArrays(kVertex, kFragment, "#define A 1"); }, noCompile},
        {"initWithFilenames", [](GLProgram* p) { return p->initWithFilenames("a.vsh", "a.fsh"); }, noCompile},
        {"link", [](GLProgram* p) { return p->link(); }, noLink},
    };
    for (const Case& c : cases) {
        // Each case takes a new program, so no failed call can colour the next. It starts with one
        // reference, which the release at the end of the loop gives back.
        auto* p = new GLProgram();
        // Starts as true so that only a real false from the call can satisfy the check below.
        bool result = true;
        EXPECT_EQ(logged([&] { result = c.call(p); }), c.line) << c.name;
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(p->getProgram(), 0u) << c.name;
        EXPECT_EQ(p->getVertexShaderLog(), "") << c.name;
        // Without a linked program the rest is quiet and does nothing.
        EXPECT_EQ(logged([&] {
                      // These five calls run on the program whose init or link has just failed,
                      // and share one capture: a single line from any of them would break the
                      // comparison with the empty string.
                      p->use();
                      p->updateUniforms();
                      p->setUniformsForBuiltins();
                      p->setUniformLocationWith1f(0, 1.0f);
                      p->bindAttribLocation("a_position", 3);
                  }),
                  "")
            << c.name;
        // GL itself answers -1 for a name it does not know, so callers can treat an unlinked
        // program like a missing name.
        EXPECT_EQ(p->getUniformLocation("u"), -1);
        EXPECT_EQ(p->getAttribLocation("a_position"), -1);
        p->release();
    }
    // The static makers give nothing.
    EXPECT_EQ(logged([] { EXPECT_EQ(GLProgram::createWithByteArrays(kVertex, kFragment), nullptr); }), noCompile);
}

TEST_F(HeadlessProgramTest, TheCacheLoadsNoDefaultsAndSaysSoOnce) {
    const std::string line = "GLProgramCache: no GL context, so the default programs are not loaded\n";
    GLProgramCache* cache = nullptr;
    // This must be the first getInstance of the test, since making the shared cache is what prints
    // the line. The next call returns the same pointer in silence.
    EXPECT_EQ(logged([&] { cache = GLProgramCache::getInstance(); }), line);
    EXPECT_EQ(logged([&] { EXPECT_EQ(GLProgramCache::getInstance(), cache); }), "");
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), nullptr);
    // With no program under that name there is nothing to build a state on, so the result is null
    // and not an empty state.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR), nullptr);
    // An explicit reload is a new attempt, so it reports again although the cache already exists.
    EXPECT_EQ(logged([&] { cache->reloadDefaultGLPrograms(); }), line);
}

// Follows ownership through reference counts: a new program has one, held by the test, and the
// cache adds one while it holds the program. So first goes 1, 2, then back to 1 when second takes
// its key.
TEST_F(HeadlessProgramTest, TheCacheHoldsProgramsByKey) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    auto* first = new GLProgram();
    auto* second = new GLProgram();
    cache->addGLProgram(first, "key");
    EXPECT_EQ(cache->getGLProgram("key"), first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    cache->addGLProgram(first, "key");
    EXPECT_EQ(first->getReferenceCount(), 2u) << "the same program again changes nothing";
    cache->addGLProgram(second, "key");
    EXPECT_EQ(cache->getGLProgram("key"), second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    // Storing null under a key empties it, and the cache gives up its reference to second, whose
    // count returns to 1.
    cache->addGLProgram(nullptr, "key");
    EXPECT_EQ(cache->getGLProgram("key"), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    // A cache made with new is not the shared one and starts empty.
    auto* own = new GLProgramCache();
    EXPECT_NE(own, cache);
    EXPECT_EQ(own->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), nullptr);
    own->release();
    // Both counts are back to the test's own reference here, so these releases destroy the
    // programs.
    first->release();
    second->release();
}

TEST_F(HeadlessProgramTest, StatesOfAnUnlinkedProgramHaveNothingToSet) {
    auto* p = new GLProgram();
    EXPECT_EQ(GLProgramState::create(nullptr), nullptr);
    // The program was never initialised, so the state finds no uniforms or attributes. Setting one
    // by name is reported, while applying the state stays silent.
    GLProgramState* state = GLProgramState::create(p);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getGLProgram(), p);
    EXPECT_EQ(state->getUniformCount(), 0);
    EXPECT_EQ(state->getVertexAttribCount(), 0);
    EXPECT_EQ(logged([&] { state->setUniformFloat("u_value", 1.0f); }),
              "GLProgramState: the program has no uniform named \"u_value\"\n");
    EXPECT_EQ(logged([&] { state->apply(Mat4::IDENTITY); }), "");
    // Two requests for the same program must give the same pointer, so the state is shared and not
    // made anew.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(p), GLProgramState::getOrCreateWithGLProgram(p));
    p->release();
}

// Records what it is asked to resolve; resolves the names it is given.
class RecordingResolver : public GLProgramState::AutoBindingResolver {
public:
    // Nothing in the tests registers a resolver by hand: constructing one is enough for the states
    // to ask it. The argument is the one binding name it accepts, compared exactly.
    explicit RecordingResolver(std::string handles) : _handles(std::move(handles)) {}
    bool resolveAutoBinding(GLProgramState*, Node* node, const std::string& uniformName,
                            const std::string& autoBinding) override {
        // Noted before the answer is decided, so refused questions are recorded too. For u_a and
        // SECOND without a node the entry is "u_a=SECOND"; with one, " with node" follows.
        asked.push_back(uniformName + "=" + autoBinding + (node ? " with node" : ""));
        return autoBinding == _handles;
    }
    std::vector<std::string> asked;

private:
    std::string _handles;
};

TEST_F(HeadlessProgramTest, AutoBindingsAskTheResolversAgainWhenTheNodeChanges) {
    auto* p = new GLProgram();
    GLProgramState* state = GLProgramState::create(p);
    // The first resolver refuses SECOND, so the question must reach the second. Both being asked
    // and nothing being logged shows that one refusal does not end the search.
    RecordingResolver first("FIRST"), second("SECOND");
    EXPECT_EQ(logged([&] { state->setParameterAutoBinding("u_a", "SECOND"); }), "");
    EXPECT_EQ(first.asked, std::vector<std::string>{"u_a=SECOND"});
    EXPECT_EQ(second.asked, std::vector<std::string>{"u_a=SECOND"});

    Node* node = Node::create();
    // Binding a node repeats the question for the stored u_a, because a resolver may answer
    // differently once it has a node.
    state->setNodeBinding(node);
    EXPECT_EQ(second.asked.back(), "u_a=SECOND with node");
    // A one-off application is not kept; one nothing resolves is said.
    EXPECT_EQ(logged([&] { state->applyAutoBinding("u_b", "THIRD"); }),
              "GLProgramState: nothing binds \"u_b\" to \"THIRD\"\n");
    // Clearing the record first lets the exact comparison show two things: unbinding the node asks
    // again, without a node, and only u_a is asked, so u_b was not remembered.
    first.asked.clear();
    state->setNodeBinding(nullptr);
    EXPECT_EQ(first.asked, std::vector<std::string>{"u_a=SECOND"});
    p->release();
}

TEST_F(HeadlessProgramTest, TheNodeBindingIsForgottenWhenTheNodeGoes) {
    auto* p = new GLProgram();
    GLProgramState* state = GLProgramState::create(p);
    // The test takes its own reference to choose when the state dies; the one from create lies in
    // the autorelease pool.
    state->retain();
    auto* node = new Node();
    state->setNodeBinding(node);
    EXPECT_EQ(state->getNodeBinding(), node);
    // The state's pointer adds no reference, so the node's life is its owner's affair and the
    // state must be told when it ends.
    EXPECT_EQ(node->getReferenceCount(), 1u) << "not retained";
    GLProgramState* copy = state->clone();
    copy->retain();
    EXPECT_EQ(copy->getNodeBinding(), node);
    // This was the last reference, so the node is destroyed here. Both the state and its clone
    // must lose their pointers, so the clone has to be tracked as well as copied.
    node->release();
    EXPECT_EQ(state->getNodeBinding(), nullptr);
    EXPECT_EQ(copy->getNodeBinding(), nullptr);

    // And a state that goes first leaves the node nothing to clear.
    auto* other = new Node();
    copy->setNodeBinding(other);
    copy->release();
    state->release();
    // The two releases above leave the pool's references; clearing the pool destroys the states
    // while the other node is still alive. Only then does releasing that node test that it does
    // not reach back into a dead state.
    PoolManager::getInstance()->getCurrentPool()->clear();
    other->release();
    p->release();
}

} // namespace
