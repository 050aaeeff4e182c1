// Pairing native objects with JS objects: the proxy tables, the type registry,
// get-or-create and the stock constructors, under moving garbage collection.
#include <js/GCAPI.h>

#include <algorithm>

#include "bridge/c_pointer_table.h"
#include "game_fixture.h"
#include "cocos2d/cocos2d_specifics.h"
#include "bridge/object_bridge.h"

using namespace cocos2d;

namespace {

// The pairing code tells these apart by their C++ type, so each is a type of its own though none
// adds a member. Animal, Dog and Puppy form one line of descent; the others stand beside it.
struct Animal : Ref {};
struct Dog : Animal {};
struct Puppy : Dog {};  // no class is bound for it
// SetUp registers no class for it, nor for its base Ref, so its dynamic and its static type both
// miss in the registry.
struct Unbound : Ref {};
struct Technique : Ref {};
struct AbstractThing : Ref {};

// A value class whose JS object owns it.
struct OwnedValue {
    // Constructions less destructions. Being static it carries over from one test to the next, so
    // a test that reads it sets it to 0 first.
    static inline int alive = 0;
    OwnedValue() { ++alive; }
    ~OwnedValue() { --alive; }
};

// SpiderMonkey keeps pointers to a JSClass in what it makes from it, so these must outlive the
// runtimes the tests start, which namespace-scope constants do. Tests also compare them by
// address.
const JSClass animalClass = {"Animal", kBoundClassFlags, &kBoundClassOps};
const JSClass dogClass = {"Dog", kBoundClassFlags, &kBoundClassOps};
// A second class for the C++ type Dog. Its own name keeps its constructor from overwriting
// test.Dog in the namespace.
const JSClass dogAgainClass = {"DogAgain", kBoundClassFlags, &kBoundClassOps};
const JSClass techniqueClass = {"Technique", kBoundClassFlags, &kBoundClassOps};
const JSClass abstractClass = {"AbstractThing", kBoundClassFlags, &kBoundClassOps};
const JSClass ownedClass = {"OwnedValue", kBoundClassFlags, &kBoundClassOps};

// How the heap is disturbed between making a pairing and looking it up.
enum class GcMode { None, NurseryFill, Full, Shrink };

// Googletest appends this to the test's name and accepts only letters, digits and underscores
// there, with no two values sharing a name.
std::string gcModeName(const testing::TestParamInfo<GcMode>& info) {
    switch (info.param) {
        case GcMode::None: return "NoGC";
        case GcMode::NurseryFill: return "MinorGCs";
        case GcMode::Full: return "FullGC";
        case GcMode::Shrink: return "ShrinkingGC";
    }
    return "?";
}

// Each TEST_P body runs once per GcMode, inside the main global's realm, with the classes below
// defined on the global object `test`. Bodies call disturbHeap between making a pairing and
// checking it, so a raw JSObject pointer taken before that call must not be dereferenced after it.
class ObjectBridgeTest : public HostTest, public testing::WithParamInterface<GcMode> {
protected:
    void SetUp() override {
        HostTest::SetUp();
        launch();
        // In an optional because the realm has to be left before the base class takes the context
        // down, which is sooner than a member's destructor would run.
        realm.emplace(cx(), host()->mainGlobal());
        // Persistent: a stack root here would outlive the roots made after it.
        ns.emplace(cx());
        getOrCreateNamespaceObjectForTest();
        animal = registerClass<Animal>(&animalClass, nullptr, nullptr);
        // Animal has to be registered first: Dog's prototype is chained to the one in Animal's
        // record, which is what makes instanceof work across the two.
        dog = registerClass<Dog>(&dogClass, animal, nullptr);
        technique = registerClass<Technique>(&techniqueClass, nullptr, initializing_only_constructor<Technique>);
        registerClass<AbstractThing>(&abstractClass, nullptr, abstract_class_constructor_cocos2dx);
        // The deleter makes the JS object the owner: it frees the native value once the object is
        // gone. The Ref classes pass none and live by their reference count.
        owned = registerClass<OwnedValue>(&ownedClass, nullptr, nullptr, delete_native<OwnedValue>);
    }

