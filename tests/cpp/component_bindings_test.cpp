// Components from scripts: the component container's rows (no script function
// returns a container, so the test pairs one), a native's secondary JS object,
// and the two JS objects of a script component.
#include <js/GCAPI.h>

#include <string>

#include "cocos2d/component_natives.h"
#include "cocos2d.h"
#include "game_fixture.h"
#include "bridge/object_bridge.h"

using namespace cocos2d;

namespace {

class ComponentBindingsTest : public LaunchedHostTest {
protected:
    JSObject* objectOf(const char* global) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(evalValue(global, &v)) << global;
        return v.isObject() ? &v.toObject() : nullptr;
    }
    void setGlobal(const char* name, JS::HandleValue value) {
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_SetProperty(cx(), global, name, value));
    }
    void collectMoving() {
        JS_GC(cx());
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }
};

TEST_F(ComponentBindingsTest, ContainerRowsTakeComponentsAndNames) {
    Node* owner = Node::create();
    owner->retain();
    {
        ComponentContainer container(owner);
        JS::RootedValue value(cx(), native_to_jsval(cx(), &container));
        setGlobal("container", value);
        eval("var updates = 0; var a = new cc.Component(); a.setName('a'); a.update = function () { updates++; };"
             "var b = new cc.Component(); b.setName('42');");
        struct Row {
            const char* script;
            const char* result;
        };
        const Row rows[] = {
            {"container instanceof cc.ComponentContainer", "true"},
            {"container.isEmpty()", "true"},
            {"container.add(a) + ',' + container.add(b) + ',' + container.add(a)", "true,true,false"},
            {"container.getComponent('a') === a", "true"},
            {"container.getComponent('zz')", "null"},
            {"container.visit('0.016'); updates", "2"},  // each component's event, with a and b
            {"container.remove(null)", "false"},
            {"container.remove(42) + ',' + container.getComponent('42')", "true,null"},
            {"container.remove(a) + ',' + container.isEmpty()", "true,true"},
            {"container.add(a); container.removeAll(); container.isEmpty()", "true"},
        };
        eval("b.update = a.update;");
        for (const Row& row : rows) EXPECT_EQ(eval(row.script), row.result) << row.script;

        struct Failure {
            const char* call;
            const char* message;
            const char* logName;
        };
        const Failure failures[] = {
            {"container.remove(undefined)", "js_cocos2dx_ComponentContainer_remove : wrong number of arguments", nullptr},
            {"container.remove(true)", "js_cocos2dx_ComponentContainer_remove : wrong number of arguments", nullptr},
            {"container.remove({})", "Invalid Native Object", "js_cocos2dx_ComponentContainer_remove"},
            {"container.add(5)", "js_cocos2dx_ComponentContainer_add : Error processing arguments",
             "js_cocos2dx_ComponentContainer_add"},
            {"container.visit(undefined)", "js_cocos2dx_ComponentContainer_visit : Error processing arguments",
             "js_cocos2dx_ComponentContainer_visit"},
            {"container.getComponent()",
             "js_cocos2dx_ComponentContainer_get : wrong number of arguments: 0, was expecting 1", nullptr},
            {"container.isEmpty(1)",
             "js_cocos2dx_ComponentContainer_isEmpty : wrong number of arguments: 1, was expecting 0", nullptr},
        };
        for (const Failure& f : failures) expectFailure(f.call, f.message, f.logName);

        // `new` ends the script without an error it could catch.
        JS::RootedValue ignored(cx());
        EXPECT_FALSE(evalValue("try { new cc.ComponentContainer(); } catch (e) {} 'caught'", &ignored));
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        removeScriptObjectOfNative(cx(), &container);
    }
    owner->release();
}

