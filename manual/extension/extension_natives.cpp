#include "extension_natives.h"

#include "base/CCDictionary.h"
#include "base/KeepAlive.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/hand_rows.h"
#include "bridge/object_bridge.h"
#include "cocos2d.h"
#include "cocos2d/cocos2d_specifics.h"
#include "cocos2d/node_natives.h"
#include "extension/control_targets.h"
#include "extension/remote_image.h"
#include "host/scripting_core.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char kDataSourceKey[] = "TableViewDataSource";
const char kDelegateKey[] = "TableViewDelegate";

template <class T>
T* thisOrFail(JSContext* cx, const JS::CallArgs& args, const char* native, jsb::Where at = jsb::Where::current()) {
    T* self = computedThisNative<T>(cx, args);
    if (!self) (void)jsb::invalidNative(cx, extensionSite(native), at);  // the caller returns false
    return self;
}

// The JS object the engine object `native` is paired with, or null.
JSObject* objectOf(void* native) {
    JSProxyRecord* record = native ? findProxyByNative(native) : nullptr;
    return record ? record->obj.get() : nullptr;
}

// An adapter's call into scripts: keeps the adapter alive (the script may
// replace it) and enters the main global's realm, reporting what the script
// threw on the way out.
struct AdapterEntry {
    AdapterEntry(Ref* adapter) : keep(adapter), entry(ScriptingCore::getInstance()) {}
    JSContext* cx() const { return ScriptingCore::getInstance()->mainContext(); }
    KeepAlive<Ref> keep;
    AutoEngineEntry entry;
};

// Whether the host can call scripts now.
bool scriptsRunning() { return ScriptingCore::getInstance()->hasRuntime(); }

// Calls `method` of `owner` where it has one; the result is dropped.
void callOwner(JSContext* cx, JSObject* owner, const char* method, const JS::HandleValueArray& args) {
    JS::RootedValue ownerValue(cx, JS::ObjectValue(*owner));
    ScriptingCore::getInstance()->callFunctionOnOwner(ownerValue, method, args);
}

// Calls `method` of an adapter's script object with the JS objects of
// `natives`; nothing while no scripts run, without a script object, or when
// one of the natives has no JS object.
template <class... Native>
void callDelegate(Ref* adapter, const ScriptDelegateObject& delegate, const char* method, Native*... natives) {
    if (!scriptsRunning() || !delegate.get() || (!objectOf(natives) || ...)) return;
    AdapterEntry entry(adapter);
    JSContext* cx = entry.cx();
    JS::RootedObject owner(cx, delegate.get());
    JS::RootedValueArray<sizeof...(Native)> args(cx);
    std::size_t i = 0;
    (args[i++].setObject(*objectOf(natives)), ...);
    callOwner(cx, owner, method, args);
}

// The table view's dictionary of adapters: its user object, made (and set)
// when it has none or another kind of user object.
__Dictionary* adaptersOf(TableView* table) {
    if (auto* dictionary = dynamic_cast<__Dictionary*>(table->getUserObject())) return dictionary;
    __Dictionary* dictionary = __Dictionary::create();
    table->setUserObject(dictionary);
    return dictionary;
}

}  // namespace

// --- the script object of an adapter -------------------------------------------------

void ScriptDelegateObject::set(JSContext* cx, JS::HandleObject object) {
    reset();
    JSProxyRecord* record = findProxyByJSObject(object);
    // A strong primary pairing keeps the object alive and finds it again;
    // anything else is rooted.
    if (record && record->native && !record->isWeak() && !record->isSecondary()) {
        _pairedNative = record->native;
        _pairing = pairingSerial(record);
    } else {
        _root.emplace(cx, object);
    }
}

JSObject* ScriptDelegateObject::get() const {
    if (_root) return _root->get();
    JSProxyRecord* record = _pairedNative ? findProxyByNative(_pairedNative) : nullptr;
    return record && pairingHasSerial(record, _pairing) ? record->obj.get() : nullptr;
}

