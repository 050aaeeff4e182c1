// Container and engine-value conversions: nested script data into engine
// values and the older engine containers, and back.
#include <js/Array.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "base/AutoreleasePool.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCScalars.h"
#include "base/CCString.h"
#include "conversion_test_fixture.h"
#include "bridge/object_bridge.h"

using namespace cocos2d;

namespace {

// Turns script literals into engine values and engine values into script objects, and checks both
// against expected data. The fixture pairs one native of each of two small classes with the script
// globals `sprite` and `plain`, so tables can name them. Most tests go through convert(), which
// evaluates a literal, hands it to one conversion with a chosen starting value and returns the
// success flag with whatever the destination holds. Results are mostly compared as Value trees.
// The tables run under each GC mode, and a last test also collects from getters while the data is
// being read.
struct TestSprite : Ref {};
// Bound, but no engine container can hold it.
struct PlainThing {};

// Both classes are at namespace scope because the script engine keeps pointers to a JSClass for as
// long as objects of it exist.
const JSClass spriteClass = {"TestSprite", kBoundClassFlags, &kBoundClassOps};
const JSClass plainClass = {"PlainThing", kBoundClassFlags, &kBoundClassOps};

class ContainerConversionFixture : public ValueConversionTest {
protected:
    // The order matters: a class has to be registered before native_to_jsval can make an object of
    // it, and both natives must be paired before the scripts that name them run.
    void SetUp() override {
        ValueConversionTest::SetUp();
        registerClass<TestSprite>(&spriteClass);
        registerClass<PlainThing>(&plainClass);
        // Starts with a reference count of 1, which belongs to the fixture. A later test counts on
        // this when it expects 2 with an array holding the sprite.
        sprite = new TestSprite();
        // Rooted at once, since making the second object below can collect or move the first.
        JS::RootedValue spriteValue(cx(), native_to_jsval(cx(), sprite));
        plain = new PlainThing();
        JS::RootedValue plainValue(cx(), native_to_jsval(cx(), plain));
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(spriteValue.isObject() && plainValue.isObject());
        // As properties of the global object the two script objects stay reachable through the
        // collections the tests force.
        ASSERT_TRUE(JS_SetProperty(cx(), global, "sprite", spriteValue));
        ASSERT_TRUE(JS_SetProperty(cx(), global, "plain", plainValue));
    }
    // PlainThing is no Ref, so no release can undo its pairing; the proxy is removed by hand
    // before the delete, or the table would keep the address of freed memory. The sprite goes with
    // the fixture's reference. Both happen while the base fixture is still up.
    void TearDown() override {
        removeProxy(findProxyByNative(plain));
        delete plain;
        sprite->release();
        ValueConversionTest::TearDown();
    }