    // Undone in the reverse order of SetUp, and before the context goes. Resetting an empty
    // optional does nothing, so a test may already have reset both itself.
    void TearDown() override {
        ns.reset();
        realm.reset();
        HostTest::TearDown();
    }

    void getOrCreateNamespaceObjectForTest() {
        // The result goes through a stack root, as the helper fills a mutable handle, and is then
        // copied into the persistent root.
        JS::RootedObject global(cx(), host()->mainGlobal());
        JS::RootedObject made(cx());
        getOrCreateNamespaceObject(cx(), global, "test", &made);
        *ns = made;
    }

    template <typename T>
    JSTypeRecord* registerClass(const JSClass* cls, const JSTypeRecord* parent, JSNative ctor,
                                void (*deleter)(void*) = nullptr) {
        JS::RootedObject parentProto(cx(), parent ? parent->prototype.get() : nullptr);
        // A class given no constructor gets the abstract one, so `new test.Dog()` in a script
        // would end that script. Natives are paired from C++ instead.
        JSObject* proto = JS_InitClass(cx(), *ns, parentProto, cls, ctor ? ctor : abstract_class_constructor_cocos2dx, 0,
                                       nullptr, nullptr, nullptr, nullptr);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The
        // prototype is an unrooted pointer, so nothing that may collect can be put between making
        // it and filing it.
        EXPECT_NE(proto, nullptr);
        return registerTypeRecord<T>(cls, proto, parent, deleter);
    }

    // Each mode moves different things. Minor collections move survivors out of the nursery, a
    // full one also sweeps the tenured heap, and a shrinking one compacts it, so that even tenured
    // objects can change address.
    void disturbHeap() {
        switch (GetParam()) {
            case GcMode::None: break;
            // Far more short-lived objects and strings than the nursery holds, so it fills and is
            // emptied several times over.
            case GcMode::NurseryFill: eval("for (var i = 0; i < 300000; i++) ({i: i, s: 'x' + i});"); break;
            case GcMode::Full: JS_GC(cx()); break;
            case GcMode::Shrink:
                // A non-incremental GC collects just the zones scheduled for it, so all of them
                // are scheduled first.
                JS::PrepareForFullGC(cx());
                JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
                break;
        }
    }

    // A JS value handed to scripts as the global `name`.
    void expose(const char* name, JS::HandleValue value) {
        // Besides naming the value, the global keeps it alive from here on. A failed ASSERT leaves
        // this helper only; the calling test goes on.
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_SetProperty(cx(), global, name, value));
    }

    std::optional<JSAutoRealm> realm;
    std::optional<JS::PersistentRootedObject> ns;
    // Records are compared by address, as a type has one record however often it is registered.
    JSTypeRecord* animal = nullptr;
    JSTypeRecord* dog = nullptr;
    JSTypeRecord* technique = nullptr;
    JSTypeRecord* owned = nullptr;
};

INSTANTIATE_TEST_SUITE_P(UnderGC, ObjectBridgeTest,
                         testing::Values(GcMode::None, GcMode::NurseryFill, GcMode::Full, GcMode::Shrink), gcModeName);