void ScriptDelegateObject::reset() {
    _root.reset();
    _pairedNative = nullptr;
    _pairing = 0;
}

// --- the scroll and table views' delegates ---------------------------------------------------

template <class Interface>
void ScrollAdapter<Interface>::scrollViewDidScroll(ScrollView* view) {
    callDelegate(this, this->_delegate, "scrollViewDidScroll", view);
}

template <class Interface>
void ScrollAdapter<Interface>::scrollViewDidZoom(ScrollView* view) {
    callDelegate(this, this->_delegate, "scrollViewDidZoom", view);
}

template class ScrollAdapter<ScrollViewDelegate>;
template class ScrollAdapter<TableViewDelegate>;

void JSB_TableViewDelegate::tableCellTouched(TableView* table, TableViewCell* cell) {
    callDelegate(this, _delegate, "tableCellTouched", table, cell);
}

void JSB_TableViewDelegate::tableCellHighlight(TableView* table, TableViewCell* cell) {
    callDelegate(this, _delegate, "tableCellHighlight", table, cell);
}

void JSB_TableViewDelegate::tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    callDelegate(this, _delegate, "tableCellUnhighlight", table, cell);
}

void JSB_TableViewDelegate::tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    callDelegate(this, _delegate, "tableCellWillRecycle", table, cell);
}

// --- the table view's data source -----------------------------------------------------------

bool JSB_TableViewDataSource::callJSDataSource(JSContext* cx, TableView* table, ssize_t idx, const char* method,
                                               JS::MutableHandleValue result) {
    JSObject* tableObject = objectOf(table);
    if (!tableObject || !_delegate.get()) return false;
    JS::RootedObject source(cx, _delegate.get());
    bool has = false;
    JS::RootedValue function(cx);
    if (!JS_HasProperty(cx, source, method, &has) || !has || !JS_GetProperty(cx, source, method, &function) ||
        function.isUndefined())
        return false;
    JS::RootedValueArray<2> args(cx);
    args[0].setObject(*tableObject);
    args[1].set(ssize_to_jsval(cx, idx));
    const bool called =
        JS_CallFunctionName(cx, source, method, JS::HandleValueArray::subarray(args, 0, idx < 0 ? 1 : 2), result);
    return called || idx < 0;
}

ssize_t JSB_TableViewDataSource::numberOfCellsInTableView(TableView* table) {
    if (!scriptsRunning()) return 0;
    AdapterEntry entry(this);
    JSContext* cx = entry.cx();
    JS::RootedValue result(cx);
    if (!callJSDataSource(cx, table, -1, "numberOfCellsInTableView", &result)) return 0;
    // What the method threw is no count.
    if (JS_IsExceptionPending(cx)) return 0;
    ssize_t count = 0;
    return jsval_to_ssize(cx, result, &count) ? count : 0;
}

Size JSB_TableViewDataSource::tableCellSizeForIndex(TableView* table, ssize_t idx) {
    if (!scriptsRunning()) return Size::ZERO;
    AdapterEntry entry(this);
    JSContext* cx = entry.cx();
    JS::RootedValue result(cx);
    bool called = callJSDataSource(cx, table, idx, "tableCellSizeForIndex", &result);
    if (!called) {
        // What it threw is reported before the other method runs.
        reportPendingException(cx);
        called = callJSDataSource(cx, table, -1, "cellSizeForTable", &result);
    }
    if (!called || JS_IsExceptionPending(cx)) return Size::ZERO;
    Size size;
    return jsval_to_Size(cx, result, &size) ? size : Size::ZERO;
}

