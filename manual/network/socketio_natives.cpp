// The script `SocketIO` over the engine's Socket.IO client.
#include "network/socketio_natives.h"

#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "base/JsonText.h"

#include "binder/conversions.h"
#include "binder/converters.h"
#include "binder/errors.h"
#include "bridge/proxy_tables.h"
#include "bridge/type_registry.h"
#include "host/scripting_core.h"
#include "network/script_classes.h"

using cocos2d::network::SIOClient;
using cocos2d::network::SocketIO;

// --- the delegate ----------------------------------------------------------------

JSB_SocketIODelegate::JSB_SocketIODelegate() {
    _eventHandlers.emplace("default", nullptr);
    ++s_live;
}

JSB_SocketIODelegate::~JSB_SocketIODelegate() { --s_live; }

void JSB_SocketIODelegate::onConnect(SIOClient* client) { fireEventToScript(client, "connect", ""); }

void JSB_SocketIODelegate::onMessage(SIOClient* client, const std::string& data) {
    fireEventToScript(client, "message", data);
}

void JSB_SocketIODelegate::onClose(SIOClient* client) { fireEventToScript(client, "disconnect", ""); }

void JSB_SocketIODelegate::onError(SIOClient* client, const std::string& data) {
    fireEventToScript(client, "error", data);
}

void JSB_SocketIODelegate::fireEventToScript(SIOClient* client, const std::string& eventName,
                                             const std::string& data) {
    if (!findProxyByNative(client)) return;
    auto found = _eventHandlers.find(eventName);
    if (found == _eventHandlers.end() || !found->second) return;
    // The handler may replace itself with "on" while it runs.
    std::shared_ptr<JSFunctionWrapper> handler = found->second;
    runAsEngineEntry([&](JSContext* cx) {
        JS::RootedValue argument(cx, JS::NullValue());
        if (!data.empty()) argument = std_string_to_jsval(cx, data);
        JS::RootedValue ignored(cx);
        // What it throws is reported as the entry ends.
        handler->invoke(JS::HandleValueArray(argument), &ignored);
    });
}

void JSB_SocketIODelegate::setEventHandler(const std::string& eventName, std::shared_ptr<JSFunctionWrapper> handler) {
    _eventHandlers[eventName] = std::move(handler);
}

void JSB_SocketIODelegate::disarm() {
    // The handlers are holders of their own, disarmed beside this one (and
    // not freed here: the shutdown is walking the holders). The client would
    // outlive the runtime connected, handed by connect to the next runtime
    // with its "connect" long gone: it leaves instead.
    if (_client) _client->disconnect();
}

// --- the script class ------------------------------------------------------------

namespace {

const char kSocketIOSource[] = "..\\manual\\network\\jsb_socketio";

const JSClass kSocketIOClass = {"SocketIO", kBoundClassFlags, &kBoundClassOps};

constexpr jsb::Site kConnect{"js_cocos2dx_SocketIO_connect", "", kSocketIOSource};
constexpr jsb::Site kSocketIOSend{"js_cocos2dx_SocketIO_send", "", kSocketIOSource};
constexpr jsb::Site kEmit{"js_cocos2dx_SocketIO_emit", "", kSocketIOSource};
constexpr jsb::Site kDisconnect{"js_cocos2dx_SocketIO_disconnect", "", kSocketIOSource};
constexpr jsb::Site kOn{"js_cocos2dx_SocketIO_on", "", kSocketIOSource};
constexpr jsb::Site kGetTag{"_js_get_SIOClient_tag", "", kSocketIOSource};
constexpr jsb::Site kSetTag{"_js_set_SIOClient_tag", "", kSocketIOSource};

// Only an object paired as a "SocketIO" client has one: the record's casts
// know no other class (a cc.Node handed in through call() is no client).
SIOClient* thisClient(const JS::CallArgs& args) { return jsb::thisNative<SIOClient>(args); }

bool js_cocos2dx_SocketIO_constructor(JSContext* cx, unsigned, JS::Value*) {
    return jsb::fail(cx, jsb::quiet(), "SocketIO isn't meant to be instantiated, use SocketIO.connect() instead");
}

bool js_cocos2dx_SocketIO_connect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2)
        return jsb::wrongCount(cx, jsb::quiet(), "JSB SocketIO.connect: Wrong number of arguments");
    // The second argument, options, is not read.
    std::string url;
    if (!jsval_to_std_string(cx, args[0], &url)) return jsb::argumentError(cx, kConnect);
    const JSTypeRecord* type = JSTypeRegistry::find(typeid(SIOClient));
    if (!type) return jsb::fail(cx, kConnect, "SocketIO is not registered");

    auto offered = std::make_unique<JSB_SocketIODelegate>();
    JSB_SocketIODelegate* delegate = offered.get();
    // A client that exists keeps its delegate, and this one is freed.
    SIOClient* client = SocketIO::connect(url, std::move(offered));
    if (!client) {
        args.rval().setNull();
        return true;
    }
    if (client->getDelegate() == delegate) delegate->setClient(client);
    if (JSProxyRecord* record = findProxyByNative(client)) {
        args.rval().setObject(*record->obj);
        return true;
    }
    JS::RootedObject proto(cx, type->prototype);
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, &kSocketIOClass, proto));
    if (!obj) return false;
    newProxy(client, obj, type);
    args.rval().setObject(*obj);
    return true;
}