TEST_P(ObjectBridgeTest, PairingIsFoundBothWays) {
    Dog* native = new Dog();
    JS::RootedObject obj(cx(), JS_NewPlainObject(cx()));  // as a script subclass's ctor pairs
    JSProxyRecord* record = newProxy(native, obj, dog);
    ASSERT_NE(record, nullptr);
    // Deliberately not rooted: a root would be updated with the move. The old address is compared,
    // never followed.
    JSObject* madeAt = obj;
    obj = nullptr;  // only the pairing keeps it alive now

    disturbHeap();
    // The plain object starts in the nursery, so any collection moves it. With no GC it stays put
    // and there is nothing to check.
    if (GetParam() != GcMode::None) {
        EXPECT_NE(findProxyByNative(native)->obj.get(), madeAt) << "the object moved";
    }

    JSProxyRecord* byNative = findProxyByNative(native);
    ASSERT_NE(byNative, nullptr);
    // Raw again, which holds as long as nothing below allocates on the JS heap before its last
    // use.
    JSObject* current = byNative->obj;
    EXPECT_EQ(findProxyByJSObject(current), byNative);
    EXPECT_EQ(byNative->native, native);
    EXPECT_EQ(byNative->type(), dog);
    EXPECT_EQ(findProxyByNative(current), nullptr) << "an object's address is no native's";
    // A Ref starts with a count of one and the pairing has added none, so this frees the native.
    native->release();
}

TEST_P(ObjectBridgeTest, GetOrCreateGivesOneObjectPerNative) {
    Dog* native = new Dog();
    JSProxyRecord* first = native_to_proxy<Dog>(cx(), native);
    ASSERT_NE(first, nullptr);
    JS::RootedValue firstValue(cx(), JS::ObjectValue(*first->obj));
    expose("firstObject", firstValue);
    // A property the engine knows nothing of: it survives only if later look-ups return this very
    // object and not a fresh wrapper.
    eval("firstObject.scriptProperty = 'kept'");
    // Taken after the first pairing exists, so that any later growth means a hit has created
    // something.
    std::size_t pairings = proxyCount();

    disturbHeap();

    // Through any static type, the same object: the tables go by address.
    EXPECT_EQ(native_to_proxy<Animal>(cx(), native), first);
    EXPECT_EQ(native_to_proxy<Ref>(cx(), native), first);
    EXPECT_EQ(native_to_proxy<Dog>(cx(), native), first);
    EXPECT_EQ(proxyCount(), pairings) << "a hit creates nothing";
    JS::RootedValue again(cx(), native_to_jsval<Animal>(cx(), native));
    expose("againObject", again);
    // The && yields the property only when the identity holds; a second object would give
    // \"false\" here and not \"kept\".
    EXPECT_EQ(eval("againObject === firstObject && againObject.scriptProperty"), "kept");
    native->release();
}

TEST_P(ObjectBridgeTest, MostSpecificRegisteredClassWins) {
    Dog* aDog = new Dog();
    Puppy* aPuppy = new Puppy();
    Animal* anAnimal = new Animal();

    // The static type is Animal for all three. Get-or-create tries the dynamic type first and
    // falls back to the static one, so any difference between the results comes from the dynamic
    // type.
    JS::RootedValue dogValue(cx(), native_to_jsval<Animal>(cx(), aDog));
    JS::RootedValue puppyValue(cx(), native_to_jsval<Animal>(cx(), aPuppy));
    JS::RootedValue animalValue(cx(), native_to_jsval<Animal>(cx(), anAnimal));
    expose("aDog", dogValue);
    expose("aPuppy", puppyValue);
    expose("anAnimal", animalValue);
    disturbHeap();

    EXPECT_EQ(eval("Object.getPrototypeOf(aDog) === test.Dog.prototype"), "true");
    EXPECT_EQ(eval("aDog instanceof test.Animal"), "true");
    // Puppy has no class: its dynamic type misses, the static type decides,
    // and Dog, in between, is not consulted.
    EXPECT_EQ(eval("Object.getPrototypeOf(aPuppy) === test.Animal.prototype"), "true");
    EXPECT_EQ(eval("Object.getPrototypeOf(anAnimal) === test.Animal.prototype"), "true");
    EXPECT_EQ(findProxyByNative(aDog)->type(), dog);
    EXPECT_EQ(findProxyByNative(aPuppy)->type(), animal);
    aDog->release();
    aPuppy->release();
    anAnimal->release();
}