    // Makes a prototype for `cls` and records it under the C++ type T, which is how a native of
    // type T finds its script class later.
    template <typename T>
    void registerClass(const JSClass* cls) {
        JS::RootedObject global(cx(), host()->mainGlobal());
        JS::RootedObject noParent(cx());
        // A raw pointer is enough here only because nothing that could collect runs before the
        // record takes it. Code added in between that allocates script objects would need a rooted
        // one.
        JSObject* proto =
            JS_InitClass(cx(), global, noParent, cls, abstract_class_constructor_cocos2dx, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(proto, nullptr);
        registerTypeRecord<T>(cls, proto, nullptr);
    }

    // Returns the destination on failure too, so a test can see what a refused conversion left
    // behind: [1.9, -1.9, '3'] read as ints gives false together with {1, -1}. `initial` shows
    // whether a conversion appends, overwrites or leaves the destination alone, and it also
    // settles T for the pointer results. Pointers to engine containers that come back are
    // autoreleased, not owned by the caller.
    template <typename T, typename F>
    std::pair<bool, T> convert(const std::string& expression, F convert, T initial = T()) {
        JS::RootedValue v(cx());
        input(expression, &v);
        T result = initial;
        bool ok = convert(cx(), v, &result);
        return {ok, result};
    }

    // One reference is held here and released in TearDown.
    TestSprite* sprite = nullptr;
    // Owned by the fixture and deleted in TearDown.
    PlainThing* plain = nullptr;
};

// The tables run once per GC mode.
using ContainerConversionTest = UnderEachGcMode<ContainerConversionFixture>;
INSTANTIATE_TEST_SUITE_P(GcModes, ContainerConversionTest, allGcModes(), gcModeName);

// Wraps the entries in a Value so that expected trees can be nested inline and compared with a
// single ==.
Value map(std::initializer_list<ValueMap::value_type> entries) { return Value(ValueMap(entries)); }
Value vec(std::initializer_list<Value> items) { return Value(ValueVector(items)); }

std::string describe(const Value& v) { return v.getDescription(); }

// Takes own, enumerable, string-named properties; inherited, hidden and symbol-named ones are left
// out, and so are members that are null or undefined. Numbers arrive as doubles, which is why the
// rows expect 1.0 and not 1.
TEST_P(ContainerConversionTest, ValueMapsFromObjects) {
    struct Row {
        const char* expression;
        bool ok;
        Value expected;
    };
    // Names that are array indices are dropped, and the script engine decides what an index is: of
    // 5, x, '1.5' and '-1' only 5 is one, so three entries remain. A function is an object without
    // enumerable names and becomes an empty map.
    const Row rows[] = {
        {"{a: 1, b: 'text', c: [true, null], d: {}}", true,
         map({{"a", Value(1.0)}, {"b", Value("text")}, {"c", vec({Value(true)})}, {"d", map({})}})},
        {"{0: 1}", true, map({})},
        {"{5: 'a', x: 2, '1.5': 3, '-1': 4}", true, map({{"x", Value(2.0)}, {"1.5", Value(3.0)}, {"-1", Value(4.0)}})},
        {"{outer: {inner: [1, [2, {deep: 'x'}]]}}", true,
         map({{"outer", map({{"inner", vec({Value(1.0), vec({Value(2.0), map({{"deep", Value("x")}})})})}})}})},
        {"{'cl\\u00e9': undefined, 'n\\u00e9': 1}", true, map({{"n\xc3\xa9", Value(1.0)}})},
        {"Object.create({inherited: 1}, {own: {value: 2, enumerable: true}, hidden: {value: 3}})", true,
         map({{"own", Value(2.0)}})},
        {"(function () { var o = {a: 2}; o[Symbol('s')] = 1; return o; })()", true, map({{"a", Value(2.0)}})},
        {"{f: function () {}, n: null}", true, map({{"f", map({})}})},
        {"[1, 2]", true, map({})},  // an array's only names are indices
        {"5", false, map({})},
        {"'text'", false, map({})},
    };
    // The loop starts from an empty map, so each result holds just what the row's object supplied.
    for (const auto& row : rows) {
        auto [ok, result] = convert(row.expression, jsval_to_ValueMap, ValueMap());
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(Value(result), row.expected) << row.expression << "\n" << describe(Value(result));
    }

    // Null and undefined succeed and leave the map; entries already there win.
    ValueMap initial{{"a", Value("old")}};
    for (const char* expression : {"null", "undefined"}) {
        auto [ok, result] = convert(expression, jsval_to_ValueMap, initial);
        EXPECT_TRUE(ok) << expression;
        EXPECT_EQ(result, initial) << expression;
    }
    // `a` was there before and keeps "old", while the new `b` is added. The string map further
    // down does the opposite and overwrites.
    auto [ok, result] = convert("{a: 'new', b: true}", jsval_to_ValueMap, initial);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value(result), map({{"a", Value("old")}, {"b", Value(true)}}));
}

// The destination starts as the int 7, a value no literal here converts to. A row that expects 7
// therefore shows a conversion that succeeds without writing, as for undefined, null and a symbol.
TEST_P(ContainerConversionTest, ValuesFromAnyValue) {
    struct Row {
        const char* expression;
        Value expected;
    };
    // Inside an array null and undefined vanish instead of leaving a gap: six elements become
    // four, and later ones move up.
    const Row rows[] = {
        {"'s'", Value("s")},
        {"3", Value(3.0)},
        {"-0.5", Value(-0.5)},
        {"false", Value(false)},
        {"[1, 'a', null, undefined, [], {k: true}]",
         vec({Value(1.0), Value("a"), vec({}), map({{"k", Value(true)}})})},
        {"{a: [1]}", map({{"a", vec({Value(1.0)})}})},
        {"undefined", Value(7)},
        {"null", Value(7)},
        {"Symbol('s')", Value(7)},
    };
    for (const auto& row : rows) {
        auto [ok, result] = convert(row.expression, jsval_to_Value, Value(7));
        EXPECT_TRUE(ok) << row.expression;
        EXPECT_EQ(result, row.expected) << row.expression << "\n" << describe(result);
    }
}

// Keys must be the plain decimal form of an int. 'x', '007', '1.5' and '+3' are not, and
// 2147483648 is one more than an int holds, while -2147483648 just fits. With 9 dropped for its
// null value, three of the nine properties are left.
TEST_P(ContainerConversionTest, IntKeyMapsAndVectors) {
    auto [ok, ints] = convert(
        "{5: 'a', '-1': 'b', x: 1, '007': 2, '1.5': 3, '2147483648': 4, '-2147483648': 5, '+3': 6, 9: null}",
        jsval_to_ValueMapIntKey, ValueMapIntKey());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value(ints), Value(ValueMapIntKey{{5, Value("a")},
                                                {-1, Value("b")},
                                                {std::numeric_limits<int>::min(), Value(5.0)}}))
        << describe(Value(ints));
    // Null succeeds and leaves the entry already in the map; any map conversion here that gets a
    // plain boolean, as below, fails.
    std::tie(ok, ints) = convert("null", jsval_to_ValueMapIntKey, ValueMapIntKey{{1, Value(1)}});
    EXPECT_TRUE(ok);
    EXPECT_EQ(ints.size(), 1u);
    std::tie(ok, ints) = convert("true", jsval_to_ValueMapIntKey, ValueMapIntKey());
    EXPECT_FALSE(ok);

    // Elements are appended; holes, null and undefined are skipped.
    auto [vok, vector] = convert("[1, 'a', null, undefined, [2], {k: true}, , 3]", jsval_to_ValueVector,
                                 ValueVector{Value("kept")});
    EXPECT_TRUE(vok);
    EXPECT_EQ(Value(vector), vec({Value("kept"), Value(1.0), Value("a"), vec({Value(2.0)}), map({{"k", Value(true)}}),
                                  Value(3.0)}));
    // Unlike the maps, a vector refuses null. An object with a length and a string are refused as
    // well, so only real arrays pass.
    for (const char* notArray : {"({length: 1, 0: 1})", "null", "'ab'"}) {
        std::tie(vok, vector) = convert(notArray, jsval_to_ValueVector, ValueVector());
        EXPECT_FALSE(vok) << notArray;
        EXPECT_TRUE(vector.empty());
    }

