// The generated class pattern, exercised through a test-only class table: every
// message and whether it is logged, count ranges, overload order, the object
// rule, callbacks, construction and `ctor` on script subclasses.
#include <functional>
#include <string>
#include <vector>

#include "ComponentJS.h"
#include "cocos2d.h"
#include "game_fixture.h"
#include "cocos2d_specifics.h"
#include "jsb_binder.h"

using namespace cocos2d;

namespace {

struct Widget : Ref {
    static inline int constructed = 0;
    Widget() { ++constructed; }
    explicit Widget(int v) : value(v) { ++constructed; }

    int value = 0;
    std::string label;
    float scale = 1.0f;
    Widget* partner = nullptr;
    std::string lastSet;
    std::function<void(Widget*, int)> onChange;
    std::function<bool(int)> filter;

    int getValue() const { return value; }
    void setValue(int v) { value = v; }
    const std::string& getLabel() const { return label; }
    void setLabel(const std::string& text) { label = text; }
    float getScale() const { return scale; }
    void setScale(float s) { scale = s; }
    Widget* getPartner() const { return partner; }
    void setPartner(Widget* w) { partner = w; }
    void setAll(int v, const std::string& text, float s) {
        value = v;
        label = text;
        scale = s;
    }
    void configure(int a, int b) { value = a * 100 + b; }
    void set(int v) { lastSet = "int " + std::to_string(v); }
    void set(const std::string& text) { lastSet = "string " + text; }
    void set(Widget* w) { lastSet = w ? "widget" : "null widget"; }
    void setOnChange(const std::function<void(Widget*, int)>& callback) { onChange = callback; }
    void fireChange(int v) {
        if (onChange) onChange(this, v);
    }
    void setFilter(const std::function<bool(int)>& callback) { filter = callback; }
    bool runFilter(int v) { return filter ? filter(v) : false; }
    bool hasFilter() const { return static_cast<bool>(filter); }
    unsigned getBig() const { return 3000000000u; }
    const char* getName() const { return "widget"; }

    static Widget* create() {
        auto* w = new Widget();
        w->autorelease();
        return w;
    }
    static int add(int a, int b) { return a + b; }
    static std::string join(const std::string& a, const std::string& b) { return a + b; }
    static std::string describe(int v) { return "int"; }
    static std::string describe(const std::string& v) { return "string"; }
};

struct FancyWidget : Widget {};
struct Gadget : Ref {};

// Engine default of configure's second parameter.
void configure(Widget* w, int a, std::optional<int> b) { w->configure(a, b.value_or(7)); }

const JSClass widgetClass = {"Widget", kBoundClassFlags, &kBoundClassOps};
const JSClass fancyClass = {"FancyWidget", kBoundClassFlags, &kBoundClassOps};
const JSClass gadgetClass = {"Gadget", kBoundClassFlags, &kBoundClassOps};

const JSFunctionSpec widgetMethods[] = {
    JSB_METHOD("getValue", js_test_Widget_getValue, &Widget::getValue),
    JSB_METHOD("setValue", js_test_Widget_setValue, &Widget::setValue),
    JSB_METHOD("getLabel", js_test_Widget_getLabel, &Widget::getLabel),
    JSB_METHOD("setLabel", js_test_Widget_setLabel, &Widget::setLabel),
    JSB_METHOD("getScale", js_test_Widget_getScale, &Widget::getScale),
    JSB_METHOD("setScale", js_test_Widget_setScale, &Widget::setScale),
    JSB_METHOD("getPartner", js_test_Widget_getPartner, &Widget::getPartner),
    JSB_METHOD("setPartner", js_test_Widget_setPartner, &Widget::setPartner),
    JSB_METHOD("setAll", js_test_Widget_setAll, &Widget::setAll),
    JSB_METHOD("configure", js_test_Widget_configure, &configure),
    JSB_METHOD("setOnChange", js_test_Widget_setOnChange, &Widget::setOnChange),
    JSB_METHOD("fireChange", js_test_Widget_fireChange, &Widget::fireChange),
    JSB_METHOD("setFilter", js_test_Widget_setFilter, &Widget::setFilter),
    JSB_METHOD("runFilter", js_test_Widget_runFilter, &Widget::runFilter),
    JSB_METHOD("hasFilter", js_test_Widget_hasFilter, &Widget::hasFilter),
    JSB_METHOD("getBig", js_test_Widget_getBig, &Widget::getBig),
    JSB_METHOD("nameOf", js_test_Widget_getName, &Widget::getName),
    JSB_OVERLOADS("set", js_test_Widget_set, 1, jsb::sig<void(int)>(&Widget::set),
                  jsb::sig<void(const std::string&)>(&Widget::set), jsb::sig<void(Widget*)>(&Widget::set)),
    JSB_CTOR(js_test_Widget_ctor, Widget),
    JS_FS_END,
};

const JSFunctionSpec widgetStatics[] = {
    JSB_STATIC("create", js_test_Widget_create, &Widget::create),
    JSB_STATIC("add", js_test_Widget_add, &Widget::add),
    JSB_STATIC("join", js_test_Widget_join, &Widget::join),
    JSB_STATIC_OVERLOADS("describe", js_test_Widget_describe, 1, jsb::sig<std::string(int)>(&Widget::describe),
                         jsb::sig<std::string(const std::string&)>(&Widget::describe)),
    JS_FS_END,
};

const JSFunctionSpec noMethods[] = {JS_FS_END};

void registerTestClasses(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "t", &ns);
    jsb::registerClass<Widget>(cx, ns,
                               {&widgetClass, jsb::constructor<"js_test_Widget_constructor", Widget, int>,
                                widgetMethods, widgetStatics, "t"});
    jsb::registerClass<FancyWidget, Widget>(
        cx, ns, {&fancyClass, jsb::constructor<"js_test_FancyWidget_constructor", FancyWidget>, noMethods, nullptr});
    jsb::registerClass<Gadget>(cx, ns,
                               {&gadgetClass, jsb::constructor<"js_test_Gadget_constructor", Gadget>, noMethods, nullptr});
}

class BinderTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ScriptingCore::getInstance()->addRegistrationCallback(registerTestClasses);
        launch();
        realm.emplace(cx(), host()->mainGlobal());
        eval("var w = new t.Widget(5); var other = new t.Widget(1); var fancy = new t.FancyWidget();"
             "var gadget = new t.Gadget();");
    }
    void TearDown() override {
        realm.reset();
        HostTest::TearDown();
    }
    std::optional<JSAutoRealm> realm;
};

struct Case {
    const char* script;
    const char* expected;  // the completion value, or "<exception: message>"
};

void runCases(BinderTest* test, std::initializer_list<Case> cases,
              const std::function<std::string(const std::string&)>& eval) {
    for (const Case& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

TEST_F(BinderTest, CallsConvertArgumentsAndResults) {
    runCases(this,
             {
                 {"w.getValue()", "5"},
                 {"w.setValue('12'); w.getValue()", "12"},
                 {"w.setValue(3.9); w.getValue()", "3"},
                 {"w.setLabel(42); w.getLabel()", "42"},
                 {"w.setScale('0.5'); w.getScale()", "0.5"},
                 {"w.setAll(1, 'x', 2); [w.getValue(), w.getLabel(), w.getScale()].join()", "1,x,2"},
                 {"w.getBig()", "3000000000"},
                 {"w.nameOf()", "widget"},
                 {"typeof w.setValue(1)", "undefined"},
                 {"t.Widget.add(2, 3)", "5"},
                 {"t.Widget.join('a', 'b')", "ab"},
                 {"t.Widget.create() instanceof t.Widget", "true"},
             },
             [this](const std::string& s) { return eval(s); });
}

TEST_F(BinderTest, DefaultParameters) {
    runCases(this,
             {
                 {"w.configure(3); w.getValue()", "307"},
                 {"w.configure(3, 4); w.getValue()", "304"},
                 {"t.Widget.prototype.configure.length", "1"},
                 {"w.configure()", "<exception: Error: js_test_Widget_configure : wrong number of arguments: 0, was "
                                   "expecting 1>"},
                 {"w.configure(1, 2, 3)", "<exception: Error: js_test_Widget_configure : wrong number of arguments: "
                                          "3, was expecting 1>"},
             },
             [this](const std::string& s) { return eval(s); });
}

TEST_F(BinderTest, Messages) {
    testing::internal::CaptureStdout();
    runCases(this,
             {
                 {"t.Widget.prototype.getValue.call({})",
                  "<exception: Error: js_test_Widget_getValue : Invalid Native Object>"},
                 {"t.Widget.prototype.getValue.call(5)",
                  "<exception: Error: js_test_Widget_getValue : Invalid Native Object>"},
                 {"w.setValue(NaN)", "<exception: Error: js_test_Widget_setValue : Error processing arguments>"},
                 {"w.setScale(undefined)", "<exception: Error: js_test_Widget_setScale : Error processing arguments>"},
                 {"w.setPartner({})", "<exception: Error: Invalid Native Object>"},
             },
             [this](const std::string& s) { return eval(s); });
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("Function: js_test_Widget_getValue\njs_test_Widget_getValue : Invalid Native Object"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("Function: js_test_Widget_setPartner\nInvalid Native Object"), std::string::npos);

    // Count failures are raised without log lines.
    testing::internal::CaptureStdout();
    runCases(this,
             {
                 {"w.setValue(1, 2)",
                  "<exception: Error: js_test_Widget_setValue : wrong number of arguments: 2, was expecting 1>"},
                 {"w.getValue(1)",
                  "<exception: Error: js_test_Widget_getValue : wrong number of arguments: 1, was expecting 0>"},
                 {"t.Widget.add(1)", "<exception: Error: js_test_Widget_add : wrong number of arguments>"},
                 {"w.set()", "<exception: Error: js_test_Widget_set : wrong number of arguments>"},
             },
             [this](const std::string& s) { return eval(s); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(BinderTest, ObjectRule) {
    runCases(this,
             {
                 {"w.setPartner(other); w.getPartner() === other", "true"},
                 {"w.setPartner(null); w.getPartner()", "null"},
                 {"w.setPartner(undefined)",
                  "<exception: Error: js_test_Widget_setPartner : Error processing arguments>"},
                 {"w.setPartner(fancy); w.getPartner() === fancy", "true"},
                 // A paired object of another class is no Widget.
                 {"w.setPartner(gadget)", "<exception: Error: js_test_Widget_setPartner : Error processing arguments>"},
                 {"t.Widget.prototype.getValue.call(gadget)",
                  "<exception: Error: js_test_Widget_getValue : Invalid Native Object>"},
                 {"fancy.setValue(9); fancy.getValue()", "9"},
                 {"t.Widget.prototype.getValue.call(fancy)", "9"},
             },
             [this](const std::string& s) { return eval(s); });
}

TEST_F(BinderTest, OverloadOrder) {
    runCases(this,
             {
                 // A number takes the int signature although the string one would accept it.
                 {"w.set(5); w.lastSet", "undefined"},
                 {"w.set('abc')", "undefined"},
                 {"t.Widget.describe(5)", "int"},
                 {"t.Widget.describe('5')", "int"},
                 {"t.Widget.describe('five')", "string"},
                 {"t.Widget.describe(true)", "int"},
                 {"t.Widget.describe({})", "<exception: Error: js_test_Widget_describe : wrong number of arguments>"},
                 {"t.Widget.describe(1, 2)", "<exception: Error: js_test_Widget_describe : wrong number of arguments>"},
                 // An object without a native ends the whole call.
                 {"w.set({})", "<exception: Error: Invalid Native Object>"},
             },
             [this](const std::string& s) { return eval(s); });
    Widget* native = nullptr;
    {
        JS::RootedValue v(cx());
        ASSERT_TRUE(evalValue("w", &v));
        native = static_cast<Widget*>(findProxyByJSObject(&v.toObject())->native);
    }
    eval("w.set(5)");
    EXPECT_EQ(native->lastSet, "int 5");
    eval("w.set('abc')");
    EXPECT_EQ(native->lastSet, "string abc");
    eval("w.set(null)");
    EXPECT_EQ(native->lastSet, "int 0") << "null reads as the number 0 first";
    eval("w.set(other)");
    EXPECT_EQ(native->lastSet, "widget");
}

TEST_F(BinderTest, Callbacks) {
    runCases(this,
             {
                 {"var seen = []; w.setOnChange(function (sender, v) { seen.push(this === w, sender === w, v); });"
                  "w.fireChange(4); seen.join()",
                  "true,true,4"},
                 {"w.setFilter(function (v) { return v > 2; }); [w.runFilter(1), w.runFilter(3)].join()",
                  "false,true"},
                 {"w.setFilter(5); w.hasFilter()", "false"},
                 {"w.setFilter(null); w.hasFilter()", "false"},
             },
             [this](const std::string& s) { return eval(s); });

    eval("w.setOnChange(function () { throw new Error('from the callback'); })");
    testing::internal::CaptureStderr();
    EXPECT_EQ(eval("w.fireChange(1); 'went on'"), "went on");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: from the callback"), std::string::npos);
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(BinderTest, CallbackWrapperGoesWithTheLastCopy) {
    std::size_t before = JSFunctionWrapper::liveCount();
    eval("w.setFilter(function () { return true; })");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1);
    eval("w.setFilter(null)");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before);
}

TEST_F(BinderTest, ConstructorAndCtor) {
    int before = Widget::constructed;
    runCases(this,
             {
                 {"var made = new t.Widget(8); made.getValue()", "8"},
                 {"__isObjectValid(made)", "true"},
                 {"new t.Widget()", "<exception: Error: js_test_Widget_constructor : Error processing arguments>"},
                 {"new t.Widget(1, 2, 3).getValue()", "1"},
                 {"t.Widget.prototype.__nativeObj", "true"},
                 {"Object.keys(made).indexOf('__nativeObj') >= 0 || '__nativeObj' in made", "true"},
                 {"delete made.__nativeObj; made.__nativeObj", "true"},
                 {"var Sub = t.Widget.extend({ _ctor: function (v) { this.fromCtor = v; } });"
                  "var s = new Sub(3); [s.fromCtor, s.getValue(), s instanceof t.Widget].join()",
                  "3,0,true"},
                 {"var s2 = new t.Widget(4); var sawCtor; t.Widget.prototype._ctor = function (v) { sawCtor = v; };"
                  "new t.Widget(6); delete t.Widget.prototype._ctor; sawCtor",
                  "6"},
                 {"t.Widget.prototype.ctor.call(5)", "<exception: Error: js_test_Widget_ctor : Invalid Native Object>"},
             },
             [this](const std::string& s) { return eval(s); });
    EXPECT_GT(Widget::constructed, before);
}

TEST_F(BinderTest, CtorOnAPairedObjectReplacesItsNative) {
    eval("var Sub = t.Widget.extend({}); var s = new Sub(); s.setValue(5);");
    JS::RootedValue v(cx());
    ASSERT_TRUE(evalValue("s", &v));
    void* first = findProxyByJSObject(&v.toObject())->native;
    eval("s.ctor()");
    void* second = findProxyByJSObject(&v.toObject())->native;
    EXPECT_NE(first, second);
    EXPECT_EQ(findProxyByNative(first), nullptr) << "the old pairing is gone";
    EXPECT_EQ(eval("s.getValue()"), "0");
}

TEST_F(BinderTest, UnboundObjectFailsAfterEngineFreesIt) {
    eval("var temp = t.Widget.create();");
    frame();  // the autorelease pool frees it: the engine unbinds it
    EXPECT_EQ(eval("__isObjectValid(temp)"), "false");
    testing::internal::CaptureStdout();
    EXPECT_EQ(eval("temp.getValue()"), "<exception: Error: js_test_Widget_getValue : Invalid Native Object>");
    testing::internal::GetCapturedStdout();
}

TEST_F(BinderTest, ObjectsSurviveMovingGC) {
    eval("var keep = []; for (var i = 0; i < 200; i++) { var x = new (t.Widget.extend({}))(); x.setValue(i); "
         "keep.push(x); }");
    JS_GC(cx());
    JS::PrepareForFullGC(cx());
    JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    EXPECT_EQ(eval("keep.every(function (x, i) { return x.getValue() === i; })"), "true");
}

// Who deletes a native object follows the class table's ownership column: the
// core classes' records, and what `new`, collection and `ctor` then do with a
// cc.ParticleData, the one class whose script objects own their natives.
class CoreOwnershipTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        particleData = JSTypeRegistry::find(typeid(ParticleData));
        ASSERT_NE(particleData, nullptr);
        ASSERT_NE(particleData->deleteNative, nullptr);
        // Every deletion goes on through the real deleter, after being noted.
        deleted.clear();
        realDelete = particleData->deleteNative;
        particleData->deleteNative = [](void* native) {
            deleted.push_back(native);
            realDelete(native);
        };
    }
    void TearDown() override {
        if (particleData) particleData->deleteNative = realDelete;
        ScriptSceneTest::TearDown();
    }
    void collect() {
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }

    JSTypeRecord* particleData = nullptr;
    static inline std::vector<void*> deleted;
    static inline void (*realDelete)(void*) = nullptr;
};

TEST_F(CoreOwnershipTest, OnlyOwnedClassesHaveADeleter) {
    enum Owner { RefCounted, Owned, Unowned };
    struct Expected {
        const char* className;
        const JSTypeRecord* record;
        bool owned;
    };
    const Expected rows[] = {
#define JSB_CORE_CLASS(order, jsName, Fragment, Class, Parent, Construct, Extendable, Ownership, Params) \
    {#Class, JSTypeRegistry::find(typeid(Class)), Ownership == Owned},
#include "core_classes.inc"
#undef JSB_CORE_CLASS
    };
    for (const Expected& row : rows) {
        ASSERT_NE(row.record, nullptr) << row.className;
        EXPECT_EQ(row.record->deleteNative != nullptr, row.owned) << row.className;
    }
}

TEST_F(CoreOwnershipTest, ParticleDataIsFreedWhenItsObjectIsCollected) {
    eval("var data = new cc.ParticleData();");
    auto* native = nativeOf<ParticleData>("data");
    ASSERT_NE(native, nullptr);
    ASSERT_TRUE(findProxyByNative(native)->isWeak()) << "the pairing does not keep the object alive";

    collect();
    frame();
    EXPECT_TRUE(deleted.empty()) << "still reachable from the global";
    EXPECT_EQ(eval("data instanceof cc.ParticleData && __isObjectValid(data)"), "true");

    eval("data = null;");
    collect();
    EXPECT_EQ(deleted, std::vector<void*>{native});
    EXPECT_EQ(findProxyByNative(native), nullptr);
}

TEST_F(CoreOwnershipTest, CtorOnAnObjectThatOwnsItsNativeFreesThatNative) {
    eval("var data = new cc.ParticleData();");
    auto* owned = nativeOf<ParticleData>("data");
    ASSERT_NE(owned, nullptr);

    EXPECT_EQ(eval("cc.Node.prototype.ctor.call(data); typeof data"), "object");
    EXPECT_EQ(deleted, std::vector<void*>{owned});
    EXPECT_EQ(findProxyByNative(owned), nullptr);
    Node* node = nativeOf<Node>("data");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(static_cast<void*>(node), static_cast<void*>(owned));
    EXPECT_FALSE(findProxyByNative(node)->isWeak()) << "the new native is counted";
    keep({"data"});

    // The object owns nothing now: a collection deletes nothing more, and the
    // counted native stays paired while it lives.
    collect();
    EXPECT_EQ(deleted.size(), 1u);
    EXPECT_EQ(eval("__isObjectValid(data)"), "true");
}

TEST_F(CoreOwnershipTest, ShutdownDeletesOwnedNativesOnce) {
    eval("var kept = new cc.ParticleData(); (function () { new cc.ParticleData(); })(); 0");
    collect();
    ASSERT_EQ(deleted.size(), 1u) << "the unreferenced one";
    void* kept = nativeOf<ParticleData>("kept");
    realm.reset();
    host()->shutdownRuntime();
    EXPECT_EQ(deleted, (std::vector<void*>{deleted.front(), kept}));
    EXPECT_EQ(proxyCount(), 0u);
    particleData = nullptr;  // its record went with the runtime
}

}  // namespace