// A second JS object of a native reaches it, through moving collections,
// until the native's pairing goes, and never stands for it to the engine.
TEST_F(ComponentBindingsTest, ASecondaryPairingGoesWithTheNativesPairing) {
    auto* component = new Component();  // the test's own reference, the only one
    const JSTypeRecord* type = JSTypeRegistry::find(typeid(Component));
    ASSERT_NE(type, nullptr);
    eval("var first = {}; var second = {}; var third = {};");
    const std::size_t before = proxyCount();

    EXPECT_EQ(newSecondaryProxy(component, objectOf("second"), type), nullptr) << "not without a pairing";
    EXPECT_EQ(proxyCount(), before);
    newProxy(component, objectOf("first"), type);
    ASSERT_NE(newSecondaryProxy(component, objectOf("second"), type), nullptr);
    EXPECT_EQ(proxyCount(), before + 2);
    collectMoving();
    EXPECT_EQ(findProxyByNative(component)->obj, objectOf("first"));
    EXPECT_EQ(findSecondaryProxyByNative(component)->obj, objectOf("second"));
    EXPECT_EQ(findProxyByJSObject(objectOf("second"))->native, component);
    EXPECT_EQ(eval("cc.Component.prototype.isEnabled.call(second)"), "true");

    // A new secondary object replaces the last; removing it leaves the pairing.
    newSecondaryProxy(component, objectOf("third"), type);
    EXPECT_EQ(findProxyByJSObject(objectOf("second")), nullptr);
    removeProxy(findProxyByJSObject(objectOf("third")));
    EXPECT_EQ(findProxyByNative(component)->obj, objectOf("first"));
    EXPECT_EQ(proxyCount(), before + 1);

    newSecondaryProxy(component, objectOf("second"), type);
    component->release();  // freed: unbound
    EXPECT_EQ(findProxyByJSObject(objectOf("first")), nullptr);
    EXPECT_EQ(findProxyByJSObject(objectOf("second")), nullptr);
    EXPECT_EQ(proxyCount(), before);
}

// A script component: the file's class makes the object the engine finds;
// `new` makes a second one; freeing the component unpairs both.
TEST_F(ComponentBindingsTest, AScriptComponentsObjectsGoWithIt) {
    game.write("behaviour.js", "cc.ComponentJS.extend({ update: function (dt) { seen.push(dt); } });");
    eval("var seen = []; var made = new cc.ComponentJS('behaviour.js'); var script = made.getScriptObject();");
    auto* component = static_cast<ComponentJS*>(findProxyByJSObject(objectOf("made"))->native);
    component->retain();
    const std::size_t paired = proxyCount();
    collectMoving();
    EXPECT_EQ(component->getScriptObject(), objectOf("script"));
    EXPECT_EQ(findProxyByNative(component)->obj, objectOf("script"));
    EXPECT_EQ(findSecondaryProxyByNative(component)->obj, objectOf("made"));
    component->update(0.5f);
    EXPECT_EQ(eval("seen.join()"), "0.5");
    component->onEnter();  // the class has none: nothing, and nothing thrown
    EXPECT_EQ(eval("seen.length"), "1");

    // ctor on a script subclass's instance: a plain object, paired the same way.
    eval("var Sub = cc.ComponentJS.extend({}); var sub = new Sub('behaviour.js');");
    auto* second = static_cast<ComponentJS*>(findProxyByJSObject(objectOf("sub"))->native);
    EXPECT_NE(second, component);
    EXPECT_EQ(findProxyByNative(second)->obj, second->getScriptObject());
    EXPECT_EQ(eval("sub.getScriptObject() !== sub && sub.getScriptObject() instanceof cc.ComponentJS"), "true");

    second->retain();
    frame();  // the pool lets go of both: the test's references are the last
    component->release();
    EXPECT_EQ(findProxyByJSObject(objectOf("made")), nullptr);
    EXPECT_EQ(findProxyByJSObject(objectOf("script")), nullptr);
    EXPECT_EQ(proxyCount(), paired) << "only the subclass's two objects added since";
    second->release();
    EXPECT_EQ(findProxyByJSObject(objectOf("sub")), nullptr);
    EXPECT_EQ(proxyCount(), paired - 2);
}

}  // namespace