TEST_P(ObjectBridgeTest, UnboundTypeGivesNullAndCreatesNothing) {
    Unbound* native = new Unbound();
    std::size_t pairings = proxyCount();
    EXPECT_EQ(native_to_proxy<Unbound>(cx(), native), nullptr);
    // Asked for as a Ref it fares no better, since Ref has no class in the registry either.
    EXPECT_EQ(native_to_proxy<Ref>(cx(), native), nullptr);
    EXPECT_TRUE(native_to_jsval<Unbound>(cx(), native).isNull());
    // A null native is an ordinary input and converts to JS null, the same answer as for a type
    // without a class.
    EXPECT_TRUE(native_to_jsval<Unbound>(cx(), nullptr).isNull());
    EXPECT_EQ(proxyCount(), pairings);
    native->release();
}

TEST_P(ObjectBridgeTest, EngineDestructionUnpairs) {
    Dog* native = new Dog();
    JS::RootedValue value(cx(), native_to_jsval<Dog>(cx(), native));
    // The global keeps the JS object alive past the native's end, so the misses below come from
    // unpairing and not from the object having been collected.
    expose("doomed", value);
    disturbHeap();
    native->release();  // the engine frees it: the script engine hears of it

    JS::RootedValue kept(cx());
    JS::RootedObject global(cx(), host()->mainGlobal());
    ASSERT_TRUE(JS_GetProperty(cx(), global, "doomed", &kept));
    EXPECT_EQ(findProxyByJSObject(&kept.toObject()), nullptr);
    EXPECT_EQ(findProxyByNative(native), nullptr);
    host()->unbindNativeObject(native);  // a second unbind does nothing

    // A new object at whatever address gets its own JS object.
    Dog* next = new Dog();
    JS::RootedValue nextValue(cx(), native_to_jsval<Dog>(cx(), next));
    EXPECT_NE(&nextValue.toObject(), &kept.toObject());
    next->release();
}

TEST_P(ObjectBridgeTest, ManyPairingsSurviveGrowthAndRemoval) {
    std::vector<Dog*> natives;
    std::size_t before = proxyCount();
    for (int i = 0; i < 5000; ++i) {
        natives.push_back(new Dog());
        // Both ways of pairing in equal number: 2500 plain objects at odd indices, 2500 objects of
        // the bound class at even ones.
        if (i % 2) {
            JS::RootedObject plain(cx(), JS_NewPlainObject(cx()));
            // The stack root ends with this turn of the loop, after which the pairing alone keeps
            // the plain object alive.
            newProxy(natives.back(), plain, dog);
        } else {
            native_to_proxy<Dog>(cx(), natives.back());
        }
    }
    disturbHeap();
    for (Dog* native : natives) {
        JSProxyRecord* record = findProxyByNative(native);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(findProxyByJSObject(record->obj), record);
    }
    for (Dog* native : natives) native->release();
    EXPECT_EQ(proxyCount(), before);
}

