// The script `WebSocket` over the engine's WebSocket connection.
#include "network/websocket_natives.h"

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/SharedArrayBuffer.h>
#include <js/experimental/TypedData.h>

#include <cstring>
#include <string>
#include <vector>

#include "binder/conversions.h"
#include "binder/converters.h"
#include "binder/errors.h"
#include "binder/typed_arrays.h"
#include "bridge/function_wrapper.h"
#include "bridge/proxy_tables.h"
#include "bridge/type_registry.h"
#include "cocos2d/cocos2d_specifics.h"
#include "host/scripting_core.h"
#include "network/script_classes.h"

using cocos2d::network::WebSocket;

namespace {

const char kWebSocketSource[] = "..\\manual\\network\\jsb_websocket";

// Calls `method` of the script object paired with `ws`, if it still has one,
// with a new event object {type} that `fill` may add to; one engine entry
// (what the script throws is reported, promise jobs run on the way out).
template <class Fill>
void notifyScript(WebSocket* ws, const char* type, const char* method, Fill&& fill) {
    if (!findProxyByNative(ws)) return;
    runAsEngineEntry([&](JSContext* cx) {
        JSProxyRecord* record = findProxyByNative(ws);
        if (!record) return;
        JS::RootedValue owner(cx, JS::ObjectValue(*record->obj));
        JS::RootedObject event(cx, JS_NewPlainObject(cx));
        if (!event) return;
        JS::RootedString typeName(cx, JS_NewStringCopyZ(cx, type));
        if (!typeName || !JS_DefineProperty(cx, event, "type", typeName, JSPROP_ENUMERATE)) return;
        if (!fill(cx, event)) return;
        JS::RootedValue argument(cx, JS::ObjectValue(*event));
        ScriptingCore::getInstance()->callFunctionOnOwner(owner, method, JS::HandleValueArray(argument));
    });
}

void notifyScript(WebSocket* ws, const char* type, const char* method) {
    notifyScript(ws, type, method, [](JSContext*, JS::HandleObject) { return true; });
}

}  // namespace

// --- the delegate ----------------------------------------------------------------

JSB_WebSocketDelegate::JSB_WebSocketDelegate() : _connection(std::make_unique<WebSocket>()) { ++s_live; }

JSB_WebSocketDelegate::~JSB_WebSocketDelegate() {
    // Closes the connection, if it is still open, and detaches it from this
    // delegate.
    _connection.reset();
    --s_live;
}

void JSB_WebSocketDelegate::onOpen(WebSocket* ws) { notifyScript(ws, "open", "onopen"); }

void JSB_WebSocketDelegate::onMessage(WebSocket* ws, const WebSocket::Data& data) {
    notifyScript(ws, "message", "onmessage", [&](JSContext* cx, JS::HandleObject event) {
        JS::RootedValue value(cx);
        if (data.isBinary) {
            JSObject* buffer = JS::NewArrayBuffer(cx, data.len);
            if (buffer) {
                JS::AutoCheckCannotGC nogc;
                bool shared = false;
                uint8_t* bytes = JS::GetArrayBufferData(buffer, &shared, nogc);
                if (data.len) std::memcpy(bytes, data.bytes, data.len);
                value.setObject(*buffer);
            } else {
                JS_ClearPendingException(cx);
                value.setNull();
            }
        } else {
            // Text up to its first NUL; null when it is not UTF-8.
            value = c_string_to_jsval(cx, data.bytes);
        }
        return JS_DefineProperty(cx, event, "data", value, JSPROP_ENUMERATE);
    });
}

void JSB_WebSocketDelegate::onError(WebSocket* ws, const WebSocket::ErrorCode&) {
    notifyScript(ws, "error", "onerror");
}

void JSB_WebSocketDelegate::onClose(WebSocket* ws) {
    notifyScript(ws, "close", "onclose");
    if (JSProxyRecord* record = findProxyByNative(ws)) removeProxy(record);
    // The engine is done with the connection and with this delegate: nothing
    // is called after onClose, and the service thread holds neither.
    delete this;
}

