// The generated class pattern, exercised through a test-only class table: every
// message and whether it is logged, count ranges, overload order, the object
// rule, callbacks, construction and `ctor` on script subclasses.
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "cocos2d/component_natives.h"
#include "host/scripting_core.h"
#include "cocos2d.h"
#include "game_fixture.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/binder.h"

using namespace cocos2d;

namespace {

struct Gadget : Ref {};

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
    // Hands this widget's filter to another: the two engine callbacks are
    // copies of one.
    void copyFilterTo(Widget* target) {
        if (target) target->filter = filter;
    }
    // Object signatures first, so that a value they refuse reaches the last.
    std::string attach(Widget* w) { return w ? "widget" : "null"; }
    std::string attach(Gadget*) { return "gadget"; }
    std::string attach(bool b) { return b ? "bool true" : "bool false"; }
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
    static std::string mix(Widget*, int n) { return "widget " + std::to_string(n); }
    static std::string mix(bool, int n) { return "bool " + std::to_string(n); }
    static int callWith(const std::function<int(int)>& fn, int v) { return fn ? fn(v) : -1; }
    // Engine calls that come back with a script error pending, as one whose
    // script callback ran out of stack does.
    static void raiseInScript() {
        JS_ReportErrorASCII(ScriptingCore::getInstance()->mainContext(), "raised during the engine call");
    }
    static int raising(int v) { return raiseInScript(), v; }
    static int raising(const std::string&) { return raiseInScript(), 0; }
    int raisingMember(int v) { return raiseInScript(), v; }
    int raisingMember(const std::string&) { return raiseInScript(), 0; }
    static inline std::function<int(int)> hook;
    static void setHook(const std::function<int(int)>& fn) { hook = fn; }
    static int runHook(int v) { return hook ? hook(v) : -1; }
};

struct FancyWidget : Widget {};

// An engine record scripts have no form for, in both directions.
struct Record {
    int id = 0;
};

// What the engine saw of the points and counts it was given.
struct PointsSeen {
    static inline int calls = 0;
    static inline long count = -99;
    static inline bool null = false;
    static inline std::vector<float> coordinates;
    static void note(long n, const float* first, int components) {
        ++calls;
        count = n;
        null = first == nullptr;
        coordinates.assign(first, first ? first + n * components : first);
    }
};

// A plain value class whose script objects own their natives.
struct Shape {
    int sides = 0;
};

// The members of the forms that types decide: an argument without a
// conversion, a result dropped as null, point arrays with their counts, and
// value classes held by their script objects.
struct Plotter : Ref {
    static inline int recordCalls = 0;
    std::function<void()> beforeReading;

    void store(int id, const Record& record) { ++recordCalls; }
    std::string pick(int id, const Record&) { return "record"; }
    std::string pick(int id, const std::string& text) { return "string " + text; }
    void storeOnly(int id, const Record&) { ++recordCalls; }
    void storeOnly(const std::string& name, const Record&) { ++recordCalls; }
    Record* findRecord(int id) {
        ++recordCalls;
        static Record record;
        return &record;
    }
    const std::function<void()>& getBeforeReading() const { return beforeReading; }
    void setBeforeReading(const std::function<void()>& callback) { beforeReading = callback; }

    // The count before the points, as uniform arrays take them; the points
    // are read after a script callback has run.
    void plot(int location, ssize_t count, const Vec2* points) {
        if (beforeReading) beforeReading();
        PointsSeen::note(count, points ? &points->x : nullptr, 2);
    }
    // The count after the points, as drawing calls take them.
    void trace(const Vec3* points, unsigned int count, float width) { PointsSeen::note(count, points ? &points->x : nullptr, 3); }
    Shape makeShape(int sides) { return Shape{sides}; }
    int sidesOf(const Shape& shape) { return shape.sides; }
    // Two points of one type; the row reads the second by another reader.
    std::string place(const Vec2& from, const Vec2& to) const {
        auto text = [](float f) { return std::isnan(f) ? std::string("NaN") : std::to_string(static_cast<int>(f)); };
        return text(from.x) + "," + text(from.y) + " " + text(to.x) + "," + text(to.y);
    }
};

// Engine default of configure's second parameter.
void configure(Widget* w, int a, std::optional<int> b) { w->configure(a, b.value_or(7)); }

