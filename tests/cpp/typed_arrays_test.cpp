// Typed-array readers and C-pointer objects.
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/Realm.h>
#include <jsfriendapi.h>
#include <js/SharedArrayBuffer.h>
#include <js/experimental/TypedData.h>

#include "bridge/c_pointer_table.h"
#include "game_fixture.h"
#include "binder/typed_arrays.h"

namespace {

// Hands script values straight to the C++ readers of array data and to the functions that tie a
// script object to a C pointer, then checks the return value, the out-parameters and the error
// raised. The array tests share takeException, which also clears the context, so one failing case
// cannot spill into the next. The pointer tests work on wrappedClass, whose finalizer updates the
// pointer table and counts in finalized, so a test sets that counter to zero before it starts a
// collection.
class TypedDataTest : public LaunchedHostTest {
protected:
    // The message a failing reader raised, "" when it raised none.
    std::string takeException() {
        // The exception is moved into a root and cleared before ToString, which can run script and
        // must not start with an exception pending. An Error converts to its name and message,
        // which is why the expected texts begin with "Error: ".
        JS::RootedValue exception(cx());
        if (!JS_GetPendingException(cx(), &exception)) return "";
        JS_ClearPendingException(cx());
        JS::RootedString text(cx(), JS::ToString(cx(), exception));
        JS::UniqueChars utf8 = JS_EncodeStringToUTF8(cx(), text);
        return utf8.get();
    }
};

TEST_F(TypedDataTest, ArrayBufferViews) {
    const struct {
        const char* value;
        bool ok;
        // Size in bytes, not elements: four 32-bit floats give 16.
        std::size_t bytes;
        const char* error;
    } cases[] = {
        {"new Float32Array([1, 2, 3, 4])", true, 16, ""},
        {"new DataView(new ArrayBuffer(6))", true, 6, ""},
        {"new Uint8Array(0)", true, 0, ""},
        {"[1, 2]", false, 0, "Error: Not an ArrayBufferView object"},
        {"undefined", false, 0, "Error: Error converting value to object"},
        {"null", false, 0, "Error: Error converting value to object"},
    };
    // Keeps whatever the refused cases print out of the test's own output; the captured text is
    // dropped unread.
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        JS::RootedValue v(cx());
        ASSERT_TRUE(evalValue(c.value, &v));
        std::size_t count = 0;
        void* data = nullptr;
        EXPECT_EQ(JSB_get_arraybufferview_dataptr(cx(), v, &count, &data), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(count, c.bytes) << c.value;
        }
        // Checked for accepted values too, where "" shows that success leaves no exception behind.
        EXPECT_EQ(takeException(), c.error) << c.value;
    }
    testing::internal::GetCapturedStdout();
}

// A view's length is a size: 2 GiB and more stay what they are. A view of
// shared memory is refused by both readers as any other non-view is: its
// bytes may change while the engine reads them.
TEST_F(TypedDataTest, LargeAndSharedViews) {
    JS::RootedValue large(cx());
    // 2147483656 bytes, just past the largest signed 32-bit number, 2147483647, so a length that
    // passed through an int would come out wrong.
    ASSERT_TRUE(evalValue("new Uint8Array(new ArrayBuffer(2 ** 31 + 8))", &large));
    std::size_t count = 0;
    void* data = nullptr;
    ASSERT_TRUE(JSB_get_arraybufferview_dataptr(cx(), large, &count, &data));
    EXPECT_EQ(count, (std::size_t{1} << 31) + 8);
    count = 0;
    // This reader counts elements, which for Uint8 are single bytes, so the number matches the one
    // above.
    ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx(), large, &count, &data, js::Scalar::Uint8));
    EXPECT_EQ(count, (std::size_t{1} << 31) + 8);
    // Drops the root so the collection can reclaim the 2 GiB buffer before the test goes on. From
    // here data may dangle; it is passed on as an out-parameter but not read.
    large.setUndefined();
    JS_GC(cx());

    // The host's own realm has no shared memory; a realm of its compartment
    // that has some makes a view the readers can be handed directly.
    static const JSClass globalClass = {"SharedMemoryGlobal", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};
    JS::RealmOptions options;
    options.creationOptions().setExistingCompartment(host()->mainGlobal()).setSharedMemoryAndAtomicsEnabled(true);
    JS::RootedObject withSharedMemory(
        cx(), JS_NewGlobalObject(cx(), &globalClass, JS::GetRealmPrincipals(host()->mainRealm()),
                                 JS::DontFireOnNewGlobalHook, options));
    ASSERT_NE(withSharedMemory, nullptr);
    JS::RootedValue shared(cx());
    {
        // New objects belong to the realm the context is in, so the buffer and view are made
        // inside this scope. Leaving it puts the context back in the host's realm for the reader
        // calls.
        JSAutoRealm realm(cx(), withSharedMemory);
        JS::RootedObject buffer(cx(), JS::NewSharedArrayBuffer(cx(), 16));
        ASSERT_NE(buffer, nullptr);
        // A length of -1 makes the view run to the end of the buffer, 16 bytes here.
        shared.setObject(*JS_NewUint8ArrayWithBuffer(cx(), buffer, 0, -1));
    }
    testing::internal::CaptureStdout();
    // A marker value that neither refused call may overwrite.
    count = 7;
    EXPECT_FALSE(JSB_get_arraybufferview_dataptr(cx(), shared, &count, &data));
    EXPECT_EQ(takeException(), "Error: Not an ArrayBufferView object");
    EXPECT_FALSE(JSB_jsval_typedarray_to_dataptr(cx(), shared, &count, &data, js::Scalar::Uint8));
    EXPECT_EQ(takeException(), "Error: Object shall be a TypedArray or Sequence");
    EXPECT_EQ(count, 7u) << "nothing is written for a refused view";
    testing::internal::GetCapturedStdout();
}