void JSB_WebSocketDelegate::disarm() {
    // The runtime is going: the connection closes without a word to scripts.
    delete this;
}

// --- the script class ------------------------------------------------------------

namespace {

const JSClass kWebSocketClass = {"WebSocket", kBoundClassFlags, &kBoundClassOps};

// How `this` finds its connection: only an object paired as this class has
// one (any other paired object, a cc.Node handed in through call(), is no
// WebSocket). The class stays out of the type registry: no engine object is
// ever handed to scripts as one.
const JSTypeRecord* webSocketType() {
    static const std::unique_ptr<JSTypeRecord> record = network_classes::unlistedType<WebSocket>(&kWebSocketClass);
    return record.get();
}

constexpr jsb::Site kConstructor{"js_cocos2dx_extension_WebSocket_constructor", "", kWebSocketSource};
constexpr jsb::Site kWebSocketSend{"js_cocos2dx_extension_WebSocket_send", "", kWebSocketSource};
constexpr jsb::Site kClose{"js_cocos2dx_extension_WebSocket_close", "", kWebSocketSource};
constexpr jsb::Site kWebSocketReadyState{"js_cocos2dx_extension_WebSocket_get_readyState", "", kWebSocketSource};

constexpr unsigned kConstantAttrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;

// The protocol list of the constructor's second argument: a string is a list
// of one, an array a list of its elements (each a string or a number), any
// other object an error, anything else no list at all (an empty one).
bool readProtocols(JSContext* cx, JS::HandleValue given, std::vector<std::string>* protocols) {
    if (given.isString()) {
        std::string one;
        if (!jsval_to_std_string(cx, given, &one)) return jsb::argumentError(cx, kConstructor);
        protocols->push_back(std::move(one));
        return true;
    }
    if (!given.isObject()) return true;
    JS::RootedObject list(cx, &given.toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, list, &isArray)) return false;
    if (!isArray) return jsb::fail(cx, kConstructor, "Object must be an array");
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, list, &length)) return false;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        std::string name;
        if (!JS_GetElement(cx, list, i, &element) || !jsval_to_std_string(cx, element, &name))
            return jsb::argumentError(cx, kConstructor);
        protocols->push_back(std::move(name));
    }
    return true;
}

bool js_cocos2dx_extension_WebSocket_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) return jsb::wrongCount(cx, jsb::quiet(), argc, {1, 2});
    std::string url;
    if (!jsval_to_std_string(cx, args[0], &url)) return jsb::argumentError(cx, kConstructor);
    std::vector<std::string> protocols;
    if (argc == 2 && !readProtocols(cx, args[1], &protocols)) return false;

    JS::RootedObject obj(cx, network_classes::newInstance(cx, args, &kWebSocketClass));
    if (!obj) return false;
    JS::RootedString noProtocol(cx, JS_GetEmptyString(cx));
    if (!JS_DefineProperty(cx, obj, "URL", args[0], kConstantAttrs) ||
        !JS_DefineProperty(cx, obj, "protocol", noProtocol, kConstantAttrs))
        return false;

    auto* delegate = new JSB_WebSocketDelegate();
    WebSocket* connection = delegate->connection();
    connection->init(*delegate, url, argc == 2 ? &protocols : nullptr);
    newProxy(connection, obj, webSocketType());
    args.rval().setObject(*obj);
    return true;
}

// A native of the connection behind `this`; without one, the failure of
// `Site`. `Use` does the rest.
template <const jsb::Site& Site, bool (*Use)(JSContext* cx, const JS::CallArgs& args, WebSocket* connection)>
bool connectionNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    WebSocket* connection = jsb::thisNative<WebSocket>(args);
    if (!connection) return jsb::invalidNative(cx, Site);
    return Use(cx, args, connection);
}

