// The core register-all callback and the engine-object vectors.
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "game_fixture.h"
#include "binder/object_vectors.h"

using namespace cocos2d;

namespace {

TEST_F(HostTest, RestartRegistersTheCoreClassesAfresh) {
    // The core classes, the three the manual registration adds (polygon
    // information, polygon generator, keyboard event), the audio-engine
    // module's two, the UI module's 34, the 22 of cp and its two physics
    // nodes, the studio module's 46, the extension module's 16, the GL node,
    // the Socket.IO client, the spine module's 2, the 3d module's 12, the
    // builder module's 2, the physics3d module's 12, the navmesh module's 3
    // and the 3d_extension module's 2.
    const std::size_t registered = 266 + 3 + 2 + 34 + 22 + 2 + 46 + 16 + 1 + 1 + 2 + 12 + 2 + 12 + 3 + 2;
    launch();
    EXPECT_EQ(JSTypeRegistry::size(), registered);
    eval("var oldNode = cc.Node;");
    host()->shutdownRuntime();
    EXPECT_EQ(JSTypeRegistry::size(), 0u);
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    EXPECT_EQ(JSTypeRegistry::size(), registered);
    EXPECT_EQ(eval("typeof oldNode + ',' + (new cc.Node() instanceof cc.Node)"), "undefined,true");
}

TEST_F(HostTest, AbstractClassesCannotBeMade) {
    launch();
    for (const char* name : {"cc.Director", "cc.Action", "cc.FileUtils", "cc.AudioEngine", "cc.PlistParser", "cc.GLView",
                             "cc.Application", "cc.Configuration", "ccui.Helper", "ccui.AbstractCheckButton"}) {
        std::string script = std::string("var caught = false; try { new ") + name + "(); } catch (e) { caught = true; }";
        EXPECT_EQ(eval(script), "<uncatchable>") << name;
        EXPECT_EQ(eval("caught"), "false") << name;
    }
}

TEST_F(HostTest, ExistingNamespaceKeepsItsContents) {
    game.write("script/jsb_prepare.js", "var cc = {kept: 1};");
    launch();
    EXPECT_EQ(eval("cc.kept + ',' + typeof cc.Node"), "1,function");
}

// Local storage, Chipmunk and OpenGL make `sys`, `cp` and `gl` afresh; every
// other module adds to the namespace the start-up scripts may have made.
TEST_F(HostTest, NamespacesMadeBeforeRegistrationAreKeptOrMadeAfresh) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"sys", false}, {"cp", false}, {"ccui", true}, {"ccs", true}, {"sp", true}, {"jsb", true}, {"gl", false}};
    std::string prepare = "var cc = {};";
    for (const auto& [name, kept] : cases) prepare += "var " + name + " = {mark: 1};";
    game.write("script/jsb_prepare.js", prepare);
    launch();
    for (const auto& [name, kept] : cases)
        EXPECT_EQ(eval("typeof " + name + " === 'object' && " + name + ".mark === 1"), kept ? "true" : "false") << name;
}

class ObjectVectorTest : public LaunchedHostTest {
protected:
    JSObject* objectOf(Ref* native) { return findProxyByNative(native)->obj; }
};

TEST_F(ObjectVectorTest, VectorToArray) {
    Vector<Node*> empty;
    JS::RootedValue array(cx(), refvector_to_jsval(cx(), empty));
    ASSERT_TRUE(array.isObject());
    JS::RootedObject emptyObj(cx(), &array.toObject());
    uint32_t length = 99;
    ASSERT_TRUE(JS::GetArrayLength(cx(), emptyObj, &length));
    EXPECT_EQ(length, 0u) << "an empty vector gives an empty array, not null";

    Vector<Ref*> mixed;
    auto* node = new Node();
    auto* unbound = new UnboundRef();
    auto* sprite = new Sprite();
    mixed.pushBack(node);
    mixed.pushBack(unbound);
    mixed.pushBack(sprite);
    JS::RootedValue first(cx(), refvector_to_jsval(cx(), mixed));
    JS::RootedValue second(cx(), refvector_to_jsval(cx(), mixed));
    JS::RootedObject global(cx(), host()->mainGlobal());
    JS_SetProperty(cx(), global, "first", first);
    JS_SetProperty(cx(), global, "second", second);
    EXPECT_EQ(eval("first.length + ',' + (first[0] instanceof cc.Node) + ',' + first[1] + ',' + "
                   "(first[2] instanceof cc.Sprite)"),
              "3,true,undefined,true");
    EXPECT_EQ(eval("first !== second && first[0] === second[0] && first[2] === second[2]"), "true");
    node->release();
    unbound->release();
    sprite->release();
}

TEST_F(ObjectVectorTest, ArrayToVector) {
    eval("var a = new cc.Node(); var b = new cc.Sprite(); var Sub = cc.Node.extend({}); var s = new Sub();");
    struct Case {
        const char* array;
        bool ok;
        int count;
    } cases[] = {
        {"[a, 1, 'x', {}, , b, null, s]", true, 3},
        {"[a, a]", true, 2},
        {"[]", true, 0},
        {"null", false, 0},
        {"undefined", false, 0},
        {"5", false, 0},
        {"({0: a, length: 1})", false, 0},
    };
    for (const auto& c : cases) {
        JS::RootedValue value(cx());
        ASSERT_TRUE(evalValue(c.array, &value));
        Vector<Node*> out;
        EXPECT_EQ(jsval_to_refvector(cx(), value, &out), c.ok) << c.array;
        EXPECT_EQ(static_cast<int>(out.size()), c.count) << c.array;
    }

    JS::RootedValue twice(cx());
    ASSERT_TRUE(evalValue("[a, a]", &twice));
    Node* a = nullptr;
    {
        Vector<Node*> out;
        ASSERT_TRUE(jsval_to_refvector(cx(), twice, &out));
        a = out.at(0);
        EXPECT_EQ(out.at(1), a);
        EXPECT_EQ(a->getReferenceCount(), 3u) << "retained once per element";
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);

    // Elements of another class are left out.
    JS::RootedValue mixed(cx());
    ASSERT_TRUE(evalValue("[a, b]", &mixed));
    Vector<Sprite*> sprites;
    ASSERT_TRUE(jsval_to_refvector(cx(), mixed, &sprites));
    EXPECT_EQ(sprites.size(), 1u);
}

}  // namespace