// Pairings go in an order unrelated to how they were filed, and new ones come
// while others go: every live pairing stays found both ways (plain objects
// through the address table, which moving GCs re-file), no gone one is.
TEST_P(ObjectBridgeTest, PairingsStayFoundAsOthersComeAndGo) {
    std::vector<Dog*> live;
    std::size_t before = proxyCount();
    // A fixed seed, so a failure repeats with the same sequence.
    unsigned seed = 12345;
    // Unsigned arithmetic wraps by definition. The lowest bit of such a generator merely
    // alternates, so the low eight are shifted out. The first call turns 12345 into 3554416254 and
    // returns 13884438, which is even, so the first pairing takes the class object.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    auto pair = [&] {
        Dog* native = new Dog();
        if (next() % 2) {
            JS::RootedObject plain(cx(), JS_NewPlainObject(cx()));
            newProxy(native, plain, dog);
        } else {
            native_to_proxy<Dog>(cx(), native);
        }
        live.push_back(native);
    };
    for (int i = 0; i < 3000; ++i) pair();
    for (int round = 0; round < 4; ++round) {
        // Objects move before the removals, so entries are taken out from where the collector left
        // them and not from where they were first filed.
        disturbHeap();
        std::vector<const void*> gone;
        for (int i = 0; i < 1000; ++i) {
            // A round takes out 1000 and puts in 334, a net loss of 666: 3000, 2334, 1668, 1002,
            // 336. The vector is thus never empty here and the remainder is defined.
            std::size_t k = next() % live.size();
            gone.push_back(live[k]);
            live[k]->release();  // unpairs
            // The last element fills the gap, which makes removal constant-time and also stirs the
            // order for later rounds. If k is the last index it is assigned to itself and popped.
            live[k] = live.back();
            live.pop_back();
            if (i % 3 == 0) pair();
        }
        for (Dog* native : live) {
            JSProxyRecord* record = findProxyByNative(native);
            ASSERT_NE(record, nullptr);
            ASSERT_EQ(record->native, native);
            ASSERT_EQ(findProxyByJSObject(record->obj), record);
        }
        for (const void* address : gone) {
            // A freed address may since have gone to a newer Dog, which is rightly found, so only
            // addresses no live native holds must miss.
            if (std::find(live.begin(), live.end(), address) == live.end()) {
                ASSERT_EQ(findProxyByNative(const_cast<void*>(address)), nullptr);
            }
        }
    }
    for (Dog* native : live) native->release();
    EXPECT_EQ(proxyCount(), before);
}

TEST_P(ObjectBridgeTest, InitializingOnlyConstructor) {
    // The script has not set `initializing` yet: a missing flag refuses just as a false one does.
    EXPECT_EQ(eval("new test.Technique()"),
              "<exception: Error: Constructor for the requested class is not available, please refer to the API "
              "reference.>");
    // This refusal is an ordinary exception that a script can catch, unlike the abstract
    // constructor's below.
    EXPECT_EQ(eval("initializing = false; try { new test.Technique(); 'made' } catch (e) { 'refused' }"), "refused");
    std::size_t pairings = proxyCount();
    EXPECT_EQ(eval("initializing = true; var t = new test.Technique(); initializing = false;"
                   "Object.getPrototypeOf(t) === test.Technique.prototype"),
              "true");
    disturbHeap();
    EXPECT_EQ(proxyCount(), pairings) << "no native object, no pairing";
    JS::RootedValue t(cx());
    JS::RootedObject global(cx(), host()->mainGlobal());
    ASSERT_TRUE(JS_GetProperty(cx(), global, "t", &t));
    EXPECT_EQ(findProxyByJSObject(&t.toObject()), nullptr);
}