TEST_F(TypedDataTest, TypedArraysOfAnExpectedType) {
    // A real typed array of the wrong or an unsupported type fails but still reports its length,
    // while a value refused earlier leaves count alone. Plain arrays are converted to the expected
    // type. In the last row the script sets elements 0 and 4095 only; the holes between are
    // accepted and count towards the 4096.
    const struct {
        const char* value;
        js::Scalar::Type expected;
        bool ok;
        int count;  // -1: not written
        const char* error;
    } cases[] = {
        {"new Uint16Array([1, 2, 3])", js::Scalar::Uint16, true, 3, ""},
        {"new Uint16Array([1, 2, 3])", js::Scalar::Float32, false, 3,
         "Error: TypedArray type different than expected type"},
        {"new Float64Array(2)", js::Scalar::Float64, false, 2, "Error: Unsupported typedarray type"},
        {"'text'", js::Scalar::Float32, false, -1, "Error: Object shall be a TypedArray or Sequence"},
        {"[1.5, 2.5]", js::Scalar::Float32, true, 2, ""},
        {"[1, 2, 3]", js::Scalar::Int32, true, 3, ""},
        {"[1, 2]", js::Scalar::Uint8, false, -1, "Error: Unsupported typedarray type"},
        // Lengths a script chooses are capped before anything is allocated.
        {"new Array(4294967295)", js::Scalar::Float32, false, -1, "Error: Object shall be a TypedArray or Sequence"},
        {"new Array(4294967295)", js::Scalar::Int32, false, -1, "Error: Object shall be a TypedArray or Sequence"},
        {"new Array(16777217)", js::Scalar::Uint32, false, -1, "Error: Object shall be a TypedArray or Sequence"},
        {"var a = [1]; a[4095] = 2; a", js::Scalar::Int32, true, 4096, ""},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        JS::RootedValue v(cx());
        ASSERT_TRUE(evalValue(c.value, &v));
        // The -1 in the table becomes SIZE_MAX when cast to size_t, so a count still equal to this
        // start value was not written.
        std::size_t count = SIZE_MAX;
        void* data = nullptr;
        EXPECT_EQ(JSB_jsval_typedarray_to_dataptr(cx(), v, &count, &data, c.expected), c.ok) << c.value;
        EXPECT_EQ(count, static_cast<std::size_t>(c.count)) << c.value;
        EXPECT_EQ(takeException(), c.error) << c.value;
        if (c.ok) {
            EXPECT_NE(data, nullptr);
        }
    }
    testing::internal::GetCapturedStdout();

    JS::RootedValue floats(cx());
    // Elements of a plain array go through number conversion, so the string '2.5' arrives as the
    // float 2.5.
    ASSERT_TRUE(evalValue("[1.5, '2.5']", &floats));
    std::size_t count = 0;
    void* data = nullptr;
    ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx(), floats, &count, &data, js::Scalar::Float32));
    EXPECT_FLOAT_EQ(static_cast<float*>(data)[0], 1.5f);
    EXPECT_FLOAT_EQ(static_cast<float*>(data)[1], 2.5f);
}

// At namespace scope because the engine calls the finalizer through a plain function pointer,
// which can carry no test state.
int finalized = 0;
void finalizeWrapped(JS::GCContext*, JSObject* obj) {
    // The table entry goes while the object still has its proxy; the proxy is freed after that.
    c_pointer_table_remove(obj);
    free_c_pointer_proxy(obj);
    ++finalized;
}
// The finalizer is the seventh hook of JSClassOps, hence six nulls before it.
const JSClassOps wrappedOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeWrapped};
const JSClass wrappedClass = {"Wrapped", kCPointerClassFlags, &wrappedOps};

// Stands for a Chipmunk object with a handle while it lives.
struct Registered {
    // Adding and removing are tied to scope, so a failed ASSERT that leaves the test early still
    // takes the handle out.
    explicit Registered(const void* object) : object(object) { cpHandles::add(object, CPKind::Body); }
    ~Registered() { cpHandles::remove(object); }
    const void* object;
};