// What send cannot send: raised, and the call fails.
bool unsupportedData(JSContext* cx) { return jsb::fail(cx, jsb::quiet(), "data type to be sent is unsupported."); }

bool sendData(JSContext* cx, const JS::CallArgs& args, WebSocket* connection) {
    if (args.length() != 1) return jsb::wrongCount(cx, jsb::quiet(), args.length(), {1});
    JS::HandleValue data = args[0];
    if (data.isString()) {
        std::string text;
        if (!jsval_to_std_string(cx, data, &text)) return unsupportedData(cx);
        connection->send(text);
    } else if (data.isObject()) {
        JSObject* obj = &data.toObject();
        const bool buffer = JS::IsArrayBufferObject(obj);
        // Shared memory may change under the service thread's feet.
        if (!buffer && (!JS_IsArrayBufferViewObject(obj) || JS::IsArrayBufferViewShared(obj))) return unsupportedData(cx);
        std::size_t length = 0;
        void* bytes = nullptr;
        if (!(buffer ? JSB_get_arraybuffer_dataptr : JSB_get_arraybufferview_dataptr)(cx, data, &length, &bytes))
            return false;
        if (!bytes || length == 0) return unsupportedData(cx);
        // Copied before anything else can run.
        connection->send(static_cast<const unsigned char*>(bytes), length);
    } else {
        return unsupportedData(cx);
    }
    args.rval().setUndefined();
    return true;
}

bool closeConnection(JSContext* cx, const JS::CallArgs& args, WebSocket* connection) {
    if (args.length() != 0) return jsb::wrongCount(cx, jsb::quiet(), args.length(), {0});
    connection->close();
    args.rval().setUndefined();
    return true;
}

bool getReadyState(JSContext*, const JS::CallArgs& args, WebSocket* connection) {
    args.rval().setInt32(static_cast<int32_t>(connection->getReadyState()));
    return true;
}

constexpr JSNative js_cocos2dx_extension_WebSocket_send = connectionNative<kWebSocketSend, sendData>;
constexpr JSNative js_cocos2dx_extension_WebSocket_close = connectionNative<kClose, closeConnection>;
constexpr JSNative js_cocos2dx_extension_WebSocket_get_readyState =
    connectionNative<kWebSocketReadyState, getReadyState>;

using network_classes::kMemberAttrs;

const JSPropertySpec kWebSocketProperties[] = {
    JS_PSG("readyState", js_cocos2dx_extension_WebSocket_get_readyState, kMemberAttrs),
    JS_PS_END,
};

const JSFunctionSpec kWebSocketMethods[] = {
    JS_FN("send", js_cocos2dx_extension_WebSocket_send, 1, kMemberAttrs),
    JS_FN("close", js_cocos2dx_extension_WebSocket_close, 0, kMemberAttrs),
    JS_FS_END,
};

}  // namespace

void js_cocos2dx_extension_WebSocket_register(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, network_classes::initClass(cx, global,
                                                          {.jsClass = &kWebSocketClass,
                                                           .constructor = js_cocos2dx_extension_WebSocket_constructor,
                                                           .methods = kWebSocketMethods,
                                                           .statics = nullptr,
                                                           .properties = kWebSocketProperties}));
    if (!proto) return;
    JS::RootedValue constructor(cx, evaluateScriptSnippet(cx, global, "(function () { return WebSocket; })()"));
    if (!constructor.isObject()) return;
    JS::RootedObject constructorObj(cx, &constructor.toObject());
    static constexpr struct {
        const char* name;
        int32_t value;
    } kStates[] = {{"CONNECTING", 0}, {"OPEN", 1}, {"CLOSING", 2}, {"CLOSED", 3}};
    for (const auto& state : kStates)
        if (!JS_DefineProperty(cx, constructorObj, state.name, state.value, kConstantAttrs)) reportPendingException(cx);
}
