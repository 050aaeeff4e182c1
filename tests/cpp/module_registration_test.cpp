// A module published through the one module template: its classes in list
// order on its namespace object, its natives named and logged after the
// module, its abstract classes ending scripts under the module's own
// constructor; and every module the host knows gets its namespace object.
#include <string>

#include "game_fixture.h"
#include "host/scripting_core.h"
#include "module_registration.h"

using namespace cocos2d;

namespace {

// It derives from Ref, cocos2d's reference-counted base, to go with the Ownership::RefCounted it
// is registered under below.
struct Dial : Ref {
    int value = 0;
    int getValue() const { return value; }
    void setValue(int v) { value = v; }
};
struct Plate : Ref {};
// Made with no argument, a level, or a name and a level.
struct Gauge : Ref {
    // Leaves level at 0 and the name empty, which is why a Gauge made with no arguments reports
    // level 0.
    Gauge() = default;
    explicit Gauge(int l) : level(l) {}
    Gauge(const std::string& n, int l) : name(n), level(l) {}
    std::string name;
    int level = 0;
    int getLevel() const { return level; }
    const std::string& getName() const { return name; }
};

// A module as modules.inc declares one.
struct TestModule {
    static constexpr char nsName[] = "tm";
    static constexpr char source[] = "..\\auto\\jsb_test_module_auto";
    // Carries the start of each native's name together with the source path: joined with "Dial" it
    // gives js_test_module_Dial, and a failing getValue is then reported as
    // js_test_module_Dial_getValue from that path.
    static constexpr jsb::Name prefix{"js_test_module", source};
    static constexpr JSNative abstractConstructor =
        jsb::registration::abstractConstructor<"abstract_class_constructor_test_module">;
};

struct DialTable : jsb::Table<Dial, jsb::joined(TestModule::prefix, jsb::Name{"Dial"})> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getValue), JSB_METHOD(setValue), JS_FS_END};
};
// The tables are handed to registerClassOf as template arguments, so they have to be objects with
// static storage; an automatic local could not stand there.
const jsb::ClassTables dialTables = jsb::tablesOf<DialTable>();
// The "ctor" entry and constructorNative list the same three signatures in different orders. No
// two of them take the same number of arguments, so the order cannot change which one a call gets.
struct GaugeTable : jsb::Table<Gauge, jsb::joined(TestModule::prefix, jsb::Name{"Gauge"})> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getLevel), JSB_METHOD(getName),
        JSB_CTOR_OVERLOADS(This, jsb::TypeList<>, jsb::TypeList<int>, jsb::TypeList<const std::string&, int>),
        JS_FS_END};
    static constexpr JSNative constructorNative =
        overloadedConstructor<jsb::TypeList<int>, jsb::TypeList<const std::string&, int>, jsb::TypeList<>>;
};
const jsb::ClassTables gaugeTables = jsb::tablesOf<GaugeTable>();
// Plate has no methods to publish, so its tables are filled in by hand instead of through
// tablesOf.
const jsb::ClassTables plateTables = {jsb::kNoFunctions, nullptr};

using namespace jsb::registration;

void registerTestModule(JSContext* cx, JS::HandleObject global) {
    registerModule(cx, global, TestModule::nsName,
                   {&registerClassOf<TestModule, jsb::Name{"Dial"}, jsb::Name{"Dial"}, Dial, void, Generated,
                                     ExtendWithCtor, jsb::Ownership::RefCounted, jsb::TypeList<>, dialTables>,
                    &registerClassOf<TestModule, jsb::Name{"Plate"}, jsb::Name{"Plate"}, Plate, void, Abstract, NoExtend,
                                     jsb::Ownership::RefCounted, jsb::TypeList<>, plateTables>,
                    &registerClassOf<TestModule, jsb::Name{"Gauge"}, jsb::Name{"Gauge"}, Gauge, void, Overloaded,
                                     ExtendWithCtor, jsb::Ownership::RefCounted, jsb::TypeList<>, gaugeTables>});
}

class ModuleRegistrationTest : public HostTest {
protected:
    // The callback must be added before launch(), so that tm is there when the tests first
    // evaluate a script. The realm comes last because it needs the launched context and its main
    // global.
    void SetUp() override {
        HostTest::SetUp();
        ScriptingCore::getInstance()->addRegistrationCallback(registerTestModule);
        launch();
        realm.emplace(cx(), host()->mainGlobal());
    }
    // The realm is left first: JSAutoRealm's destructor still uses the context, so it must run
    // before the base class tears the host down.
    void TearDown() override {
        realm.reset();
        HostTest::TearDown();
    }
    std::optional<JSAutoRealm> realm;
};

