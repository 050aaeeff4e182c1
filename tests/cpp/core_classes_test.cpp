// The table of core class registrations: its shape, and that the engine
// classes are what each row says about them (parent, constructor, ownership,
// one address for every bound class an object is seen through).
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "cocos2d/component_natives.h"
#include "cocos2d.h"

namespace {

// Generated alone means the binding makes a native object. The other two kinds would do so only
// together with ExtendWithCtor, a pairing that CountsConstructorsAndExtendableClasses rules out.
enum class Constructor { Generated, Abstract, InitializingOnly };
// Each value is tied to a constructor kind: ExtendWithCtor needs Generated, plain Extend needs
// InitializingOnly, and an Abstract row must say NoExtend.
enum class Extend { NoExtend, Extend, ExtendWithCtor };
// Decides how a native object dies. RefCounted must match deriving from cocos2d::Ref, Owned
// objects go through delete, and an Unowned row may not make objects at all.
enum class Ownership { RefCounted, Owned, Unowned };

// Lets a parameter list with commas pass through the table macro as one parenthesised argument:
// `JSB_UNPAREN (int, float)` becomes `int, float`, and `JSB_UNPAREN ()` becomes nothing.
#define JSB_UNPAREN(...) __VA_ARGS__

// An empty tag that carries the constructor's parameter types, so a function can deduce them
// without any value of those types being made. A constructor without parameters is `Params<>`.
template <class... A>
struct Params {};

// T is named by the caller while A is deduced from the tag. The answer is false for an abstract
// class and for a constructor or destructor that is not accessible.
template <class T, class... A>
constexpr bool constructibleWith(Params<A...>) {
    return std::is_constructible_v<T, A...>;
}

// Has to stay constexpr: the static assertions below call it at compile time, and makeAndDestroy
// and the final count call it at run time.
constexpr bool makesNativeObject(Constructor constructor, Extend extend) {
    return constructor == Constructor::Generated || extend == Extend::ExtendWithCtor;
}

// What the compiler can tell about each row.
#define JSB_CORE_CLASS(order, jsName, fragment, Class, Parent, ctorKind, extendKind, ownershipKind, params)          \
    static_assert(std::is_void_v<Parent> || std::is_base_of_v<Parent, Class>,                                 \
                  jsName " does not derive from its bound parent");                                            \
    static_assert(!makesNativeObject(Constructor::ctorKind, Extend::extendKind) ||                               \
                      constructibleWith<Class>(Params<JSB_UNPAREN params>{}),                                  \
                  jsName " cannot be made with the listed constructor parameters");                            \
    static_assert((Ownership::ownershipKind == Ownership::RefCounted) == std::is_base_of_v<cocos2d::Ref, Class>,    \
                  jsName " is reference counted exactly when its row says so");                                \
    static_assert(!makesNativeObject(Constructor::ctorKind, Extend::extendKind) ||                               \
                      Ownership::ownershipKind != Ownership::Unowned,                                          \
                  jsName " makes native objects that nobody would delete");
#include "core_classes.inc"
#undef JSB_CORE_CLASS

// How far the address moves when a `T*` is converted to a `Base*`. Only the
// pointer is converted: for non-virtual bases that adds a fixed offset and
// reads nothing, so no object is needed.
template <class Base, class T>
std::ptrdiff_t baseOffset() {
    // The static_cast below would not compile for an unrelated Base, so that branch is discarded
    // here. A result of 0 can therefore also mean "no such base"; the static assertions are what
    // check the relation itself.
    if constexpr (std::is_void_v<Base> || !std::is_base_of_v<Base, T>) {
        return 0;
    } else {
        // A real, aligned address is needed because converting a null pointer yields null again,
        // without the offset, which would make every base look as if it were at 0.
        alignas(T) static unsigned char storage[sizeof(T)];
        T* object = reinterpret_cast<T*>(storage);
        // A base that begins 8 bytes into T gives 8, and one that shares the object's start gives
        // 0.
        return reinterpret_cast<unsigned char*>(static_cast<Base*>(object)) - storage;
    }
}

// Makes and destroys one native object the way a constructor or `ctor`
// native would, where the row makes one with the default constructor.
// False when the row makes none that way.
template <class T, class... A>
bool makeAndDestroy(Constructor constructor, Extend extend, Ownership ownership, Params<A...>) {
    // Tested at compile time because `new T()` must not be instantiated for an abstract class or
    // one without a default constructor. A row that lists parameters ends in the false branch even
    // if T could also be made without them.
    if constexpr (sizeof...(A) == 0 && std::is_default_constructible_v<T>) {
        // A class can be default constructible in C++ while its row makes no object, so the row's
        // kinds still have to be asked at run time.
        if (!makesNativeObject(constructor, extend)) return false;
        T* object = new T();
        EXPECT_TRUE(typeid(*object) == typeid(T));
        if constexpr (std::is_base_of_v<cocos2d::Ref, T>) {
            // The single reference belongs to this function, so the one release below destroys the
            // object. A higher count would leave it alive.
            EXPECT_EQ(object->getReferenceCount(), 1u);
            object->release();
        } else {
            // Owned is the only value left here: the static assertions tie RefCounted to the
            // branch above and forbid Unowned for a row that makes objects.
            EXPECT_EQ(ownership, Ownership::Owned);
            delete object;
        }
        return true;
    } else {
        return false;
    }
}

// One table row with its types turned into run-time data, so that tests can loop over classes. The
// views point at string literals and stay valid for the whole run.
struct ClassRow {
    int order;
    std::string_view jsName;
    std::string_view fragment;
    std::string_view className;
    // The text "void" marks a class without a bound parent.
    std::string_view parentName;
    Constructor constructor;
    Extend extend;
    Ownership ownership;
    // Also 0 when the parent is void.
    std::ptrdiff_t parentOffset;
    // Also 0 for a class that does not derive from Ref, so it says something only in RefCounted
    // rows.
    std::ptrdiff_t refOffset;
    // Keeps the row's class and parameter types, which the other fields have lost. A plain
    // function pointer cannot capture, so the caller passes the row back in for its kinds.
    bool (*makeAndDestroy)(const ClassRow&);
};

// Expands the same list a second time, now into values, in the order of the .inc file. Class and
// parent names are the macro arguments as text, so comparing them relies on both being spelled
// with the same qualification.
const std::vector<ClassRow> kRows = {
#define JSB_CORE_CLASS(order, jsName, fragment, Class, Parent, ctorKind, extendKind, ownershipKind, params)      \
    {order,                                                                                                \
     jsName,                                                                                               \
     #fragment,                                                                                            \
     #Class,                                                                                               \
     #Parent,                                                                                              \
     Constructor::ctorKind,                                                                             \
     Extend::extendKind,                                                                                       \
     Ownership::ownershipKind,                                                                                 \
     baseOffset<Parent, Class>(),                                                                          \
     baseOffset<cocos2d::Ref, Class>(),                                                                    \
     [](const ClassRow& row) {                                                                                  \
         return makeAndDestroy<Class>(row.constructor, row.extend, row.ownership, Params<JSB_UNPAREN params>{}); \
     }},
#include "core_classes.inc"
#undef JSB_CORE_CLASS
};

std::string_view unqualified(std::string_view name) {
    std::size_t colons = name.rfind("::");
    // For "cocos2d::ParticleSystem" the last colons are at 7, so the text from 9 on,
    // "ParticleSystem", is returned. The result is a view into the argument, not a copy.
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

template <class Pred>
int countRows(Pred pred) {
    int n = 0;
    for (const ClassRow& row : kRows) n += pred(row) ? 1 : 0;
    return n;
}

// Returns a sorted set, so comparisons with a list of names do not depend on the order of the
// rows.
std::set<std::string_view> classesWhere(Constructor constructor) {
    std::set<std::string_view> names;
    for (const ClassRow& row : kRows)
        if (row.constructor == constructor) names.insert(unqualified(row.className));
    return names;
}

TEST(CoreClassTable, HasEveryRegistrationInOrderUnderDistinctNamesButOne) {
    // Stops the test on a wrong size, since rows 19 and 20 are indexed directly further down.
    ASSERT_EQ(kRows.size(), 266u);
    std::map<std::string_view, std::vector<int>> ordersByName;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // Orders count from 1 and indexes from 0: order 20 is kRows[19].
        EXPECT_EQ(kRows[i].order, static_cast<int>(i) + 1);
        ordersByName[kRows[i].jsName].push_back(kRows[i].order);
    }
    // 266 rows with one name used twice leave 265. This comes before the lookup below, because
    // operator[] would add a missing name and change the size.
    EXPECT_EQ(ordersByName.size(), 265u);
    EXPECT_EQ(ordersByName["ParticleSystem"], (std::vector<int>{20, 21}));

    // The second registration under that name is the quad class, made a
    // subclass of the first.
    EXPECT_EQ(kRows[19].className, "cocos2d::ParticleSystem");
    EXPECT_EQ(kRows[20].className, "cocos2d::ParticleSystemQuad");
    EXPECT_EQ(kRows[20].parentName, "cocos2d::ParticleSystem");

    std::set<std::string_view> classes;
    // insert reports false for a class already seen, so no native class may be bound by two rows,
    // even under different script names.
    for (const ClassRow& row : kRows) EXPECT_TRUE(classes.insert(row.className).second) << row.className;
}

TEST(CoreClassTable, RegistersEveryParentBeforeItsSubclasses) {
    std::set<std::string_view> registered;
    for (const ClassRow& row : kRows) {
        // The parent is looked up before the row's own class is added, so a row naming itself as
        // its parent fails too.
        if (row.parentName != "void") {
            EXPECT_TRUE(registered.count(row.parentName))
                << row.jsName << " (" << row.order << ") comes before " << row.parentName;
        }
        registered.insert(row.className);
    }
}

TEST(CoreClassTable, NamesNativesAfterTheClassAndDepartsFromItOnlyInTheKnownRows) {
    // Keyed by order because names are ambiguous here: row 78 binds CallFunc as "_CallFunc", while
    // row 250 gives the name "CallFunc" to CallFuncN. Each value holds the script name, then the
    // native fragment.
    const std::map<int, std::pair<std::string_view, std::string_view>> renamed = {
        {14, {"LayerRGBA", "__LayerRGBA"}},      {21, {"ParticleSystem", "ParticleSystemQuad"}},
        {73, {"AudioEngine", "SimpleAudioEngine"}}, {78, {"_CallFunc", "CallFunc"}},
        {145, {"PlistParser", "SAXParser"}},     {250, {"CallFunc", "CallFuncN"}},
        {258, {"NodeRGBA", "__NodeRGBA"}},       {260, {"ShaderCache", "GLProgramCache"}},
    };
    for (const ClassRow& row : kRows) {
        EXPECT_EQ(row.fragment, unqualified(row.className)) << row.order;
        auto it = renamed.find(row.order);
        if (it == renamed.end()) {
            EXPECT_EQ(row.jsName, row.fragment) << row.order;
        } else {
            EXPECT_EQ(row.jsName, it->second.first) << row.order;
            EXPECT_EQ(row.fragment, it->second.second) << row.order;
        }
        const bool cocos = row.className.starts_with("cocos2d::");
        EXPECT_TRUE(cocos || row.className == "CocosDenshion::SimpleAudioEngine") << row.className;
    }
}

TEST(CoreClassTable, CountsConstructorsAndExtendableClasses) {
    // 161 extendable rows less 159 with a `ctor` leave 2 that are plain Extend. Likewise 24
    // abstract and 12 initializing-only rows leave 230 of the 266 as Generated.
    EXPECT_EQ(countRows([](const ClassRow& r) { return r.extend != Extend::NoExtend; }), 161);
    EXPECT_EQ(countRows([](const ClassRow& r) { return r.extend == Extend::ExtendWithCtor; }), 159);
    EXPECT_EQ(countRows([](const ClassRow& r) { return r.constructor == Constructor::Abstract; }), 24);
    EXPECT_EQ(countRows([](const ClassRow& r) { return r.constructor == Constructor::InitializingOnly; }), 12);

    // Comparing names catches two classes trading kinds, which the counts above would miss.
    EXPECT_EQ(classesWhere(Constructor::InitializingOnly),
              (std::set<std::string_view>{"ActionTween", "CatmullRomBy", "CatmullRomTo", "Device", "GLProgramState",
                                          "GridBase", "Material", "PageTurn3D", "Pass", "Properties", "RenderState",
                                          "Technique"}));
    EXPECT_EQ(classesWhere(Constructor::Abstract),
              (std::set<std::string_view>{
                  "Action", "ActionEase", "ActionInstant", "ActionInterval", "Application", "AsyncTaskPool",
                  "BaseLight", "ComponentContainer", "Configuration", "Director", "EaseBounce", "EaseElastic",
                  "EaseRateAction", "EventListener", "FileUtils", "FiniteTimeAction", "GLView", "Grid3DAction",
                  "GridAction", "SAXParser", "SimpleAudioEngine", "SpriteFrameCache", "TiledGrid3DAction",
                  "TransitionEaseScene"}));

    for (const ClassRow& row : kRows) {
        // Scripts cannot extend what they can never construct, and a `ctor`
        // needs a native constructor.
        if (row.constructor == Constructor::Abstract) {
            EXPECT_EQ(row.extend, Extend::NoExtend) << row.jsName;
        }
        // The rule runs one way: only 2 of the 12 initializing-only rows are Extend, and the other
        // 10 are NoExtend.
        if (row.extend == Extend::Extend) {
            EXPECT_EQ(row.constructor, Constructor::InitializingOnly) << row.jsName;
        }
        if (row.extend == Extend::ExtendWithCtor) {
            EXPECT_EQ(row.constructor, Constructor::Generated) << row.jsName;
        }
    }
}

TEST(CoreClassTable, OnlyParticleDataIsOwnedByItsScriptObject) {
    for (const ClassRow& row : kRows) {
        if (row.ownership == Ownership::Owned) {
            EXPECT_EQ(row.className, "cocos2d::ParticleData");
            EXPECT_EQ(row.constructor, Constructor::Generated);
        }
    }
    // The loop would also pass with no Owned row at all; the count requires exactly one.
    EXPECT_EQ(countRows([](const ClassRow& r) { return r.ownership == Ownership::Owned; }), 1);
}

// Scripts pair one address with an object whatever class they see it as, so a
// bound class and its bound parent, and Ref for counted classes, all start at
// the object's address.
TEST(CoreClassTable, SeesAnObjectAtOneAddressThroughEveryBoundClass) {
    for (const ClassRow& row : kRows) {
        EXPECT_EQ(row.parentOffset, 0) << row.className << " as " << row.parentName;
        if (row.ownership == Ownership::RefCounted) {
            EXPECT_EQ(row.refOffset, 0) << row.className << " as Ref";
        }
    }
    // The interface that some transitions add comes after the scene.
    EXPECT_NE((baseOffset<cocos2d::TransitionEaseScene, cocos2d::TransitionFadeTR>()), 0);
}

TEST(CoreClassTable, MakesEveryDefaultConstructedNativeObject) {
    int made = 0;
    for (const ClassRow& row : kRows) made += row.makeAndDestroy(row) ? 1 : 0;
    // All rows that make their object, but the six whose constructor takes
    // arguments.
    EXPECT_EQ(made, countRows([](const ClassRow& r) { return makesNativeObject(r.constructor, r.extend); }) - 6);
}

TEST(CoreClassTable, KeepsWhatTheConstructorsWithArgumentsAreGiven) {
    using namespace cocos2d;
    // The objects in this test are temporaries and locals that end with their scope, so none of
    // them may be released.
    EXPECT_EQ(Event(Event::Type::KEYBOARD).getType(), Event::Type::KEYBOARD);
    EXPECT_EQ(EventCustom("game_on_show").getEventName(), "game_on_show");

    EventMouse mouse(EventMouse::MouseEventType::MOUSE_SCROLL);
    EXPECT_EQ(mouse.getType(), Event::Type::MOUSE);
    EXPECT_EQ(mouse.getMouseEventType(), EventMouse::MouseEventType::MOUSE_SCROLL);

    // A made-up address that is only compared, never dereferenced. Pairing it with nullptr would
    // reveal swapped arguments.
    auto* losing = reinterpret_cast<ui::Widget*>(0x10);
    EventFocus focus(losing, nullptr);
    EXPECT_EQ(focus.getType(), Event::Type::FOCUS);
    EXPECT_EQ(focus.getWidgetLoseFocus(), losing);
    EXPECT_EQ(focus.getWidgetGetFocus(), nullptr);

    // Only the two fields set here are compared. Both values are exact in binary, so plain
    // equality is enough.
    Acceleration reading;
    reading.x = 0.5;
    reading.timestamp = 2;
    EventAcceleration acceleration(reading);
    EXPECT_EQ(acceleration.getType(), Event::Type::ACCELERATION);
    EXPECT_EQ(acceleration.getAcceleration().x, 0.5);
    EXPECT_EQ(acceleration.getAcceleration().timestamp, 2);

    EXPECT_EQ(ComponentJS("scripts/player.js").getScriptFileName(), "scripts/player.js");
}

TEST(CoreClassTable, GivesEachListenerItsKindAndNoHandlersYet) {
    using namespace cocos2d;
    struct Case {
        EventListener* listener;
        EventListener::Type type;
    };
    // Each `new` leaves one reference with this table, which the loop gives back.
    const Case cases[] = {
        {new EventListenerKeyboard(), EventListener::Type::KEYBOARD},
        {new EventListenerMouse(), EventListener::Type::MOUSE},
        {new EventListenerAcceleration(), EventListener::Type::ACCELERATION},
        {new EventListenerFocus(), EventListener::Type::FOCUS},
        {new EventListenerTouchOneByOne(), EventListener::Type::TOUCH_ONE_BY_ONE},
        {new EventListenerTouchAllAtOnce(), EventListener::Type::TOUCH_ALL_AT_ONCE},
        {new EventListenerCustom(), EventListener::Type::CUSTOM},
    };
    std::set<std::string> ids;
    for (const Case& c : cases) {
        EXPECT_EQ(c.listener->getType(), c.type);
        EXPECT_FALSE(c.listener->checkAvailable());
        // The set stores its own copy of the ID, so it stays usable after the listener is released
        // on the next line.
        ids.insert(c.listener->getListenerID());
        c.listener->release();
    }
    // Seven listeners must yield seven different IDs; two kinds sharing one would shrink the set.
    EXPECT_EQ(ids.size(), std::size(cases));
}

} // namespace