TableViewCell* JSB_TableViewDataSource::tableCellAtIndex(TableView* table, ssize_t idx) {
    if (!scriptsRunning()) return nullptr;
    AdapterEntry entry(this);
    JSContext* cx = entry.cx();
    JS::RootedValue result(cx);
    if (!callJSDataSource(cx, table, idx, "tableCellAtIndex", &result)) return nullptr;
    // Only a script object paired with an engine cell is one.
    TableViewCell* cell = result.isObject() ? jsb::pairedNative<TableViewCell>(&result.toObject()) : nullptr;
    if (!cell) (void)jsb::invalidNative(cx, extensionSite("JSB_TableViewDataSource::tableCellAtIndex"));
    return cell;
}

// --- the natives ------------------------------------------------------------------------------

namespace {

// `this` as a T and its one argument, an object; null after a failure, which
// it raises (the count's message with the counts where `countsSaid`).
template <class T>
T* thisAndObject(JSContext* cx, const JS::CallArgs& args, const char* native, bool countsSaid,
                 JS::MutableHandleObject object) {
    T* self = thisOrFail<T>(cx, args, native);
    if (!self) return nullptr;
    if (args.length() != 1) {
        (void)(countsSaid ? jsb::wrongCount(cx, jsb::quiet(), args.length(), {1}) : jsb::wrongCount(cx, jsb::quiet()));
        return nullptr;
    }
    if (!args[0].isObject()) {
        (void)jsb::argumentError(cx, extensionSite(native));
        return nullptr;
    }
    object.set(&args[0].toObject());
    return self;
}

bool js_cocos2dx_CCScrollView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject object(cx);
    ScrollView* view = thisAndObject<ScrollView>(cx, args, "js_cocos2dx_CCScrollView_setDelegate", true, &object);
    if (!view) return false;
    auto* delegate = new JSB_ScrollViewDelegate();
    delegate->setJSDelegate(cx, object);
    // The user object owns it; the one it replaces clears the view's pointer
    // as it goes.
    view->setUserObject(delegate);
    view->setDelegate(delegate);
    delegate->release();
    args.rval().setUndefined();
    return true;
}

// Sets a table view's delegate or data source: an adapter of `Adapter` kept
// in the table's dictionary under `key`.
template <class Adapter, const char* key>
bool setTableAdapter(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, bool countsSaid) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject object(cx);
    TableView* table = thisAndObject<TableView>(cx, args, native, countsSaid, &object);
    if (!table) return false;
    auto* adapter = new Adapter();
    adapter->setJSDelegate(cx, object);
    // Replacing the earlier adapter makes the table forget it.
    adaptersOf(table)->setObject(adapter, key);
    if constexpr (std::is_same_v<Adapter, JSB_TableViewDataSource>)
        table->setDataSource(adapter);
    else
        table->setDelegate(adapter);
    adapter->release();
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_CCTableView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setTableAdapter<JSB_TableViewDelegate, kDelegateKey>(cx, argc, vp, "js_cocos2dx_CCTableView_setDelegate",
                                                                true);
}

bool js_cocos2dx_CCTableView_setDataSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setTableAdapter<JSB_TableViewDataSource, kDataSourceKey>(cx, argc, vp,
                                                                    "js_cocos2dx_CCTableView_setDataSource", false);
}

// What create and _init share once the table has its data source: reads the
// size and container, then initialises and loads the table, whose
// dictionary then owns the data source. False, with the failure raised,
// when an argument does not fit.
bool initTable(JSContext* cx, const JS::CallArgs& args, TableView* table, JSB_TableViewDataSource* source,
               const char* native) {
    Size size;
    const bool sizeRead = jsval_to_Size(cx, args[1], &size);
    if (JS_IsExceptionPending(cx)) return false;
    Node* container = nullptr;
    if (args.length() == 3) {
        container = args[2].isObject() ? jsb::pairedNative<Node>(&args[2].toObject()) : nullptr;
        if (!container) return jsb::invalidNative(cx, extensionSite(native));
    }
    if (!sizeRead) return jsb::argumentError(cx, extensionSite(native));
    KeepAlive keep(table);
    // The dictionary owns the data source before the first questions: a
    // script answering them may set another one.
    __Dictionary* dictionary = __Dictionary::create();
    dictionary->setObject(source, kDataSourceKey);
    table->setUserObject(dictionary);
    table->initWithViewSize(size, container);
    table->reloadData();
    return true;
}