TEST_F(ModuleRegistrationTest, ClassesCallAndFailUnderTheModulesNames) {
    // The global d outlives this eval; the argument count check at the end of the test calls it
    // again.
    EXPECT_EQ(eval("var d = new tm.Dial(); d.setValue(7); d.getValue()"), "7");
    EXPECT_EQ(eval("typeof tm.Dial.extend + ' ' + typeof tm.Dial.prototype.ctor"), "function function");

    testing::internal::CaptureStdout();
    // A plain {} has no native behind it, so the call fails before any Dial is read.
    std::string result = eval("tm.Dial.prototype.getValue.call({})");
    // The capture ends before the checks, so that a failed check's own output is not swallowed
    // with the log.
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, "<exception: Error: js_test_module_Dial_getValue : Invalid Native Object>");
    // The log is matched in two pieces, leaving out the number between them, so edits that shift
    // source lines do not break the test.
    EXPECT_NE(logged.find("jsb: ERROR: File ..\\auto\\jsb_test_module_auto: Line: "), std::string::npos) << logged;
    EXPECT_NE(logged.find(", Function: js_test_module_Dial_getValue\n"), std::string::npos) << logged;

    EXPECT_EQ(eval("d.setValue()"), "<exception: Error: js_test_module_Dial_setValue : wrong number of arguments: 0, "
                                    "was expecting 1>");
}

TEST_F(ModuleRegistrationTest, AbstractClassesEndTheScriptUnderTheModulesConstructor) {
    // This message goes to stderr, while the native error in the test above is logged to stdout.
    testing::internal::CaptureStderr();
    std::string result = eval("new tm.Plate()");
    std::string said = testing::internal::GetCapturedStderr();
    // The script is ended without an exception to report, so eval gives this marker and not an
    // "<exception: ...>" text.
    EXPECT_EQ(result, "<uncatchable>");
    EXPECT_EQ(said, "test:1:abstract_class_constructor_test_module: the script was ended: Plate cannot be made with new\n");
}

// Constructors and "ctor" natives of several engine constructors: by count,
// then by whether every argument converts; this "ctor" gives back `this`.
TEST_F(ModuleRegistrationTest, OverloadedConstructorsAndCtors) {
    // A count that fits is not enough: 'full' matches the one-argument signature but does not
    // convert to int, and gets the same message as three arguments do. Called on a plain object,
    // "ctor" gives that object a native, so 'fuel' and 7 read back as "fuel7". In the last row
    // `new` passes its 3 on to the prototype's _ctor.
    const struct {
        const char* script;
        const char* result;
    } cases[] = {
        {"new tm.Gauge().getLevel()", "0"},
        {"new tm.Gauge(4).getLevel()", "4"},
        {"var g = new tm.Gauge('oil', 2); g.getName() + g.getLevel()", "oil2"},
        {"new tm.Gauge('full')", "<exception: Error: js_test_module_Gauge_constructor : wrong number of arguments>"},
        {"new tm.Gauge(1, 2, 3)", "<exception: Error: js_test_module_Gauge_constructor : wrong number of arguments>"},
        {"new tm.Gauge({}, 1)", "<exception: Error: js_test_module_Gauge_constructor : wrong number of arguments>"},
        {"var o = {}, G = tm.Gauge.prototype; G.ctor.call(o, 'fuel', 7) === o && G.getName.call(o) + G.getLevel.call(o)",
         "fuel7"},
        {"var p = {}; tm.Gauge.prototype.ctor.call(p) === p && tm.Gauge.prototype.getLevel.call(p)", "0"},
        {"tm.Gauge.prototype.ctor.call({}, 'empty')",
         "<exception: Error: js_test_module_Gauge_ctor : wrong number of arguments>"},
        {"typeof tm.Gauge.prototype.ctor", "function"},
        {"var args; tm.Gauge.prototype._ctor = function () { args = [].slice.call(arguments).join(); };"
         "tm.Gauge.prototype.ctor.call({}, 'a', 1); new tm.Gauge(3); delete tm.Gauge.prototype._ctor; args",
         "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.script), c.result) << c.script;
}

TEST_F(ModuleRegistrationTest, EveryModuleHasItsNamespaceObject) {
    // typeof gives "undefined" for a name that does not exist instead of throwing, so an absent
    // namespace shows up as a plain mismatch. "tm" is there because SetUp registered it.
    for (const char* ns : {"cc", "ccui", "ccs", "sp", "jsb", "tm"})
        EXPECT_EQ(eval(std::string("typeof ") + ns), "object") << ns;
}

}  // namespace