TEST_F(TypedDataTest, CPointerObjects) {
    // The integers just lend distinct addresses to wrap; their values are not used.
    int handles[3] = {};
    Registered first(&handles[0]), second(&handles[1]);
    JS::RootedValue a(cx(), c_class_to_jsval(cx(), &handles[0], nullptr, &wrappedClass));
    JS::RootedValue again(cx(), c_class_to_jsval(cx(), &handles[0], nullptr, &wrappedClass));
    ASSERT_TRUE(a.isObject());
    EXPECT_EQ(&a.toObject(), &again.toObject()) << "one object per C pointer";

    void* handle = nullptr;
    CPointerProxy* proxy = nullptr;
    ASSERT_TRUE(jsval_to_c_class(cx(), a, &handle, &proxy));
    EXPECT_EQ(handle, &handles[0]);
    EXPECT_EQ(proxy->flags, 1);

    testing::internal::CaptureStdout();
    JS::RootedValue plain(cx());
    ASSERT_TRUE(evalValue("({})", &plain));
    EXPECT_FALSE(jsval_to_c_class(cx(), plain, &handle));
    EXPECT_FALSE(jsval_to_c_class(cx(), JS::NullHandleValue, &handle));
    testing::internal::GetCapturedStdout();
    JS_ClearPendingException(cx());

    // Moved objects are still found; collected ones leave the table.
    { JS::RootedValue b(cx(), c_class_to_jsval(cx(), &handles[1], nullptr, &wrappedClass)); }
    // Reset after the second object lost its root, so the count below covers that object alone; a
    // and again still root the first.
    finalized = 0;
    JS::PrepareForFullGC(cx());
    // A shrinking collection may move the survivor. The collector updates the root a, so the last
    // check compares the table's pointer with the object's current address.
    JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    EXPECT_EQ(finalized, 1);
    EXPECT_EQ(c_pointer_table_find(&handles[1]), nullptr);
    EXPECT_EQ(c_pointer_table_find(&handles[0]), &a.toObject());
}

// An incremental collection clears a dead object's weak pointer in one slice
// and finalizes the object in a later one; a wrapper asked for in between
// must take the handle over for good.
TEST_F(TypedDataTest, AHandleWhoseObjectIsDyingGoesToItsNewObject) {
    int handle = 0;
    Registered registered(&handle);
    CPointerProxy* dying = nullptr;
    {
        JS::RootedValue first(cx(), c_class_to_jsval(cx(), &handle, nullptr, &wrappedClass));
        // A raw proxy pointer lets the loop below watch the weak pointer without rooting the
        // object. The finalizer frees the proxy, so the loop tests finalized == 0 before it reads
        // through dying.
        dying = get_c_pointer_proxy(&first.toObject());
    }
    finalized = 0;
    bool incremental = JS::IsIncrementalGCEnabled(cx());
    JS_SetGCParameter(cx(), JSGC_INCREMENTAL_GC_ENABLED, 1);
    // Slices small enough to stop between sweeping's steps.
    const js::SliceBudget slice{js::WorkBudget(10)};
    JS::PrepareForFullGC(cx());
    JS::StartIncrementalGC(cx(), JS::GCOptions::Normal, JS::GCReason::API, slice);
    // Unbarriered: a look-up through the table would keep the object alive.
    for (int slices = 0; JS::IsIncrementalGCInProgress(cx()) && finalized == 0 &&
                         dying->jsobj.unbarrieredGet() && slices < 1000000;
         ++slices) {
        JS::PrepareForIncrementalGC(cx());
        JS::IncrementalGCSlice(cx(), JS::GCReason::API, slice);
    }
    // Recorded here but asserted only after the collection is finished and the setting restored,
    // so a failed assertion leaves neither of them behind.
    bool inWindow = JS::IsIncrementalGCInProgress(cx()) && finalized == 0;
    // The old object is dead but its finalizer is still to come. When that runs, in
    // FinishIncrementalGC, it calls c_pointer_table_remove for the old object and must not take
    // out the entry made here.
    JS::RootedValue second(cx(), c_class_to_jsval(cx(), &handle, nullptr, &wrappedClass));
    JS::FinishIncrementalGC(cx(), JS::GCReason::API);
    JS_SetGCParameter(cx(), JSGC_INCREMENTAL_GC_ENABLED, incremental);
    ASSERT_TRUE(inWindow) << "no slice ended between the weak pointer's clearing and the finalizer";
    ASSERT_TRUE(second.isObject());
    // Just the old object was finalized; the new one is held by second.
    EXPECT_EQ(finalized, 1);
    EXPECT_EQ(c_pointer_table_find(&handle), &second.toObject());
    JS::RootedValue third(cx(), c_class_to_jsval(cx(), &handle, nullptr, &wrappedClass));
    EXPECT_EQ(&third.toObject(), &second.toObject()) << "one object per C pointer";
}

}  // namespace
