#include "cocos2d/component_natives.h"

#include <js/Conversions.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "host/scripting_core.h"
#include "bridge/proxy_tables.h"
#include "host/script_context.h"
#include "host/script_holder.h"
#include "bridge/type_registry.h"

namespace cocos2d {

// The script object, rooted while the runtime that made it lives.
class ComponentJS::ScriptObject : public ScriptHolder {
public:
    ScriptObject(JSContext* cx, JSObject* obj) { _obj.emplace(cx, obj); }
    ~ScriptObject() override { disarm(); }
    JSObject* get() const { return _obj ? _obj->get() : nullptr; }

private:
    void disarm() override { _obj.reset(); }
    std::optional<JS::PersistentRootedObject> _obj;
};

ComponentJS* ComponentJS::create(const std::string& scriptFileName) {
    auto* component = new (std::nothrow) ComponentJS(scriptFileName);
    if (component) component->autorelease();
    return component;
}

ComponentJS::ComponentJS(const std::string& scriptFileName) : _scriptFileName(scriptFileName) { load(); }

ComponentJS::~ComponentJS() = default;

namespace {

// The files being run to make components, innermost last.
std::vector<std::string> filesLoading;

} // namespace

void ComponentJS::load() {
    JSContext* cx = jsb::hostContext();
    if (!cx) return;  // no runtime: nothing can run the file
    // A file that makes a component of itself as it runs would run again
    // inside itself, without end.
    if (std::find(filesLoading.begin(), filesLoading.end(), _scriptFileName) != filesLoading.end()) {
        log("ComponentJS: %s makes a component of itself as it runs, so that one does nothing",
            _scriptFileName.c_str());
        return;
    }
    filesLoading.push_back(_scriptFileName);
    struct Done {
        ~Done() { filesLoading.pop_back(); }
    } done;
    ScriptingCore* host = ScriptingCore::getInstance();
    JSAutoRealm realm(cx, host->mainGlobal());
    JS::RootedValue completion(cx);
    // What a file that ran threw is reported by the loader.
    if (!host->requireScriptFile(_scriptFileName.c_str(), &completion)) {
        log("ComponentJS: %s did not run, so the component does nothing", _scriptFileName.c_str());
        return;
    }
    if (!completion.isObject()) {
        log("ComponentJS: %s ends with no class, so the component does nothing", _scriptFileName.c_str());
        return;
    }
    const JSTypeRecord* type = JSTypeRegistry::find(typeid(ComponentJS));
    if (!type) {
        log("ComponentJS: cc.ComponentJS is not registered, so %s does nothing", _scriptFileName.c_str());
        return;
    }
    // An object of the class object's own JS class (a function's) cannot be
    // made: the script object is a plain one on the class's prototype.
    JS::RootedObject cls(cx, &completion.toObject());
    JS::RootedValue prototype(cx);
    if (!JS_GetProperty(cx, cls, "prototype", &prototype)) {
        reportPendingException(cx);
        return;
    }
    JS::RootedObject proto(cx, prototype.isObject() ? &prototype.toObject() : nullptr);
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, nullptr, proto));
    if (!obj) {
        reportPendingException(cx);
        return;
    }
    _scriptObject = std::make_unique<ScriptObject>(cx, obj);
    // The script object is the component's JS object from now on.
    removeScriptObjectOfNative(cx, this);
    newProxy(this, obj, type);
}

JSObject* ComponentJS::getScriptObject() const { return _scriptObject ? _scriptObject->get() : nullptr; }

void ComponentJS::callScript(const char* name, const JS::Value& argument) {
    JSObject* obj = getScriptObject();
    if (!obj) return;
    ScriptingCore* host = ScriptingCore::getInstance();
    AutoEngineEntry entry(host);
    JSContext* cx = host->mainContext();
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    JS::RootedValue arg(cx, argument);
    host->callFunctionOnOwner(owner, name, 1, arg.address());
}

void ComponentJS::update(float delta) {
    callScript("update", JS::NumberValue(JS::CanonicalizeNaN(static_cast<double>(delta))));
}

void ComponentJS::onEnter() { callScript("onEnter", JS::Int32Value(1)); }

void ComponentJS::onExit() { callScript("onExit", JS::Int32Value(1)); }

} // namespace cocos2d