bool js_cocos2dx_SocketIO_close(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), "JSB SocketIO.close: Wrong number of arguments");
    args.rval().setUndefined();
    return true;
}

// A client method of `count` arguments, the first `texts` of them read as
// strings (in order, until one fails); `act` does the rest, its result
// undefined unless it sets one (an `act` that returns a bool fails the call
// with false). The wrong count's message is the method's own.
template <unsigned count, std::size_t texts, class Act>
bool clientMethod(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site, const char* countMessage,
                  Act act) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = thisClient(args);
    if (!client) return jsb::invalidNative(cx, site);
    if (argc != count) return jsb::wrongCount(cx, jsb::quiet(), countMessage);
    std::array<std::string, texts> text;
    for (std::size_t i = 0; i < texts; ++i)
        if (!jsval_to_std_string(cx, args[i], &text[i])) return jsb::argumentError(cx, site);
    args.rval().setUndefined();
    if constexpr (std::is_same_v<decltype(act(args, client, text)), bool>) {
        return act(args, client, text);
    } else {
        act(args, client, text);
        return true;
    }
}

bool js_cocos2dx_SocketIO_send(JSContext* cx, unsigned argc, JS::Value* vp) {
    return clientMethod<1, 1>(cx, argc, vp, kSocketIOSend, "Wrong number of arguments",
                              [](auto&, SIOClient* client, const auto& text) { client->send(text[0]); });
}

// An object payload does not convert: scripts pass text. Text nested deeper
// than outside JSON may be is refused as such a payload is.
bool js_cocos2dx_SocketIO_emit(JSContext* cx, unsigned argc, JS::Value* vp) {
    return clientMethod<2, 2>(cx, argc, vp, kEmit, "JSB SocketIO.emit: Wrong number of arguments",
                              [cx](auto&, SIOClient* client, const auto& text) {
                                  if (!cocos2d::jsonNestingWithin(text[1])) return jsb::argumentError(cx, kEmit);
                                  client->emit(text[0], text[1]);
                                  return true;
                              });
}

bool js_cocos2dx_SocketIO_disconnect(JSContext* cx, unsigned argc, JS::Value* vp) {
    return clientMethod<0, 0>(cx, argc, vp, kDisconnect, "JSB SocketIO.disconnect: Wrong number of arguments",
                              [](auto&, SIOClient* client, const auto&) { client->disconnect(); });
}

bool js_cocos2dx_SocketIO_on(JSContext* cx, unsigned argc, JS::Value* vp) {
    return clientMethod<2, 1>(cx, argc, vp, kOn, "JSB SocketIO.on: Wrong number of arguments",
                              [cx](JS::CallArgs& args, SIOClient* client, const auto& text) {
                                  JS::RootedObject self(cx, &args.thisv().toObject());
                                  // Only clients made by connect have this delegate; any other
                                  // has no script handlers to keep.
                                  if (auto* delegate = dynamic_cast<JSB_SocketIODelegate*>(client->getDelegate()))
                                      delegate->setEventHandler(
                                          text[0], std::make_shared<JSFunctionWrapper>(cx, self, args[1]));
                                  args.rval().setObject(*self);
                              });
}

bool _js_get_SIOClient_tag(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = thisClient(args);
    if (!client) return jsb::invalidNative(cx, kGetTag);
    JS::RootedValue tag(cx, std_string_to_jsval(cx, client->getTag()));
    if (tag.isNull() && JS_IsExceptionPending(cx)) return false;
    args.rval().set(tag);
    return true;
}

bool _js_set_SIOClient_tag(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = thisClient(args);
    if (!client) return jsb::invalidNative(cx, kSetTag);
    std::string tag;
    // What does not convert (null, undefined, an object) sets the empty tag.
    if (!jsval_to_std_string(cx, args.get(0), &tag)) {
        if (JS_IsExceptionPending(cx)) return false;
        tag.clear();
    }
    client->setTag(tag);
    args.rval().setUndefined();
    return true;
}

using network_classes::kMemberAttrs;

const JSPropertySpec kSocketIOProperties[] = {
    JS_PSGS("tag", _js_get_SIOClient_tag, _js_set_SIOClient_tag, kMemberAttrs),
    JS_PS_END,
};

const JSFunctionSpec kSocketIOMethods[] = {
    JS_FN("send", js_cocos2dx_SocketIO_send, 1, kMemberAttrs),
    JS_FN("emit", js_cocos2dx_SocketIO_emit, 2, kMemberAttrs),
    JS_FN("disconnect", js_cocos2dx_SocketIO_disconnect, 0, kMemberAttrs),
    JS_FN("on", js_cocos2dx_SocketIO_on, 2, kMemberAttrs),
    JS_FS_END,
};

const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("connect", js_cocos2dx_SocketIO_connect, 1, kMemberAttrs),
    JS_FN("close", js_cocos2dx_SocketIO_close, 0, kMemberAttrs),
    JS_FS_END,
};

}  // namespace

void js_cocos2dx_SocketIO_register(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, network_classes::initClass(cx, global,
                                                          {.jsClass = &kSocketIOClass,
                                                           .constructor = js_cocos2dx_SocketIO_constructor,
                                                           .methods = kSocketIOMethods,
                                                           .statics = kStaticFunctions,
                                                           .properties = kSocketIOProperties}));
    // Kept for connect; the clients are this class and no other.
    if (proto) registerTypeRecord<SIOClient>(&kSocketIOClass, proto, nullptr);
}