// A reading stricter than the string's own (which takes numbers too): only
// strings, upper-cased.
bool readShout(JSContext* cx, JS::HandleValue v, std::string* out) {
    if (!v.isString() || !jsval_to_std_string(cx, v, out)) return false;
    for (char& c : *out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return true;
}
void shout(Widget* w, const jsb::ReadWith<std::string, readShout>& text) { w->setLabel(text.value); }

// A hand-written native that raises the bare texts.
constexpr JSNative js_test_bareSetAll =
    jsb::method<"js_test_bareSetAll", Widget, &Widget::setAll, jsb::Count::Signature, jsb::kBareMessages>;

const JSClass widgetClass = {"Widget", kBoundClassFlags, &kBoundClassOps};
const JSClass fancyClass = {"FancyWidget", kBoundClassFlags, &kBoundClassOps};
const JSClass gadgetClass = {"Gadget", kBoundClassFlags, &kBoundClassOps};

struct WidgetTable : jsb::Table<Widget, "js_test_Widget"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getValue),
        JSB_METHOD(setValue),
        JSB_METHOD(getLabel),
        JSB_METHOD(setLabel),
        JSB_METHOD(getScale),
        JSB_METHOD(setScale),
        JSB_METHOD(getPartner),
        JSB_METHOD(setPartner),
        JSB_METHOD(setAll),
        JSB_METHOD(configure, &configure),
        JSB_METHOD(setOnChange),
        JSB_METHOD(fireChange),
        JSB_METHOD(setFilter),
        JSB_METHOD(runFilter),
        JSB_METHOD(hasFilter),
        JSB_METHOD(copyFilterTo),
        JSB_OVERLOADS(attach, std::string(Widget*), std::string(Gadget*), std::string(bool)),
        JSB_METHOD(getBig),
        JSB_METHOD_AS("nameOf", getName),
        JSB_OVERLOADS(set, void(int), void(const std::string&), void(Widget*)),
        JSB_METHOD(shout, &shout),
        JSB_METHOD_AS("raisingOne", raisingMember, jsb::sig<int(int)>(&Widget::raisingMember)),
        JSB_OVERLOADS(raisingMember, int(int), int(const std::string&)),
        jsb::replacedLater(JSB_METHOD_AS("replaced", getValue)),
        JSB_NATIVE("bareSetAll", js_test_bareSetAll, 3),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(add),
        JSB_STATIC(join),
        JSB_STATIC_OVERLOADS(describe, std::string(int), std::string(const std::string&)),
        JSB_STATIC_OVERLOADS(mix, std::string(Widget*, int), std::string(bool, int)),
        JSB_STATIC(callWith),
        JSB_STATIC(setHook),
        JSB_STATIC(runHook),
        JSB_STATIC_AS("raisingOne", raising, jsb::sig<int(int)>(&Widget::raising)),
        JSB_STATIC_OVERLOADS(raising, int(int), int(const std::string&)),
        JS_FS_END,
    };
};

}  // namespace

namespace jsb {
JSB_NO_CONVERSION(Record)
JSB_NULL_RESULT(Record*)
JSB_SCRIPT_OWNED_VALUE(Shape)
}  // namespace jsb

namespace {

// The strict form: a count outside the points read fails.
void traceExactly(Plotter* p, jsb::StrictPoints<Vec3> points, int count, float width) {
    PointsSeen::note(count, points ? &points.points->x : nullptr, 3);
}
void plotExactly(Plotter* p, jsb::StrictPoints<Vec2> points, unsigned int count) {
    PointsSeen::note(count, points ? &points.points->x : nullptr, 2);
}
void plotExactlyWide(Plotter* p, jsb::StrictPoints<Vec2> points, unsigned int count, float width) {
    plotExactly(p, points, count);
}

// An output place taken by the object rule; the engine is handed nothing of it.
int measure(Plotter* p, int n, jsb::ObjectRuleOutput) { return n * 2; }

const JSClass plotterClass = {"Plotter", kBoundClassFlags, &kBoundClassOps};
const JSClass shapeClass = {"Shape", kBoundClassFlags, &kBoundClassOps};

struct PlotterTable : jsb::Table<Plotter, "js_test_Plotter"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(store),
        JSB_OVERLOADS(pick, std::string(int, const Record&), std::string(int, const std::string&)),
        JSB_OVERLOADS(storeOnly, void(int, const Record&), void(const std::string&, const Record&)),
        JSB_METHOD(findRecord),
        JSB_METHOD(getBeforeReading),
        JSB_METHOD(setBeforeReading),
        JSB_METHOD(plot),
        JSB_METHOD(trace),
        JSB_METHOD(traceExactly, &traceExactly),
        JSB_OVERLOADS_OF("plotExactly", plotExactly, &plotExactly, &plotExactlyWide),
        JSB_METHOD(makeShape),
        JSB_METHOD(sidesOf),
        JSB_METHOD(measure, &measure),
        JSB_METHOD_READING(place, 1, jsval_to_Point),
        JS_FS_END,
    };
};