    // The rooted array keeps its three slots up to date when the collection below moves the string
    // in the last one.
    JS::RootedValueArray<3> args(cx());
    args[0].setInt32(1);
    args[1].setNull();
    args[2].setString(JS_NewStringCopyZ(cx(), "x"));
    ValueVector fromArgs;
    disturb();
    EXPECT_TRUE(jsvals_to_ValueVector(cx(), args, &fromArgs));
    EXPECT_EQ(Value(fromArgs), vec({Value(1.0), Value("x")}));
    // No arguments at all count as success.
    EXPECT_TRUE(jsvals_to_ValueVector(cx(), JS::HandleValueArray::empty(), &fromArgs));
}

// Data that holds itself, that is deeper than any game's, or that is far too
// large is refused or cut, never followed for ever.
TEST_P(ContainerConversionTest, CyclesDepthAndSize) {
    compactWhileReading = false;  // a million reads, each compacting, would take minutes
    // The walk leaves out an object that it is already inside, so `self` disappears and `x` stays.
    auto [ok, m] = convert("(function () { var a = {x: 1}; a.self = a; return a; })()", jsval_to_ValueMap, ValueMap());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value(m), map({{"x", Value(1.0)}}));
    // Here the cycle closes one level down: a holds b, and b's reference back to a is dropped,
    // which leaves b as an empty map.
    std::tie(ok, m) = convert("(function () { var a = {}, b = {a: a}; a.b = b; return a; })()", jsval_to_ValueMap, ValueMap());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value(m), map({{"b", map({})}}));
    // Shared, but not cyclic: converted wherever it appears.
    std::tie(ok, m) = convert("(function () { var s = {v: 1}; return {p: s, q: [s]}; })()", jsval_to_ValueMap, ValueMap());
    EXPECT_TRUE(ok);
    // `s` appears twice, but neither place lies inside `s` itself, so both get a full copy.
    EXPECT_EQ(Value(m), map({{"p", map({{"v", Value(1.0)}})}, {"q", vec({map({{"v", Value(1.0)}})})}}));

    auto [vok, v] = convert("(function () { var a = [1]; a.push(a); return a; })()", jsval_to_ValueVector, ValueVector());
    EXPECT_TRUE(vok);
    EXPECT_EQ(Value(v), vec({Value(1.0)}));

    __Array* array = nullptr;
    // The array holds 1, itself and an object that refers back to it. The second element is
    // dropped, leaving two.
    auto [aok, arr] = convert("(function () { var a = [1]; a.push(a, {a: a}); return a; })()", jsval_to_CCArray, array);
    ASSERT_TRUE(aok);
    EXPECT_EQ(arr->count(), 2) << "1 and a dictionary: the array itself is left out wherever it recurs";
    auto* held = dynamic_cast<__Dictionary*>(arr->getObjectAtIndex(1));
    ASSERT_NE(held, nullptr);
    // The dictionary exists although its single member was left out, because having a named
    // property is enough to create one.
    EXPECT_EQ(held->count(), 0u);

    std::tie(ok, m) = convert("(function () { var o = {}; for (var i = 0; i < 1000; i++) o = {n: o}; return o; })()",
                              jsval_to_ValueMap, ValueMap());
    EXPECT_TRUE(ok) << "too deep a tree is cut, not refused";

    // A small object standing for an enormous tree, and an enormous array.
    auto started = std::chrono::steady_clock::now();
    // Each of the 60 levels refers to the one below twice, so a handful of objects stands for
    // about 2^60 paths. There is no cycle to find; the conversion has to give up on the amount of
    // work, and it reports failure instead of returning a part.
    std::tie(ok, m) = convert("(function () { var o = {}; for (var i = 0; i < 60; i++) o = {a: o, b: o}; return o; })()",
                              jsval_to_ValueMap, ValueMap());
    EXPECT_FALSE(ok);
    // The length is a billion though one element is set, so an array has to be refused by its
    // length before its elements are visited or memory is reserved for them.
    const char* huge = "(function () { var a = [1]; a.length = 1e9; return a; })()";
    std::tie(vok, v) = convert(huge, jsval_to_ValueVector, ValueVector());
    EXPECT_FALSE(vok);
    std::tie(aok, arr) = convert(huge, jsval_to_CCArray, array);
    EXPECT_FALSE(aok);
    // Inside other data such an array is an element left out.
    std::tie(ok, m) = convert("(function () { var a = []; a.length = 1e9; return {big: a, small: [1]}; })()",
                              jsval_to_ValueMap, ValueMap());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value(m), map({{"small", vec({Value(1.0)})}}));
    // The typed vectors and the raw array have conversions of their own and need the same limit.
    auto [iok, ints] = convert(huge, jsval_to_std_vector_int, std::vector<int>());
    EXPECT_FALSE(iok);
    auto [pok, points] = convert(huge, jsval_to_std_vector_Vec2, std::vector<Vec2>());
    EXPECT_FALSE(pok);
    JS::RootedValue hugeArray(cx());
    input(huge, &hugeArray);
    // Null and -1 are starting values that a failed call must leave as they are; a caller could
    // otherwise delete or walk an array it was never given.
    Vec2* raw = nullptr;
    int count = -1;
    EXPECT_FALSE(jsval_to_array_of_Vec2(cx(), hugeArray, &raw, &count));
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(count, -1);
    // Refusing oversized data is reported by the return value alone, with no script exception left
    // for the caller to clear.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    // Bounded work finishes in seconds; an unbounded walk would not finish at
    // all. The margin is wide so a loaded machine does not fail it, and wider
    // still under the sanitizers.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(90 * QUILLOMAR_TEST_SLOWDOWN));
}