TEST_P(ObjectBridgeTest, AbstractConstructorEndsTheScriptUncatchably) {
    // SpiderMonkey takes a native that fails with no exception pending as uncatchable: the script
    // stops at once and its catch block is skipped. The context stays usable, as the next eval
    // shows.
    EXPECT_EQ(eval("var caught = false; try { new test.AbstractThing(); } catch (e) { caught = true; }"),
              "<uncatchable>");
    EXPECT_EQ(eval("caught"), "false");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_P(ObjectBridgeTest, OwnedValueIsFreedWhenCollected) {
    OwnedValue::alive = 0;
    {
        JS::RootedObject obj(cx(), newObjectOfType(cx(), owned));
        ASSERT_TRUE(JS::ObjectIsTenured(obj)) << "owned objects never live in the nursery";
        // A weak pairing does not keep its object alive. A strong one would hold the object, and
        // with it the value, so that the collection below could never free them.
        newProxy(new OwnedValue(), obj, owned, PairingStrength::Weak);
        EXPECT_EQ(OwnedValue::alive, 1);
        disturbHeap();
        EXPECT_EQ(OwnedValue::alive, 1) << "still referenced from the stack";
        EXPECT_NE(findProxyByJSObject(obj), nullptr);
    }
    // The stack root went with the scope above, so this collection finds the object unreachable
    // and its deleter runs.
    JS_GC(cx());
    EXPECT_EQ(OwnedValue::alive, 0);
}

TEST_P(ObjectBridgeTest, OwnedValueIsFreedOnceAtShutdown) {
    OwnedValue::alive = 0;
    {
        // Scoped: no stack root may outlive the context shut down below.
        JS::RootedObject obj(cx(), newObjectOfType(cx(), owned));
        newProxy(new OwnedValue(), obj, owned, PairingStrength::Weak);
        // The global keeps the object through every collection, so shutdown is left to free the
        // value. A count of 0 afterwards also rules out a second delete, which would give -1.
        expose("keptOwned", JS::RootedValue(cx(), JS::ObjectValue(*obj)));
    }
    disturbHeap();
    EXPECT_EQ(OwnedValue::alive, 1);
    // Both refer to the context and have to go before it does. TearDown resets them again to no
    // effect.
    ns.reset();
    realm.reset();
    host()->shutdownRuntime();
    EXPECT_EQ(OwnedValue::alive, 0);
    EXPECT_EQ(proxyCount(), 0u);
}

// Built on HostTest directly, so it makes its own realm and roots; the inner scope ends them
// before the runtime is shut down.
TEST_F(HostTest, ShutdownRemovesEveryPairingAndEmptiesTheRegistry) {
    launch();
    {
        JS::RootedObject global(cx(), host()->mainGlobal());
        JSAutoRealm realm(cx(), global);
        JS::RootedObject ns(cx());
        getOrCreateNamespaceObject(cx(), global, "test", &ns);
        JS::RootedObject proto(cx(), JS_InitClass(cx(), ns, nullptr, &animalClass, nullptr, 0, nullptr, nullptr,
                                                  nullptr, nullptr));
        const JSTypeRecord* record = registerTypeRecord<Animal>(&animalClass, proto, nullptr);
        Animal* a = new Animal();
        ASSERT_NE(native_to_proxy<Animal>(cx(), a), nullptr);
        EXPECT_EQ(record, JSTypeRegistry::find(typeid(Animal)));
        // Hands the reference to the autorelease pool where release would free the native and
        // unpair it on the spot, ahead of the shutdown under test.
        a->autorelease();
    }
    host()->shutdownRuntime();
    EXPECT_EQ(proxyCount(), 0u);
    EXPECT_EQ(JSTypeRegistry::find(typeid(Animal)), nullptr) << "no look-up succeeds between runtimes";
    EXPECT_EQ(JSTypeRegistry::size(), 0u);
    // A second runtime in the same process registers the host's own classes. Animal was registered
    // by the test, so it stays unknown.
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    EXPECT_EQ(JSTypeRegistry::find(typeid(Animal)), nullptr) << "until its registration runs again";
}

TEST_P(ObjectBridgeTest, FirstRegistrationWins) {
    // The script class test.DogAgain does get defined, but the registry already has a record for
    // Dog and returns that one, so natives keep getting the first class.
    JSTypeRecord* second = registerClass<Dog>(&dogAgainClass, animal, nullptr);
    EXPECT_EQ(second, dog);
    EXPECT_EQ(JSTypeRegistry::find(typeid(Dog))->jsClass, &dogClass);
    Dog* native = new Dog();
    JSProxyRecord* record = native_to_proxy<Dog>(cx(), native);
    EXPECT_EQ(JS::GetClass(record->obj), &dogClass);
    native->release();
}

TEST_P(ObjectBridgeTest, TypeRecordsKnowTheirAncestry) {
    // The relation includes the type itself and runs upwards only: a Dog is an Animal, not the
    // reverse.
    EXPECT_TRUE(dog->isA(animal));
    EXPECT_TRUE(dog->isA(dog));
    EXPECT_FALSE(animal->isA(dog));
    EXPECT_FALSE(technique->isA(animal));
    disturbHeap();
    EXPECT_EQ(eval("Object.getPrototypeOf(test.Dog.prototype) === test.Animal.prototype"), "true");
    JS::RootedObject dogProto(cx(), dog->prototype);
    EXPECT_EQ(eval("test.Dog.prototype") , eval("test.Dog.prototype"));
    EXPECT_EQ(JS::GetClass(dogProto), &dogClass) << "the record's prototype pointer follows the object";
}

TEST_F(HostTest, NamespaceThatIsNotAnObjectIsReplaced) {
    // This script has put primitives under both names before the host asks for its namespaces. A
    // number or a string cannot hold classes, so each has to give way to an object.
    game.write("script/jsb_prepare.js", "var cc = 5; var ccui = 'text';");
    launch();
    EXPECT_EQ(eval("typeof cc + ',' + typeof ccui"), "object,object");
}

TEST_F(HostTest, NamespaceHelpers) {
    launch();
    JS::RootedObject global(cx(), host()->mainGlobal());
    JSAutoRealm realm(cx(), global);
    JS::RootedObject first(cx()), second(cx());
    getOrCreateNamespaceObject(cx(), global, "fresh", &first);
    getOrCreateNamespaceObject(cx(), global, "fresh", &second);
    EXPECT_EQ(first.get(), second.get());

    JS::RootedValue result(cx(), evaluateScriptSnippet(cx(), global, "(function () { fresh.made = 7; return 8; })()"));
    EXPECT_TRUE(result.isInt32() && result.toInt32() == 8);
    EXPECT_EQ(eval("fresh.made"), "7");
    testing::internal::CaptureStderr();
    // A snippet that does not compile is reported on stderr and gives undefined. None of it runs,
    // and no exception is left pending to upset the next call.
    result = evaluateScriptSnippet(cx(), global, "fresh.broken = ;");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("SyntaxError"), std::string::npos);
    EXPECT_TRUE(result.isUndefined());
    EXPECT_EQ(eval("'broken' in fresh"), "false");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));

    JS::RootedObject withSlots(cx(), JS_NewObjectWithGivenProto(cx(), &animalClass, nullptr));
    JS::RootedValue callback(cx(), JS::Int32Value(1)), thisValue(cx(), JS::Int32Value(2));
    setCallbackReservedSlots(withSlots, callback, thisValue);
    setCallbackReservedSlots(withSlots, callback, JS::UndefinedHandleValue);
    JS::RootedValue slot(cx());
    ASSERT_TRUE(getReservedSlotChecked(withSlots, 1, &slot));
    EXPECT_EQ(slot.toInt32(), 2) << "undefined leaves the slot as it was";
    EXPECT_FALSE(getReservedSlotChecked(withSlots, 3, &slot)) << "past the class's slots";
    EXPECT_FALSE(setReservedSlotChecked(withSlots, 3, slot));
}