void registerTestClasses(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "t", &ns);
    jsb::registerClass<Widget>(cx, ns,
                               {&widgetClass, WidgetTable::constructor<int>, WidgetTable::methods, WidgetTable::statics, "t"});
    jsb::registerClass<FancyWidget, Widget>(
        cx, ns, {&fancyClass, jsb::Table<FancyWidget, "js_test_FancyWidget">::constructor<>, jsb::kNoFunctions, nullptr});
    jsb::registerClass<Gadget>(
        cx, ns, {&gadgetClass, jsb::Table<Gadget, "js_test_Gadget">::constructor<>, jsb::kNoFunctions, nullptr});
    jsb::registerClass<Plotter>(cx, ns, {&plotterClass, PlotterTable::constructor<>, PlotterTable::methods, nullptr});
    jsb::registerClass<Shape, void, jsb::Ownership::Owned>(
        cx, ns, {&shapeClass, jsb::Table<Shape, "js_test_Shape">::constructor<>, jsb::kNoFunctions, nullptr});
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
        Widget::hook = nullptr;
        realm.reset();
        HostTest::TearDown();
    }
    std::optional<JSAutoRealm> realm;
};

void runCases(BinderTest* test, std::initializer_list<ScriptCase> cases,
              const std::function<std::string(const std::string&)>& eval) {
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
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
                 // A static function's leading object parameter is an argument, not `this`.
                 {"t.Widget.mix.length", "2"},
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

// A logged failure writes exactly the header line and the message, also when
// the script then sees the error that a conversion raised itself.
TEST_F(BinderTest, LoggedFailureLines) {
    eval("var boom = { valueOf: function () { throw new Error('boom'); } };");
    struct LoggedCase {
        const char* script;
        const char* function;  // named by the header
        const char* message;   // the second line
        const char* seen;      // what the script sees
    };
    const LoggedCase cases[] = {
        {"w.setValue(NaN)", "js_test_Widget_setValue", "js_test_Widget_setValue : Error processing arguments",
         "<exception: Error: js_test_Widget_setValue : Error processing arguments>"},
        {"t.Widget.add(1, 'x')", "js_test_Widget_add", "js_test_Widget_add : Error processing arguments",
         "<exception: Error: js_test_Widget_add : Error processing arguments>"},
        {"new t.Widget('x')", "js_test_Widget_constructor", "js_test_Widget_constructor : Error processing arguments",
         "<exception: Error: js_test_Widget_constructor : Error processing arguments>"},
        {"w.setPartner({})", "js_test_Widget_setPartner", "Invalid Native Object",
         "<exception: Error: Invalid Native Object>"},
        {"w.attach({})", "js_test_Widget_attach", "Invalid Native Object", "<exception: Error: Invalid Native Object>"},
        {"w.setValue(boom)", "js_test_Widget_setValue", "js_test_Widget_setValue : Error processing arguments",
         "<exception: Error: boom>"},
    };
    const RE2 header(R"(jsb: ERROR: File [^\n]+: Line: [1-9][0-9]*, Function: (\S+))");
    for (const LoggedCase& c : cases) {
        testing::internal::CaptureStdout();
        std::string seen = eval(c.script);
        std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(seen, c.seen) << c.script;
        std::size_t end = logged.find('\n');
        std::string first = logged.substr(0, end);
        std::string function;
        EXPECT_TRUE(RE2::FullMatch(first, header, &function) && function == c.function) << c.script << "\n" << logged;
        EXPECT_EQ(end == std::string::npos ? "" : logged.substr(end + 1), std::string(c.message) + "\n") << c.script;
    }
}

// A native whose message name is empty raises the bare texts; its log lines
// still name it.
TEST_F(BinderTest, BareMessages) {
    testing::internal::CaptureStdout();
    runCases(this,
             {
                 {"w.bareSetAll(1)", "<exception: Error: wrong number of arguments: 1, was expecting 3>"},
                 {"w.bareSetAll(1, 'x', NaN)", "<exception: Error: Error processing arguments>"},
                 {"t.Widget.prototype.bareSetAll.call({}, 1, 'x', 2)", "<exception: Error: Invalid Native Object>"},
                 {"w.bareSetAll(2, 'y', 3); w.getLabel()", "y"},
             },
             [this](const std::string& s) { return eval(s); });
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("Function: js_test_bareSetAll\nError processing arguments\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Function: js_test_bareSetAll\nInvalid Native Object\n"), std::string::npos) << logged;
}