bool js_cocos2dx_CCTableView_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* native = "js_cocos2dx_CCTableView_create";
    if (argc != 2 && argc != 3) return jsb::wrongCount(cx, jsb::quiet());
    if (!args[0].isObject()) return jsb::argumentError(cx, extensionSite(native));
    JS::RootedObject object(cx, &args[0].toObject());
    auto* source = new JSB_TableViewDataSource();
    source->setJSDelegate(cx, object);
    auto* table = new TableView();
    table->autorelease();
    table->setDataSource(source);
    // Its JS object first: the data source's methods get it as their table.
    JS::RootedValue tableValue(cx, native_to_jsval(cx, table));
    const bool ok = initTable(cx, args, table, source, native);
    // The table's dictionary holds the data source once it is set up; a
    // failed call lets it go, and the table forgets it.
    source->release();
    if (!ok) return false;
    args.rval().set(tableValue);
    return true;
}

bool js_cocos2dx_CCTableView_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* native = "js_cocos2dx_CCTableView_init";
    TableView* table = thisOrFail<TableView>(cx, args, native);
    if (!table) return false;
    if (argc != 2 && argc != 3) return jsb::wrongCount(cx, jsb::quiet());
    if (!args[0].isObject()) return jsb::argumentError(cx, extensionSite(native));
    JS::RootedObject object(cx, &args[0].toObject());
    KeepAlive keep(table);
    auto* source = new JSB_TableViewDataSource();
    source->setJSDelegate(cx, object);
    table->setDataSource(source);
    const bool ok = initTable(cx, args, table, source, native);
    source->release();
    if (!ok) return false;
    args.rval().setUndefined();
    return true;
}

// --- registration ------------------------------------------------------------------------------

constexpr JSFunctionSpec kRetainRelease[] = {
    JS_FN("retain", js_cocos2dx_retain, 0, 0),
    JS_FN("release", js_cocos2dx_release, 0, 0),
    JS_FS_END};
constexpr JSFunctionSpec kScrollViewFunctions[] = {
    JS_FN("setDelegate", js_cocos2dx_CCScrollView_setDelegate, 1, 0),
    JS_FS_END};
constexpr JSFunctionSpec kTableViewFunctions[] = {
    JS_FN("setDelegate", js_cocos2dx_CCTableView_setDelegate, 1, 0),
    JS_FN("setDataSource", js_cocos2dx_CCTableView_setDataSource, 1, 0),
    JS_FN("_init", js_cocos2dx_CCTableView_init, 1, 0),
    JS_FS_END};
constexpr StaticRow kTableViewStatics[] = {
    {"TableView", JS_FN("create", js_cocos2dx_CCTableView_create, 3, 0)},
    {nullptr, JS_FS_END}};
constexpr JSFunctionSpec kRemoteImageFunctions[] = {
    JS_FN("loadRemoteImg", js_load_remote_image, 2, 0),
    JS_FS_END};

// The module's hand-written rows, in the order they are defined.
const jsb::HandRows kExtensionRows[] = {
    jsb::onPrototype(typeid(AssetsManagerEx), kRetainRelease),
    jsb::onPrototype(typeid(Manifest), kRetainRelease),
    jsb::onPrototype(typeid(ScrollView), kScrollViewFunctions),
    jsb::onPrototype(typeid(TableView), kTableViewFunctions),
    jsb::onPrototype(typeid(Control), kControlTargetFunctions),
    jsb::onConstructors(kTableViewStatics),
    jsb::onObject("jsb", kRemoteImageFunctions, jsb::kStaticAttrs),
};

}  // namespace

void js_cocos2dx_extension_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    jsb::defineHandRows(cx, global, kExtensionRows);
}