// A script error raised while data is read fails the conversion, stays
// pending, and nothing after it is read.
TEST_P(ContainerConversionTest, ScriptErrorsStopTheWalk) {
    // `reads` counts the getters that run after the one that throws. If it is still 0 at the end,
    // the walk stopped at the error.
    ASSERT_EQ(eval("var reads = 0; 1"), "1");
    // The throwing getter sits one level down, so the error has to travel out of the nested
    // conversion before the outer one can skip `d`.
    const char* nested = "{a: 1, b: {get c() { throw new Error('boom'); }}, get d() { reads++; return 1; }}";
    const char* inArray = "[{get c() { throw new Error('boom'); }}, {get d() { reads++; return 1; }}]";
    // This one throws while the names are being listed, before any property has been read.
    const char* proxy = "new Proxy({}, {ownKeys: function () { throw new Error('boom'); }})";
    struct Row {
        const char* expression;
        // std::function hides the destination type, which differs from row to row, so that one
        // table can hold all the conversions.
        std::function<bool(JSContext*, JS::HandleValue)> convert;
    };
    // Each lambda owns a copy of its destination, and it is mutable because the conversion writes
    // into that copy. The result is thrown away; only the flag and the pending exception matter
    // here.
    auto as = [](auto convert, auto initial) {
        return [convert, initial](JSContext* cx, JS::HandleValue v) mutable { return convert(cx, v, &initial); };
    };
    const Row rows[] = {
        {nested, as(jsval_to_ValueMap, ValueMap())},
        {nested, as(jsval_to_Value, Value())},
        {nested, as(jsval_to_CCDictionary, static_cast<__Dictionary*>(nullptr))},
        {inArray, as(jsval_to_ValueVector, ValueVector())},
        {inArray, as(jsval_to_CCArray, static_cast<__Array*>(nullptr))},
        {"[{x: 1, get y() { throw new Error('boom'); }}, {get x() { reads++; return 1; }, y: 1}]",
         as(jsval_to_std_vector_Vec2, std::vector<Vec2>())},
        {"[{v3f: {x: 1, get y() { throw new Error('boom'); }, z: 0}}, {get v3f() { reads++; return {}; }}]",
         as(jsval_to_std_vector_V3F_C4B_T2F, std::vector<V3F_C4B_T2F>())},
        {proxy, as(jsval_to_ValueMap, ValueMap())},
        {proxy, as(jsval_to_ValueMapIntKey, ValueMapIntKey())},
        {proxy, as(jsval_to_std_map_string_string, std::map<std::string, std::string>())},
    };
    for (const auto& row : rows) {
        JS::RootedValue v(cx());
        input(row.expression, &v);
        bool ok = row.convert(cx(), v);
        // The exception is taken before eval runs the next script, which should not start with an
        // error still pending.
        std::string message = takeException();
        EXPECT_FALSE(ok) << row.expression;
        EXPECT_EQ(message, "boom") << row.expression;
        EXPECT_EQ(eval("reads"), "0") << row.expression;
    }
}

// Script values become the engine's object wrappers: numbers __Double, strings __String, booleans
// __Bool. Null has no wrapper and is dropped, so five elements give four.
TEST_P(ContainerConversionTest, OlderArraysHoldEngineObjects) {
    __Array* none = nullptr;
    auto [ok, array] = convert("[1, 'a string', true, null, sprite]", jsval_to_CCArray, none);
    ASSERT_TRUE(ok);
    ASSERT_EQ(array->count(), 4);
    EXPECT_TRUE(PoolManager::getInstance()->getCurrentPool()->contains(array)) << "autoreleased";
    auto* number = dynamic_cast<__Double*>(array->getObjectAtIndex(0));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getValue(), 1.0);
    auto* text = dynamic_cast<__String*>(array->getObjectAtIndex(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "a string");
    auto* flag = dynamic_cast<__Bool*>(array->getObjectAtIndex(2));
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->getValue());
    EXPECT_EQ(array->getObjectAtIndex(3), sprite) << "the paired object itself";
    // One reference is the fixture's and the other was added by the array.
    EXPECT_EQ(sprite->getReferenceCount(), 2u) << "held by the array";

    // Nested containers; an empty object and a bound object that is not an
    // engine object are left out.
    std::tie(ok, array) = convert("[[1], {a: 'x'}, {}, plain, [[]]]", jsval_to_CCArray, none);
    // Of five elements, {} and `plain` are left out. An empty array is kept, unlike an empty
    // object, which the nested pair at the end checks.
    ASSERT_TRUE(ok);
    ASSERT_EQ(array->count(), 3);
    auto* inner = dynamic_cast<__Array*>(array->getObjectAtIndex(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count(), 1);
    auto* dict = dynamic_cast<__Dictionary*>(array->getObjectAtIndex(1));
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dynamic_cast<__String*>(dict->objectForKey("a"))->getString(), "x");
    auto* nestedEmpty = dynamic_cast<__Array*>(array->getObjectAtIndex(2));
    ASSERT_NE(nestedEmpty, nullptr);
    EXPECT_EQ(dynamic_cast<__Array*>(nestedEmpty->getObjectAtIndex(0))->count(), 0);

    // `sprite` is an object the conversion can store as an element, but it is no array itself. In
    // each of these cases the result pointer stays null.
    for (const char* notArray : {"({0: 1, length: 1})", "undefined", "sprite"}) {
        std::tie(ok, array) = convert(notArray, jsval_to_CCArray, none);
        EXPECT_FALSE(ok) << notArray;
        EXPECT_EQ(array, nullptr);
    }

    // Call arguments follow other rules than a script array: numbers become __Integer, cut towards
    // zero (3.7 to 3, -2.5 to -2), and booleans are dropped together with {} and null. Seven
    // arguments give four objects.
    JS::RootedValueArray<7> args(cx());
    args[0].setDouble(3.7);
    args[1].setString(JS_NewStringCopyZ(cx(), "x"));
    args[2].setBoolean(true);
    ASSERT_TRUE(evalValue("sprite", args[3]));
    ASSERT_TRUE(evalValue("({})", args[4]));
    args[5].setNull();
    args[6].setDouble(-2.5);
    __Array* fromArgs = nullptr;
    // The string and the objects are reachable for the test through `args`, whose slots are
    // updated if they move here.
    disturb();
    ASSERT_TRUE(jsvals_to_CCArray(cx(), args, &fromArgs));
    ASSERT_EQ(fromArgs->count(), 4);
    EXPECT_EQ(dynamic_cast<__Integer*>(fromArgs->getObjectAtIndex(0))->getValue(), 3);
    EXPECT_EQ(dynamic_cast<__String*>(fromArgs->getObjectAtIndex(1))->getString(), "x");
    EXPECT_EQ(fromArgs->getObjectAtIndex(2), sprite);
    EXPECT_EQ(dynamic_cast<__Integer*>(fromArgs->getObjectAtIndex(3))->getValue(), -2);
}