// The checked slot accessors reach only the slots scripts use: never a slot
// holding a native pointer, which a later look-up would read as one.
TEST_F(HostTest, CheckedSlotsKeepOffNativePointers) {
    launch();
    JSAutoRealm realm(cx(), host()->mainGlobal());
    static const JSClass twoSlots = {"TwoSlots", JSCLASS_HAS_RESERVED_SLOTS(2)};
    // The entries go by position and the seventh is the finalizer. The lambda captures nothing, so
    // it converts to the plain function pointer wanted there.
    static const JSClassOps cPointerOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           [](JS::GCContext*, JSObject* obj) {
                                               c_pointer_table_remove(obj);
                                               free_c_pointer_proxy(obj);
                                           }};
    // Static, as its objects may be finalized after this body has returned, when the context is
    // taken down.
    static const JSClass cPointerClass = {"CPointer", kCPointerClassFlags, &cPointerOps};

    int native = 0;
    cpHandles::add(&native, CPKind::Body);  // a Chipmunk object's stand-in
    JS::RootedObject bound(cx(), JS_NewObjectWithGivenProto(cx(), &animalClass, nullptr));
    // Only the address of the int matters to the tables. The pairing has no type record and no
    // reference count to end it, so the test removes it by hand before the int goes out of scope.
    JSProxyRecord* record = newProxy(&native, bound, nullptr);
    JS::RootedObject plain(cx(), JS_NewObjectWithGivenProto(cx(), &twoSlots, nullptr));
    JS::RootedValue wrapped(cx(), c_class_to_jsval(cx(), &native, nullptr, &cPointerClass));
    JS::RootedObject cPointer(cx(), &wrapped.toObject());

    // The border is drawn per class: index 1 is open on both classes, index 2 is past the end for
    // the class with two slots, and slot 0 is open on a bound object but closed on a C pointer,
    // whose proxy lives there.
    const struct {
        const char* name;
        JS::HandleObject obj;
        uint32_t index;
        bool reachable;
    } cases[] = {
        {"bound, callback", bound, 0, true},   {"bound, this", bound, 1, true},
        {"bound, pairing", bound, kPairingSlot, false}, {"bound, past", bound, 3, false},
        {"plain, 1", plain, 1, true},          {"plain, past", plain, 2, false},
        {"C pointer, proxy", cPointer, 0, false},
    };
    JS::RootedValue value(cx(), JS::Int32Value(1234));
    JS::RootedValue read(cx());
    for (const auto& c : cases) {
        // The write is tried before the read, so a refused write has had its chance to do damage
        // by the time the pairing is checked below.
        EXPECT_EQ(setReservedSlotChecked(c.obj, c.index, value), c.reachable) << c.name;
        EXPECT_EQ(getReservedSlotChecked(c.obj, c.index, &read), c.reachable) << c.name;
        if (c.reachable) {
            EXPECT_EQ(read.toInt32(), 1234) << c.name;
        }
    }
    EXPECT_FALSE(getReservedSlotChecked(nullptr, 0, &read));

    EXPECT_EQ(findProxyByJSObject(bound), record) << "the pairing is intact";

    // The callback slots of an object that may be a script's own: a plain
    // object has none and is left alone; a bound class's get both.
    JS::RootedValue property(cx());
    JS::RootedObject scriptObject(cx(), JS_NewPlainObject(cx()));
    JS::RootedValue one(cx(), JS::Int32Value(1)), two(cx(), JS::Int32Value(2));
    ASSERT_TRUE(JS_SetProperty(cx(), scriptObject, "a", one) && JS_SetProperty(cx(), scriptObject, "b", two));
    JS::RootedValue callback(cx(), JS::Int32Value(7)), thisValue(cx(), JS::Int32Value(8));
    setCallbackReservedSlots(scriptObject, callback, thisValue);
    ASSERT_TRUE(JS_GetProperty(cx(), scriptObject, "a", &property));
    EXPECT_EQ(property.toInt32(), 1) << "a plain object's own storage is not written";
    ASSERT_TRUE(JS_GetProperty(cx(), scriptObject, "b", &property));
    EXPECT_EQ(property.toInt32(), 2);
    setCallbackReservedSlots(bound, callback, thisValue);
    EXPECT_EQ(JS::GetReservedSlot(bound, 0).toInt32(), 7);
    EXPECT_EQ(JS::GetReservedSlot(bound, 1).toInt32(), 8);
    EXPECT_EQ(findProxyByJSObject(bound), record) << "the pairing is intact";
    void* handle = nullptr;
    // The wrapper still leads back to the int, so the refused write of 1234 did not reach its slot
    // 0.
    ASSERT_TRUE(jsval_to_c_class(cx(), wrapped, &handle));
    EXPECT_EQ(handle, &native);
    removeProxy(record);
    cpHandles::remove(&native);
}

}  // namespace