// A parameter read by a reader other than its type's own; and a row left
// configurable for the manual registration to replace.
TEST_F(BinderTest, ReadWithAndReplacedRows) {
    runCases(this,
             {
                 {"w.shout('hey'); w.getLabel()", "HEY"},
                 {"w.shout(5)", "<exception: Error: js_test_Widget_shout : Error processing arguments>"},
                 {"w.shout()", "<exception: Error: js_test_Widget_shout : wrong number of arguments: 0, was expecting 1>"},
                 {"var d = Object.getOwnPropertyDescriptor(t.Widget.prototype, 'replaced');"
                  "[d.configurable, d.enumerable, d.writable, w.replaced() === w.getValue()].join()",
                  "true,true,true,true"},
                 {"var d = Object.getOwnPropertyDescriptor(t.Widget.prototype, 'getValue'); d.configurable", "false"},
             },
             [this](const std::string& s) { return eval(s); });
}

constexpr char kModuleFile[] = "jsb_test_module_auto";

// A module whose prefix names its own source file has its natives' log
// lines name that file; a table whose prefix names none is the core
// module's.
TEST_F(BinderTest, AModulePrefixNamesItsSourceFile) {
    using ModuleTable = jsb::Table<Widget, jsb::Name{"js_test_module_Widget", kModuleFile}>;
    JS::RootedObject global(cx(), host()->mainGlobal());
    JS_DefineFunction(cx(), global, "moduleGetValue", ModuleTable::native<"getValue", &Widget::getValue>, 0, 0);
    JS_DefineFunction(cx(), global, "moduleSetValue", ModuleTable::native<"setValue", &Widget::setValue>, 1, 0);
    const ScriptCase cases[] = {
        {"moduleGetValue.call({})", "<exception: Error: js_test_module_Widget_getValue : Invalid Native Object>"},
        {"moduleSetValue.call(w, NaN)", "<exception: Error: js_test_module_Widget_setValue : Error processing arguments>"},
        {"moduleSetValue.call(w, 7); w.getValue()", "7"},
    };
    testing::internal::CaptureStdout();
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
    eval("w.setValue(NaN)");
    std::string logged = testing::internal::GetCapturedStdout();
    const RE2 header(R"(jsb: ERROR: File ([^:]+): Line: [1-9][0-9]*, Function: (\S+))");
    std::vector<std::string> files;
    re2::StringPiece rest(logged);
    std::string file, function;
    while (RE2::FindAndConsume(&rest, header, &file, &function)) files.push_back(file + " " + function);
    EXPECT_EQ(files, (std::vector<std::string>{"jsb_test_module_auto js_test_module_Widget_getValue",
                                               "jsb_test_module_auto js_test_module_Widget_setValue",
                                               "..\\auto\\jsb_cocos2dx_auto js_test_Widget_setValue"}))
        << logged;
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

// A value that an object signature refuses (undefined, a paired object of
// another class) goes on to the next signature, and the refused signature's
// later arguments are not read; an object without a native object ends the
// call although a later signature would take it.
TEST_F(BinderTest, RefusedObjectArgumentTriesTheNextSignature) {
    eval("var reads = 0; var n = { valueOf: function () { reads++; return 2; } };");
    testing::internal::CaptureStdout();
    runCases(this,
             {
                 {"w.attach(other)", "widget"},
                 {"w.attach(fancy)", "widget"},
                 {"w.attach(null)", "null"},
                 {"w.attach(gadget)", "gadget"},
                 {"w.attach(undefined)", "bool false"},
                 {"w.attach(7)", "bool true"},
                 {"w.attach({})", "<exception: Error: Invalid Native Object>"},
                 {"reads = 0; [t.Widget.mix(other, n), reads].join()", "widget 2,1"},
                 {"reads = 0; [t.Widget.mix(gadget, n), reads].join()", "bool 2,1"},
                 {"reads = 0; [t.Widget.mix(undefined, n), reads].join()", "bool 2,1"},
                 {"reads = 0; try { t.Widget.mix({}, n); } catch (e) {} reads", "0"},
             },
             [this](const std::string& s) { return eval(s); });
    testing::internal::GetCapturedStdout();
}

// Once a conversion has thrown, no further argument is converted and no
// further signature tried, and the script sees that error. An argument that
// merely does not fit lets the others convert.
TEST_F(BinderTest, ThrowingConversionEndsTheCall) {
    eval("var reads = 0; var n = { valueOf: function () { reads++; return 2; } };"
         "var boom = { valueOf: function () { reads++; throw new Error('boom'); } };"
         "w.setAll(1, 'kept', 1);");
    struct ThrowCase {
        const char* script;
        const char* seen;
        const char* reads;  // valueOf calls, the throwing one included
    };
    const ThrowCase cases[] = {
        {"w.setAll(boom, 'x', n)", "<exception: Error: boom>", "1"},
        {"w.setAll(n, 'x', boom)", "<exception: Error: boom>", "2"},
        {"w.setAll(n, {}, n)", "<exception: Error: js_test_Widget_setAll : Error processing arguments>", "2"},
        {"t.Widget.add(boom, n)", "<exception: Error: boom>", "1"},
        // The second signature would read the number again.
        {"t.Widget.mix(other, boom)", "<exception: Error: boom>", "1"},
        {"new t.Widget(boom)", "<exception: Error: boom>", "1"},
    };
    int constructed = Widget::constructed;
    testing::internal::CaptureStdout();
    for (const ThrowCase& c : cases) {
        eval("reads = 0");
        EXPECT_EQ(eval(c.script), c.seen) << c.script;
        EXPECT_EQ(eval("reads"), c.reads) << c.script;
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(eval("w.getLabel()"), "kept") << "no failed call reaches the engine";
    EXPECT_EQ(Widget::constructed, constructed);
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

// An engine call that comes back with a script error pending fails with it,
// in every form of native.
TEST_F(BinderTest, AnErrorRaisedDuringTheEngineCallFails) {
    const char* calls[] = {"w.raisingOne(1)", "w.raisingMember(1)", "w.raisingMember('a')",
                           "t.Widget.raisingOne(1)", "t.Widget.raising(1)", "t.Widget.raising('a')"};
    for (const char* call : calls) {
        EXPECT_EQ(eval(std::string(call) + "; 'went on'"), "<exception: Error: raised during the engine call>")
            << call;
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << call;
    }
}

// A static function's callback is called with the constructor it was called
// on as `this`, also when the engine keeps it and calls it later.
TEST_F(BinderTest, StaticFunctionCallbackThis) {
    runCases(this,
             {
                 {"t.Widget.callWith(function (v) { return this === t.Widget ? v * 2 : -v; }, 4)", "8"},
                 {"class Derived extends t.Widget {}"
                  "Derived.callWith(function (v) { return this === Derived ? v * 2 : -v; }, 5)",
                  "10"},
                 {"t.Widget.callWith(5, 1)", "-1"},
                 {"t.Widget.setHook(function (v) { return this === t.Widget ? v + 1 : -v; })", "undefined"},
             },
             [this](const std::string& s) { return eval(s); });
    JS_GC(cx());
    JS::PrepareForFullGC(cx());
    JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    ASSERT_TRUE(Widget::hook);
    EXPECT_EQ(Widget::hook(6), 7);
    EXPECT_EQ(eval("t.Widget.runHook(1)"), "2");
}

// Every conversion of a function makes its own wrapper, bound to that call's
// `this`, so one function passed twice gives two; copies of one engine
// callback share theirs, which keeps the function alive until the last copy
// goes.
TEST_F(BinderTest, CallbackCopiesShareTheirWrapper) {
    std::size_t before = JSFunctionWrapper::liveCount();
    eval("var isW = function () { return this === w; }; w.setFilter(isW); other.setFilter(isW);");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 2);
    EXPECT_EQ(eval("[w.runFilter(1), other.runFilter(1)].join()"), "true,false");

    eval("w.copyFilterTo(other); isW = null;");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1) << "other's own wrapper went with its callback";
    EXPECT_EQ(eval("other.runFilter(1)"), "true") << "the copy calls with the first call's this";

    eval("w.setFilter(null)");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1) << "the copy still holds it";
    JS_GC(cx());
    JS::PrepareForFullGC(cx());
    JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    EXPECT_EQ(eval("other.runFilter(1)"), "true");

    eval("other.setFilter(null)");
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

// What "_ctor" throws is what `new` throws, both through the constructor and
// through `ctor` on a script subclass; the host goes on afterwards.
TEST_F(BinderTest, ThrowingScriptCtorPropagatesOutOfNew) {
    runCases(this,
             {
                 {"var Bad = t.Widget.extend({ _ctor: function (v) { throw new Error('bad ' + v); } }); new Bad(1)",
                  "<exception: Error: bad 1>"},
                 {"try { new Bad(2); 'not thrown'; } catch (e) { e.message }", "bad 2"},
                 {"t.Widget.prototype._ctor = function (v) { throw new Error('native ' + v); };"
                  "try { new t.Widget(3); } finally { delete t.Widget.prototype._ctor; }",
                  "<exception: Error: native 3>"},
                 {"new t.Widget(4).getValue()", "4"},
             },
             [this](const std::string& s) { return eval(s); });
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    frame();  // the natives of the failed objects go with the autorelease pool
    EXPECT_EQ(eval("var Good = t.Widget.extend({ _ctor: function (v) { this.v = v; } }); new Good(6).v"), "6");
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

// An object argument whose object a later argument's conversion pairs anew
// ends the call as one without a native object would: the engine is never
// handed the native the object no longer stands for.
TEST_F(BinderTest, AnObjectArgumentPairedAnewByALaterOneEndsTheCall) {
    eval("var s = new (t.Widget.extend({}))(); var again = { valueOf: function () { s.ctor(); return 2; } };");
    testing::internal::CaptureStdout();
    runCases(this,
             {
                 {"t.Widget.mix(s, again)", "<exception: Error: Invalid Native Object>"},
                 {"t.Widget.mix(s, 2)", "widget 2"},
             },
             [this](const std::string& s) { return eval(s); });
    testing::internal::GetCapturedStdout();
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

// A parameter without a conversion fails whatever the script passes, after
// the other arguments converted, and the engine is never called; a dropped
// result calls the engine and gives null.
TEST_F(BinderTest, TypesWithoutAConversion) {
    eval("var p = new t.Plotter(); var reads = 0; var n = { valueOf: function () { reads++; return 2; } };");
    Plotter::recordCalls = 0;
    testing::internal::CaptureStdout();
    runCases(this,
             {
                 {"p.store(1, {})", "<exception: Error: js_test_Plotter_store : Error processing arguments>"},
                 {"p.store(1, null)", "<exception: Error: js_test_Plotter_store : Error processing arguments>"},
                 {"reads = 0; try { p.store(n, 5); } catch (e) {} reads", "1"},
                 {"p.store(1)", "<exception: Error: js_test_Plotter_store : wrong number of arguments: 1, was "
                                "expecting 2>"},
                 // Overloaded: the signature never matches; another one may.
                 {"p.pick(1, 'x')", "string x"},
                 {"p.pick(1, 5)", "string 5"},
                 {"p.pick(1, {})", "<exception: Error: js_test_Plotter_pick : wrong number of arguments>"},
                 {"p.storeOnly(1, 'x')", "<exception: Error: js_test_Plotter_storeOnly : wrong number of arguments>"},
                 {"p.storeOnly('name', null)",
                  "<exception: Error: js_test_Plotter_storeOnly : wrong number of arguments>"},
                 {"p.findRecord(3)", "null"},
                 {"p.setBeforeReading(function () {}); p.getBeforeReading()", "null"},
             },
             [this](const std::string& s) { return eval(s); });
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Plotter::recordCalls, 1) << "only the dropped result's call reached the engine";
    EXPECT_NE(logged.find("Function: js_test_Plotter_store\njs_test_Plotter_store : Error processing arguments"),
              std::string::npos)
        << logged;
}

// An output argument: null or any paired object, which stays as it was; an
// unpaired object ends the call, another value fails it.
TEST_F(BinderTest, OutputPlacesByTheObjectRule) {
    eval("var p = new t.Plotter();");
    runCases(this,
             {
                 {"p.measure(2, null)", "4"},
                 {"[p.measure(3, w), p.measure(1, gadget), w.getValue()].join()", "6,2,5"},
                 {"p.measure(2, {})", "<exception: Error: Invalid Native Object>"},
                 {"p.measure(2, 5)", "<exception: Error: js_test_Plotter_measure : Error processing arguments>"},
                 {"p.measure(2, undefined)", "<exception: Error: js_test_Plotter_measure : Error processing arguments>"},
             },
             [this](const std::string& s) { return eval(s); });
}

// A value class held by its script objects: a result is a new object owning
// a copy (paired weakly, so collecting it frees the copy); a parameter by
// reference takes only an object paired with the class, never null.
TEST_F(BinderTest, ScriptOwnedValues) {
    eval("var p = new t.Plotter(); var s = p.makeShape(3);");
    runCases(this,
             {
                 {"s instanceof t.Shape", "true"},
                 {"p.sidesOf(s)", "3"},
                 {"p.makeShape(4) !== p.makeShape(4)", "true"},
                 {"p.sidesOf(p.makeShape(5))", "5"},
                 {"p.sidesOf(new t.Shape())", "0"},
                 {"p.sidesOf(null)", "<exception: Error: js_test_Plotter_sidesOf : Error processing arguments>"},
                 {"p.sidesOf(3)", "<exception: Error: js_test_Plotter_sidesOf : Error processing arguments>"},
                 {"p.sidesOf(p)", "<exception: Error: js_test_Plotter_sidesOf : Error processing arguments>"},
                 {"p.sidesOf({})", "<exception: Error: Invalid Native Object>"},
             },
             [this](const std::string& s) { return eval(s); });
    JS::RootedValue shape(cx());
    ASSERT_TRUE(evalValue("s", &shape));
    JSProxyRecord* record = findProxyByJSObject(&shape.toObject());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isWeak()) << "the object owns its copy";
}

// A row names the reader of one parameter: the second point is read as a
// Point (NaN kept), the first by the type's own reader (NaN refused).
TEST_F(BinderTest, ARowNamesTheReaderOfOneParameter) {
    eval("var p = new t.Plotter();");
    runCases(this,
             {
                 {"p.place({x: 1, y: 2}, {x: 3, y: 4})", "1,2 3,4"},
                 {"p.place({x: 1, y: 2}, {x: NaN, y: 4})", "1,2 NaN,4"},
                 {"p.place({x: 1, y: 2}, {y: 4})", "1,2 NaN,4"},
                 {"p.place({x: NaN, y: 2}, {x: 3, y: 4})",
                  "<exception: Error: js_test_Plotter_place : Error processing arguments>"},
                 {"p.place({x: 1, y: 2}, 5)", "<exception: Error: js_test_Plotter_place : Error processing arguments>"},
                 {"p.place({x: 1, y: 2})",
                  "<exception: Error: js_test_Plotter_place : wrong number of arguments: 1, was expecting 2>"},
             },
             [this](const std::string& s) { return eval(s); });
}

// A point array reaches the engine as a pointer to points that the binder
// keeps for the call, with the count next to it bounded to the points read.
TEST_F(BinderTest, PointArraysAndTheirCounts) {
    eval("var p = new t.Plotter();");
    struct PointsCase {
        const char* script;
        const char* seen;  // the call's value
        long count;        // what the engine was given
        bool null;
        std::vector<float> coordinates;
    };
    const PointsCase cases[] = {
        {"p.plot(0, 2, [{x: 1, y: 2}, {x: 3, y: 4}])", "undefined", 2, false, {1, 2, 3, 4}},
        {"p.plot(0, 1, [{x: 1, y: 2}, {x: 3, y: 4}])", "undefined", 1, false, {1, 2}},
        {"p.plot(0, 1000, [{x: 1, y: 2}])", "undefined", 1, false, {1, 2}},
        {"p.plot(0, -5, [{x: 1, y: 2}])", "undefined", 0, false, {}},
        {"p.plot(0, 3, [])", "undefined", 0, true, {}},
        {"p.plot('7', '2', [{x: '1', y: 2}, {x: 3, y: 4}])", "undefined", 2, false, {1, 2, 3, 4}},
        {"p.trace([{x: 1, y: 2, z: 3}, {x: 4, y: 5, z: 6}], 9, 1)", "undefined", 2, false, {1, 2, 3, 4, 5, 6}},
        {"p.trace([{x: 1, y: 2, z: 3}], 0, 1)", "undefined", 0, false, {}},
        // What is not an array of points fails the argument.
        {"p.plot(0, 1, null)", "<exception: Error: js_test_Plotter_plot : Error processing arguments>", -99, false, {}},
        {"p.plot(0, 1, {x: 1, y: 2})", "<exception: Error: js_test_Plotter_plot : Error processing arguments>", -99,
         false, {}},
        {"p.plot(0, 2, [{x: 1, y: 2}, 5])", "<exception: Error: js_test_Plotter_plot : Error processing arguments>",
         -99, false, {}},
        {"p.trace([{x: 1, y: 2}], 1, 1)", "<exception: Error: js_test_Plotter_trace : Error processing arguments>", -99,
         false, {}},
        // The strict form takes counts from 0 to the points read, and fails
        // any other: the argument of a single row, the signature of an
        // overloaded one.
        {"p.traceExactly([{x: 1, y: 2, z: 3}, {x: 4, y: 5, z: 6}], 2, 1)", "undefined", 2, false, {1, 2, 3, 4, 5, 6}},
        {"p.traceExactly([{x: 1, y: 2, z: 3}], 0, 1)", "undefined", 0, false, {}},
        {"p.traceExactly([], 0, 1)", "undefined", 0, true, {}},
        {"p.traceExactly([{x: 1, y: 2, z: 3}], 2, 1)",
         "<exception: Error: js_test_Plotter_traceExactly : Error processing arguments>", -99, false, {}},
        {"p.traceExactly([{x: 1, y: 2, z: 3}], -1, 1)",
         "<exception: Error: js_test_Plotter_traceExactly : Error processing arguments>", -99, false, {}},
        {"p.plotExactly([{x: 1, y: 2}], 1)", "undefined", 1, false, {1, 2}},
        {"p.plotExactly([{x: 1, y: 2}], 1, 3)", "undefined", 1, false, {1, 2}},
        {"p.plotExactly([{x: 1, y: 2}], 2)", "<exception: Error: js_test_Plotter_plotExactly : wrong number of arguments>",
         -99, false, {}},
        {"p.plotExactly([{x: 1, y: 2}], -1, 3)",
         "<exception: Error: js_test_Plotter_plotExactly : wrong number of arguments>", -99, false, {}},
    };
    testing::internal::CaptureStdout();
    for (const PointsCase& c : cases) {
        PointsSeen::calls = 0;
        PointsSeen::count = -99;
        PointsSeen::coordinates.clear();
        EXPECT_EQ(eval(c.script), c.seen) << c.script;
        EXPECT_EQ(PointsSeen::calls, c.count == -99 ? 0 : 1) << c.script;
        EXPECT_EQ(PointsSeen::count, c.count) << c.script;
        if (PointsSeen::calls) {
            EXPECT_EQ(PointsSeen::null, c.null) << c.script;
        }
        EXPECT_EQ(PointsSeen::coordinates, c.coordinates) << c.script;
    }
    testing::internal::GetCapturedStdout();

    // The engine reads the points after a script has changed the array and
    // collected garbage: it reads what the call was given.
    eval("var path = [{x: 1, y: 2}, {x: 3, y: 4}];"
         "p.setBeforeReading(function () { path[0].x = 50; path.length = 0; forceGC(); });"
         "p.plot(0, 2, path);");
    EXPECT_EQ(PointsSeen::coordinates, (std::vector<float>{1, 2, 3, 4}));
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

// An owned class's object that get-or-create made owns its native as one
// made by `new` does: collecting it deletes the native.
TEST_F(CoreOwnershipTest, ParticleDataMadeByGetOrCreateIsFreedWithItsObject) {
    auto* native = new ParticleData();
    {
        JS::RootedValue object(cx(), native_to_jsval(cx(), native));
        ASSERT_TRUE(object.isObject());
        ASSERT_TRUE(findProxyByNative(native)->isWeak()) << "the pairing does not keep the object alive";
    }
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

// Each class keeps the casts of its objects from its registration: a
// transition reaches its scene part and its ease part (a second base, not at
// the object's address), and so does a script subclass's instance of it; an
// object reaches no class it is not.
TEST_F(ScriptSceneTest, CastsOfATransitionAndOfAScriptSubclass) {
    eval("var moveIn = new cc.TransitionMoveInB(); var Sub = cc.TransitionMoveInL.extend({}); var sub = new Sub();"
         "var node = new cc.Node();");
    auto recordOf = [this](const char* global) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(evalValue(global, &v)) << global;
        return v.isObject() ? findProxyByJSObject(&v.toObject()) : nullptr;
    };
    JSProxyRecord* moveIn = recordOf("moveIn");
    JSProxyRecord* sub = recordOf("sub");
    ASSERT_TRUE(moveIn && sub);
    ASSERT_EQ(moveIn->type(), JSTypeRegistry::find(typeid(TransitionMoveInB)));
    ASSERT_EQ(sub->type(), JSTypeRegistry::find(typeid(TransitionMoveInL))) << "paired by the ctor it inherits";
    const struct {
        const char* name;
        JSProxyRecord* record;
        TransitionMoveInL* transition;
    } objects[] = {
        {"moveIn", moveIn, static_cast<TransitionMoveInB*>(moveIn->native)},
        {"sub", sub, static_cast<TransitionMoveInL*>(sub->native)},
    };
    for (const auto& o : objects) {
        TransitionEaseScene* ease = jsb::nativeAs<TransitionEaseScene>(o.record);
        EXPECT_EQ(ease, static_cast<TransitionEaseScene*>(o.transition)) << o.name;
        EXPECT_NE(static_cast<void*>(ease), o.record->native) << o.name << ": the ease part lies further in";
        EXPECT_EQ(jsb::nativeAs<TransitionScene>(o.record), static_cast<TransitionScene*>(o.transition)) << o.name;
        EXPECT_EQ(jsb::nativeAs<Node>(o.record), static_cast<Node*>(o.transition)) << o.name;
        EXPECT_EQ(jsb::nativeAs<Ref>(o.record), static_cast<Ref*>(o.transition)) << o.name;
        EXPECT_EQ(jsb::nativeAs<Layer>(o.record), nullptr) << o.name;
    }
    EXPECT_EQ(jsb::nativeAs<TransitionMoveInB>(sub), nullptr) << "a sibling class is not reached";
    JSProxyRecord* node = recordOf("node");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(jsb::nativeAs<TransitionEaseScene>(node), nullptr);
    EXPECT_EQ(jsb::nativeAs<Node>(node), node->native);
    // Inherited natives find their class's part on either.
    EXPECT_EQ(eval("sub.setTag(5); moveIn.setTag(6); [cc.Node.prototype.getTag.call(sub), moveIn.getTag()].join()"),
              "5,6");
}

}  // namespace