TEST_P(ContainerConversionTest, OlderDictionaries) {
    // The variable's own address serves as a pointer that is not null and is no dictionary. It may
    // be compared but not dereferenced; it tells a result set to null from one that was not
    // written.
    __Dictionary* marker = reinterpret_cast<__Dictionary*>(&marker);
    // These succeed and overwrite the marker with null, so a caller has to check the pointer as
    // well as the flag.
    for (const char* empty : {"{}", "null", "undefined", "{0: 'index'}"}) {
        auto [ok, dict] = convert(empty, jsval_to_CCDictionary, marker);
        EXPECT_TRUE(ok) << empty;
        EXPECT_EQ(dict, nullptr) << empty;
    }
    auto [ok, dict] = convert("5", jsval_to_CCDictionary, marker);
    EXPECT_FALSE(ok);
    // A failure leaves the caller's pointer alone.
    EXPECT_EQ(dict, marker);

    // Made at the first string-named property, whatever it holds.
    std::tie(ok, dict) = convert("{a: null}", jsval_to_CCDictionary, marker);
    ASSERT_TRUE(ok);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 0u);

    // The names are deliberately out of alphabetical order, so that a sorted result would fail the
    // check on `keys`.
    std::tie(ok, dict) = convert("{z: 1, b: [2], c: sprite, d: {}, a: false}", jsval_to_CCDictionary, marker);
    ASSERT_TRUE(ok);
    ASSERT_NE(dict, nullptr);
    std::string keys;
    for (const DictElement* element : *dict) keys += element->getStrKey();
    EXPECT_EQ(keys, "zbca") << "in the order of the object's properties, the empty object left out";
    EXPECT_EQ(dynamic_cast<__Double*>(dict->objectForKey("z"))->getValue(), 1.0);
    EXPECT_EQ(dynamic_cast<__Array*>(dict->objectForKey("b"))->count(), 1);
    EXPECT_EQ(dict->objectForKey("c"), sprite);
    EXPECT_FALSE(dynamic_cast<__Bool*>(dict->objectForKey("a"))->getValue());
}

TEST_P(ContainerConversionTest, StandardVectorsAndMaps) {
    // Fractions are cut towards zero. The string '3' is not parsed as a number: it raises a script
    // error and ends the conversion.
    auto [ok, ints] = convert("[1.9, -1.9, '3']", jsval_to_std_vector_int, std::vector<int>());
    EXPECT_FALSE(ok);
    EXPECT_EQ(ints, (std::vector<int>{1, -1})) << "elements before the string stay";
    EXPECT_EQ(takeException(), "not supported type in array");
    std::tie(ok, ints) = convert("[1.9, -1.9, NaN]", jsval_to_std_vector_int, std::vector<int>());
    EXPECT_TRUE(ok);
    // NaN does not fail; it becomes the smallest int, so a caller cannot tell the two apart.
    EXPECT_EQ(ints, (std::vector<int>{1, -1, std::numeric_limits<int>::min()}));

    auto [sok, strings] = convert("['a', 'h\\u00e9', 5]", jsval_to_std_vector_string, std::vector<std::string>());
    EXPECT_FALSE(sok);
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "h\xc3\xa9"}));
    EXPECT_EQ(takeException(), "not supported type in array");

    auto [fok, floats] = convert("[0.5, 1e40, -0]", jsval_to_std_vector_float, std::vector<float>());
    EXPECT_TRUE(fok);
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_EQ(floats[0], 0.5f);
    // 1e40 is beyond the largest float, about 3.4e38, and turns into infinity while the conversion
    // still succeeds.
    EXPECT_TRUE(std::isinf(floats[1]));
    std::tie(fok, floats) = convert("[null]", jsval_to_std_vector_float, std::vector<float>());
    EXPECT_FALSE(fok);
    EXPECT_EQ(takeException(), "not supported type in array");

    // Every element is appended; the ones that do not convert as (0, 0).
    auto [pok, points] = convert("[{x: 1, y: 2}, 5, {x: 3}]", jsval_to_std_vector_Vec2, std::vector<Vec2>());
    // Points behave differently from the numbers above: a bad element does not stop the walk, and
    // it raises no script error. The flag is false, yet the vector has one entry for each of the
    // three elements.
    EXPECT_FALSE(pok);
    EXPECT_EQ(points, (std::vector<Vec2>{Vec2(1, 2), Vec2(0, 0), Vec2(0, 0)}));
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    const char* vertex = "{v3f: {x: 1, y: 2, z: 3}, c4b: {r: 4, g: 5, b: 6, a: 7}, t2f: {x: 0.5, y: 1}}";
    auto [vok, vertices] = convert(std::string("[") + vertex + ", {}]", jsval_to_std_vector_V3F_C4B_T2F,
                                   std::vector<V3F_C4B_T2F>());
    EXPECT_FALSE(vok);
    // The empty object fails but still takes its place as a zeroed vertex, so positions match
    // those of the script array.
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices[0].vertices, Vec3(1, 2, 3));
    EXPECT_EQ(vertices[1], V3F_C4B_T2F{});

    // A new[] array handed over only on success.
    JS::RootedValue v(cx());
    // The same {x: 3} that fails in the vector conversion succeeds here, with NaN for the missing
    // y.
    input("[{x: 1, y: 2}, {x: 3}]", &v);
    Vec2* raw = nullptr;
    int count = 0;
    ASSERT_TRUE(jsval_to_array_of_Vec2(cx(), v, &raw, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(raw[0], Vec2(1, 2));
    EXPECT_TRUE(std::isnan(raw[1].y)) << "read as a point: NaN is kept";
    // The array belongs to the caller after a success.
    delete[] raw;
    // {x: 1} alone would pass, but 5 is no object, so the whole call fails and hands nothing over.
    input("[{x: 1}, 5]", &v);
    raw = nullptr;
    count = -1;
    EXPECT_FALSE(jsval_to_array_of_Vec2(cx(), v, &raw, &count));
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(count, -1);

    using StringMap = std::map<std::string, std::string>;
    // Members that are not strings are skipped without failing, as is the index name 0. So b, 0
    // and c add nothing, `a` is replaced and `keep` stays.
    auto [mok, strMap] = convert("{a: 'x', b: 5, 0: 'z', c: null, d: 'y'}", jsval_to_std_map_string_string,
                                 StringMap{{"a", "old"}, {"keep", "k"}});
    EXPECT_TRUE(mok);
    EXPECT_EQ(strMap, (StringMap{{"a", "x"}, {"d", "y"}, {"keep", "k"}})) << "assigned over what was there";
    std::tie(mok, strMap) = convert("null", jsval_to_std_map_string_string, StringMap{{"keep", "k"}});
    EXPECT_TRUE(mok);
    EXPECT_EQ(strMap.size(), 1u);
    std::tie(mok, strMap) = convert("'text'", jsval_to_std_map_string_string, StringMap());
    EXPECT_FALSE(mok);
}

TEST_P(ContainerConversionTest, EngineValuesToScript) {
    struct Row {
        Value value;
        const char* check;  // a script expression about `r` that must be true
    };
    // Covers the awkward entries in one map: an empty name is left out, while a none value and a
    // byte keep their names with undefined as the value. At the top level the same two values
    // become null, as the first rows show.
    ValueMap withNone{{"name", Value("x")}, {"", Value(1)}, {"n", Value()}, {"b", Value(static_cast<unsigned char>(3))}};
    // Maps become arrays with named properties. The key "0" is an index, so it fills element 0 and
    // sets the length to 1; keys 5 and -1 give length 6, with '-1' as a plain property.
    const Row rows[] = {
        {Value(), "r === null"},
        {Value(static_cast<unsigned char>(7)), "r === null"},
        {Value(7), "r === 7"},
        {Value(4000000000u), "r === 4000000000"},
        {Value(0.5f), "r === 0.5"},
        {Value(-2.25), "r === -2.25"},
        {Value(true), "r === true"},
        {Value("h\xc3\xa9llo"), "r === 'h\\u00e9llo'"},
        {vec({Value(1), Value(), Value("x")}), "Array.isArray(r) && r.length === 3 && 1 in r && r[1] === undefined && r[2] === 'x'"},
        {map({{"0", Value(7)}}), "Array.isArray(r) && r.length === 1 && r[0] === 7"},
        {Value(withNone), "Array.isArray(r) && r.length === 0 && r.name === 'x' && !('' in r) && 'n' in r && r.n === undefined && r.b === undefined"},
        // Keys read from a file are defined, never assigned: none changes
        // the prototype, and "length" (no property an array can have without
        // resizing) is left out with a log line.
        {map({{"length", Value(3)}, {"a", Value(1)}}), "r.length === 0 && r.a === 1"},
        {map({{"__proto__", map({{"polluted", Value(true)}})}}),
         "Object.getPrototypeOf(r) === Array.prototype && r.polluted === undefined && "
         "Object.getOwnPropertyDescriptor(r, '__proto__').value.polluted === true && Object.keys(r).join() === '__proto__'"},
        {map({{"list", vec({map({{"deep", Value(true)}})})}}), "r.list[0].deep === true"},
        {Value(ValueMapIntKey{{5, Value("five")}, {-1, Value("minus")}}),
         "Array.isArray(r) && r.length === 6 && r[5] === 'five' && r['-1'] === 'minus'"},
    };
    for (const auto& row : rows) {
        // Output is captured around the conversion alone, so text printed by the check script
        // cannot mix with the log line compared below.
        testing::internal::CaptureStdout();
        JS::RootedValue out(cx(), Value_to_jsval(cx(), row.value));
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(with(out, row.check), "true") << row.check << "\n" << describe(row.value);
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        // The log line is expected exactly when the row's own map has the key "length"; for other
        // rows even a stray line is a failure.
        EXPECT_EQ(logged, row.value.getType() == Value::Type::MAP && row.value.asValueMap().count("length")
                              ? "ValueMap_to_jsval: the key \"length\" is left out: the array it becomes has a "
                                "length of its own\n"
                              : "")
            << row.check;
    }

    // Int-keyed maps come back from the array they were written to.
    JS::RootedValue out(cx(), ValueMapIntKey_to_jsval(cx(), ValueMapIntKey{{5, Value("five")}, {-1, Value("minus")}}));
    ValueMapIntKey back;
    disturb();
    ASSERT_TRUE(jsval_to_ValueMapIntKey(cx(), out, &back));
    EXPECT_EQ(Value(back), Value(ValueMapIntKey{{5, Value("five")}, {-1, Value("minus")}}));
    // String-keyed maps too, but for keys that name indices.
    out = ValueMap_to_jsval(cx(), ValueMap{{"a", Value(1.5)}, {"3", Value(2.0)}});
    ValueMap mapBack;
    disturb();
    ASSERT_TRUE(jsval_to_ValueMap(cx(), out, &mapBack));
    // The key "3" became element 3 of the array, and reading a map skips indices, so just `a`
    // survives the round trip.
    EXPECT_EQ(Value(mapBack), map({{"a", Value(1.5)}}));
}

TEST_P(ContainerConversionTest, OlderContainersToScript) {
    // A null container gives an empty array or an empty object, not null, so scripts can use the
    // result without a check.
    JS::RootedValue out(cx(), CCArray_to_jsval(cx(), nullptr));
    EXPECT_EQ(with(out, "Array.isArray(r) && r.length === 0"), "true");
    out = CCDictionary_to_jsval(cx(), nullptr);
    EXPECT_EQ(with(out, "JSON.stringify(r)"), "{}");

    __Dictionary* dict = __Dictionary::create();
    dict->setObject(__String::create("v"), "k");
    dict->setObject(__Integer::create(2), "");
    __Array* inner = __Array::create();
    inner->addObject(__Integer::create(1));
    // No script class is registered for this type. autorelease gives up the test's own reference,
    // and the array then holds the object.
    auto* unbound = new UnboundRef();
    unbound->autorelease();
    __Array* array = __Array::create();
    for (Ref* element : std::initializer_list<Ref*>{__String::create("a"), __Double::create(0.5), __Float::create(1.5f),
                                                   __Integer::create(3), __Bool::create(true), dict, inner, sprite, unbound})
        array->addObject(element);
    out = CCArray_to_jsval(cx(), array);
    EXPECT_EQ(with(out, "JSON.stringify(r.slice(0, 7))"), R"(["a",0.5,1.5,3,true,{"k":"v"},[1]])");
    // An element that cannot be converted keeps its place as undefined, so the length stays 9 and
    // later indices would not shift.
    EXPECT_EQ(with(out, "r.length === 9 && r[7] === sprite && r[8] === undefined"), "true");

    __Dictionary* ordered = __Dictionary::create();
    ordered->setObject(__Integer::create(1), "z");
    ordered->setObject(__Integer::create(2), "a");
    ordered->setObject(sprite, "s");
    out = CCDictionary_to_jsval(cx(), ordered);
    // Names come out in the order they were added; sorting would put `a` first.
    EXPECT_EQ(with(out, "Object.keys(r).join() + ':' + r.z + r.a + (r.s === sprite)"), "z,a,s:12true");
    __Dictionary* intKeyed = __Dictionary::create();
    intKeyed->setObject(__Integer::create(1), intptr_t{4});
    out = CCDictionary_to_jsval(cx(), intKeyed);
    EXPECT_EQ(with(out, "JSON.stringify(r)"), "{}") << "integer keys have no names";

    // An engine array that holds itself ends, its innermost level undefined.
    __Array* loop = __Array::create();
    loop->addObject(loop);
    out = CCArray_to_jsval(cx(), loop);
    // Walks down the first elements until something is not an array. More than 10 levels shows
    // that nesting is followed for a while, and the undefined at the end shows that it is cut.
    EXPECT_EQ(with(out, "var n = 0, a = r; while (Array.isArray(a)) { a = a[0]; n++; } n > 10 && a === undefined"),
              "true");
    // The array retains itself, so its count could not reach zero without removing that element.
    loop->removeAllObjects();

    out = std_vector_string_to_jsval(cx(), {"a", "h\xc3\xa9"});
    EXPECT_EQ(with(out, "r.length === 2 && r[1] === 'h\\u00e9'"), "true");
    out = string_vector_to_jsval(cx(), {"x"});
    EXPECT_EQ(with(out, "JSON.stringify(r)"), R"(["x"])");
    out = std_vector_int_to_jsval(cx(), {1, -2});
    EXPECT_EQ(with(out, "JSON.stringify(r)"), "[1,-2]");
    out = std_vector_float_to_jsval(cx(), {0.5f, 2.25f});
    EXPECT_EQ(with(out, "JSON.stringify(r)"), "[0.5,2.25]");
    out = std_vector_Vec2_to_jsval(cx(), {Vec2(1, 2), Vec2(3, 4)});
    EXPECT_EQ(with(out, "JSON.stringify(r)"), R"([{"x":1,"y":2},{"x":3,"y":4}])");
    out = std_map_string_string_to_jsval(cx(), {{"", "x"}, {"b", "2"}, {"a", "1"}});
    // std::map iterates in sorted order, hence `a` before `b`, and the entry with the empty name
    // is left out.
    EXPECT_EQ(with(out, "JSON.stringify(r)"), R"({"a":"1","b":"2"})");

    // Plain objects hold every key as an own property, "__proto__" too.
    const char* const kOwnKeys =
        "Object.getPrototypeOf(r) === Object.prototype && Object.keys(r).join() === '__proto__,length' && "
        "r.length === '2'";
    // Assigning to "__proto__" would go through the inherited setter and add no own name, so the
    // check fails unless the key is defined as a property. The expected order suits both sources:
    // it is the sorted order of this map and the order of insertion in the dictionary below.
    out = std_map_string_string_to_jsval(cx(), {{"__proto__", "1"}, {"length", "2"}});
    EXPECT_EQ(with(out, kOwnKeys), "true");
    __Dictionary* keyed = __Dictionary::create();
    keyed->setObject(__String::create("1"), "__proto__");
    keyed->setObject(__String::create("2"), "length");
    out = CCDictionary_to_jsval(cx(), keyed);
    EXPECT_EQ(with(out, kOwnKeys), "true");
}

// The same conversions with every object moved between making the value and
// reading it, and while it is read.
class ContainersUnderGC : public ContainerConversionFixture, public testing::WithParamInterface<GcMode> {};

INSTANTIATE_TEST_SUITE_P(UnderGC, ContainersUnderGC, testing::Values(GcMode::None, GcMode::Full, GcMode::Shrink),
                         gcModeName);

// The getters `tiles` and `who` run a shrinking collection in the middle of a conversion, so
// objects the walk holds can move between two reads. Any pointer kept unrooted across a property
// read would then be stale.
TEST_P(ContainersUnderGC, ObjectsMovedBeforeAndDuringConversion) {
    const char* data =
        "({name: 'level', get tiles() { var t = [1, {kind: 'wall'}]; shrinkingGC(); return t; },"
        " spawn: {x: 1, y: 2}, get who() { shrinkingGC(); return sprite; }, tags: ['a', 'b']})";
    // Four separate evaluations give each conversion fresh objects, so one conversion cannot
    // affect the data of the next.
    JS::RootedValue forMap(cx()), forDictionary(cx()), forArray(cx()), forValue(cx());
    value(data, &forMap);
    value(data, &forDictionary);
    value(std::string("[") + data + ", sprite, 'x']", &forArray);
    value(std::string("[") + data + "]", &forValue);
    // Collects once more between making the values and reading them, in the way the test's mode
    // asks for.
    disturb(GetParam());

    ValueMap m;
    ASSERT_TRUE(jsval_to_ValueMap(cx(), forMap, &m));
    // As a Value the sprite is just an object without names, hence the empty map for `who`; the
    // dictionary below holds the engine object itself.
    EXPECT_EQ(Value(m), map({{"name", Value("level")},
                            {"tiles", vec({Value(1.0), map({{"kind", Value("wall")}})})},
                            {"spawn", map({{"x", Value(1.0)}, {"y", Value(2.0)}})},
                            {"who", map({})},
                            {"tags", vec({Value("a"), Value("b")})}}));

    __Dictionary* dict = nullptr;
    ASSERT_TRUE(jsval_to_CCDictionary(cx(), forDictionary, &dict));
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->objectForKey("who"), sprite);
    EXPECT_EQ(dynamic_cast<__String*>(dynamic_cast<__Dictionary*>(
                  dynamic_cast<__Array*>(dict->objectForKey("tiles"))->getObjectAtIndex(1))->objectForKey("kind"))
                  ->getString(),
              "wall");

    __Array* array = nullptr;
    ASSERT_TRUE(jsval_to_CCArray(cx(), forArray, &array));
    ASSERT_EQ(array->count(), 3);
    EXPECT_EQ(array->getObjectAtIndex(1), sprite);

    Value v;
    ASSERT_TRUE(jsval_to_Value(cx(), forValue, &v));
    EXPECT_EQ(v.asValueVector().size(), 1u);

    // The way back to script is tested too: the result is rooted, the heap is disturbed again and
    // the data is read afterwards.
    JS::RootedValue made(cx(), ValueMap_to_jsval(cx(), m));
    disturb(GetParam());
    // && returns its last operand, so "a,b" appears only if all the comparisons before it were
    // true.
    EXPECT_EQ(with(made, "r.name === 'level' && r.spawn.x === 1 && r.tiles[1].kind === 'wall' && r.tags.join()"), "a,b");
    made = CCArray_to_jsval(cx(), array);
    disturb(GetParam());
    EXPECT_EQ(with(made, "r[1] === sprite && r[2] === 'x' && r[0].tiles[1].kind"), "wall");
}

}  // namespace
