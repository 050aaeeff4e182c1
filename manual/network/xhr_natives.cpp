// XMLHttpRequest over the engine's HTTP client.
#include "network/xhr_natives.h"

#include <curl/curl.h>
#include <js/ArrayBuffer.h>
#include <js/experimental/TypedData.h>
#include <js/JSON.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "2d/Director.h"
#include "base/Console.h"
#include "base/KeepAlive.h"
#include "base/Scheduler.h"
#include "binder/conversions.h"
#include "binder/converters.h"
#include "binder/errors.h"
#include "binder/typed_arrays.h"
#include "bridge/function_wrapper.h"
#include "bridge/proxy_tables.h"
#include "bridge/type_registry.h"
#include "cocos2d/node_natives.h"
#include "host/scripting_core.h"
#include "network/HttpClient.h"
#include "network/HttpResponse.h"
#include "network/script_classes.h"

using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;

namespace {

// The host of `url` as libcurl parses it: what open logs of a URL, whose
// user, path and query may carry secrets. Empty when it does not parse.
std::string hostOf(const std::string& url) {
    std::string host;
    // libcurl's URL handle can fail to allocate; the log line then reads "(no host)", as it does
    // for a URL that does not parse.
    CURLU* parsed = curl_url();
    if (!parsed) return host;
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        // curl_url_get hands over its own allocation, so the text is copied into `host` before it
        // is freed here. If either call fails, `part` holds nothing to free.
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    return host;
}

// An HTTP token (the characters a header name may hold), not empty.
bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // strchr also matches the terminator of its search string, so a NUL byte passes this test.
        // The next line is what refuses it.
        if (!alnum && !std::strchr("!#$%&'*+-.^_`|~", c)) return false;
        if (c == 0) return false;
    }
    return true;
}

// Changes only the 26 ASCII capitals, whatever the locale, and leaves UTF-8 bytes alone.
// parseHeaderLine stores names through it and getResponseHeader looks them up through it, so
// "Content-Type" and "content-type" meet at one key; both sides must keep using it.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Header bytes as a JS string: UTF-8, or Latin-1 where they are not UTF-8
// (what servers send in a header is not always UTF-8). Null only when no
// string can be made at all.
JSString* headerText(JSContext* cx, const std::string& text) {
    JS::Value utf8 = std_string_to_jsval(cx, text);
    if (utf8.isString()) return utf8.toString();
    // Each byte becomes one character of the same value, so the byte 0xE9 reads as U+00E9 and no
    // header text is lost.
    return JS_NewStringCopyN(cx, text.data(), text.size());
}

// A string argument's UTF-8 text (up to its first NUL), or false with the
// error ToString raised.
bool textOf(JSContext* cx, JS::HandleValue v, std::string* out) {
    // ToString on an object can run script and throw, so callers convert their arguments before
    // they change any state. The string is rooted because encoding it may allocate.
    JS::RootedString string(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!string) return false;
    *out = JSUtf8String(string, cx).get();
    return true;
}

}  // namespace

// --- the callback slots --------------------------------------------------------

void MinXmlHttpRequest::CallbackSlots::set(JSContext* cx, Callback slot, JSObject* function) {
    if (!function) return clear(slot);
    if (_slots[slot]) {
        // A filled slot keeps its root and only changes what it points at, so s_callbackRoots
        // still counts it once.
        _slots[slot]->set(function);
        return;
    }
    // The persistent root keeps the function alive while only this native object refers to it. It
    // must be reset before its runtime is destroyed, which disarm sees to.
    _slots[slot].emplace(cx, function);
    ++s_callbackRoots;
}

void MinXmlHttpRequest::CallbackSlots::clear(Callback slot) {
    // An empty slot returns before the count goes down. That makes clearing twice harmless and
    // keeps the unsigned counter from wrapping below zero.
    if (!_slots[slot]) return;
    _slots[slot].reset();
    --s_callbackRoots;
}

void MinXmlHttpRequest::CallbackSlots::clearAll() {
    for (int slot = 0; slot < CallbackCount; ++slot) clear(static_cast<Callback>(slot));
}

void MinXmlHttpRequest::CallbackSlots::disarm() {
    // The roots go first, while the owner is certain to exist; after endRun no member may be
    // touched.
    clearAll();
    // Last: it may delete the owner, and this with it.
    _owner.endRun();
}

// --- the object ------------------------------------------------------------------

MinXmlHttpRequest::MinXmlHttpRequest() : _scheduler(cocos2d::Director::getInstance()->getScheduler()) {
    // The object holds its own reference to the scheduler, so the pointer is still good when the
    // destructor unschedules, even if the director has let go of it.
    _scheduler->retain();
    ++s_live;
}

MinXmlHttpRequest::~MinXmlHttpRequest() {
    // The scheduled lambda holds a plain pointer to this object, so it must be gone before the
    // memory is. The scheduler itself is released only after that last use.
    stopTimeoutTick();
    _scheduler->release();
    --s_live;
}

JSObject* MinXmlHttpRequest::callback(Callback slot) const { return _callbacks.get(slot); }

void MinXmlHttpRequest::setCallback(JSContext* cx, Callback slot, JSObject* function) {
    _callbacks.set(cx, slot, function);
}

// The target must be the same `this` that send passes to schedulePerFrame. With nothing scheduled
// it does nothing, so callers need not know whether a tick is running.
void MinXmlHttpRequest::stopTimeoutTick() { _scheduler->unscheduleAllForTarget(this); }

void MinXmlHttpRequest::endRun() {
    stopTimeoutTick();
    _elapsed = 0.0f;
    _readyState = 0;
    // Together with _readyState 0 this makes onResponse return early, so a response that comes
    // after the runtime's end reaches no callback.
    _aborted = true;
    // The count moves into a local and the field becomes zero before the first release, so the
    // loop reads no member of an object that may be gone. With a noted count of 2 it releases
    // twice, and a second endRun releases nothing.
    uint32_t references = std::exchange(_scriptReferences, 0);
    // The last release may delete this.
    while (references-- > 0) release();
}

void MinXmlHttpRequest::notifyScript(Callback slot) {
    // An object whose JS object is gone (its native outlived a restart) has
    // nobody to tell.
    if (!findProxyByNative(this)) return;
    JSObject* function = _callbacks.get(slot);
    if (!function) return;
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!host->hasRuntime()) return;
    JSContext* cx = host->mainContext();
    // Wrapping and calling both need an entered realm, and this may be reached from engine code
    // that has entered none.
    JSAutoRealm realm(cx, host->mainGlobal());
    JS::RootedValue callee(cx, JS::ObjectValue(*function));
    JS::RootedValue result(cx);
    // The stored function may belong to another compartment, so it is wrapped for the main realm
    // before the call. A failure of either step is reported here, which lets the next notification
    // in a sequence still run.
    if (!JS_WrapValue(cx, &callee) || !JS::Call(cx, JS::NullHandleValue, callee, JS::HandleValueArray::empty(), &result))
        reportPendingException(cx);
}

bool MinXmlHttpRequest::open(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() < 2) return jsb::fail(cx, jsb::quiet(), "invalid call: MinXmlHttpRequest::open");
    std::string method, url;
    // Both arguments are converted before a member is assigned, so a conversion that throws leaves
    // the earlier request state as it was.
    if (!textOf(cx, args[0], &method) || !textOf(cx, args[1], &url)) return false;
    const bool async = args.length() >= 3 ? JS::ToBoolean(args[2]) : true;

    _url = std::move(url);
    _method = std::move(method);
    _readyState = 1;
    _isAsync = async;
    // The URL must end in ".json" and be longer than that: "data.json" selects Json, while
    // "data.json?v=1" leaves the type as it was. A script can still choose another type after
    // open.
    if (_url.size() > 5 && _url.ends_with(".json")) _responseType = ResponseType::Json;

    using Type = HttpRequest::Type;
    // Only the all-lower and all-upper spellings are known; "Post" falls through to UNKNOWN. send
    // tests the same spellings again when it decides about a body.
    if (_method == "get" || _method == "GET")
        _requestType = Type::GET;
    else if (_method == "post" || _method == "POST")
        _requestType = Type::POST;
    else if (_method == "put" || _method == "PUT")
        _requestType = Type::PUT;
    else if (_method == "delete" || _method == "DELETE")
        _requestType = Type::DELETE;
    else
        _requestType = Type::UNKNOWN;

    const std::string host = hostOf(_url);
    cocos2d::log("[XMLHttpRequest] %s %s", _method.c_str(), host.empty() ? "(no host)" : host.c_str());

    _readyState = 1;
    _status = 0;
    // Undoes an earlier abort or runtime end; without this onResponse would drop the response of
    // the new request.
    _aborted = false;
    return true;
}

void MinXmlHttpRequest::addRequestHeader(const std::string& name, const std::string& value) {
    // try_emplace leaves an existing entry untouched and says so through `added`. Setting "Accept"
    // to "a" and then to "b" therefore stores "a,b", which send writes as one line.
    auto [entry, added] = _requestHeaders.try_emplace(name, value);
    if (!added) entry->second.append(",").append(value);
}

bool MinXmlHttpRequest::setRequestHeader(JSContext* cx, const JS::CallArgs& args) {
    // Too few arguments end the calling script, while a bad name or value below raises an error
    // the script can catch.
    if (args.length() < 2)
        return jsb::endScript(cx, jsb::quiet("js_MinXmlHttpRequest_setRequestHeader"),
                              "setRequestHeader takes a name and a value");
    std::string name, value;
    if (!textOf(cx, args[0], &name) || !textOf(cx, args[1], &value)) return false;
    // A line break would start a header (or the body) of its own.
    if (!isToken(name)) return jsb::fail(cx, jsb::quiet(), "setRequestHeader: \"" + name + "\" is no header name");
    // Only the value needs this test, since isToken has already refused CR and LF in the name.
    if (value.find_first_of("\r\n") != std::string::npos)
        return jsb::fail(cx, jsb::quiet(), "setRequestHeader: the value of " + name + " holds a line break");
    addRequestHeader(name, value);
    return true;
}

bool MinXmlHttpRequest::send(JSContext* cx, const JS::CallArgs& args) {
    // The old headers go before the argument is looked at, so they are gone even when the body is
    // refused. Status and body stay until onResponse replaces them.
    _responseHeaders.clear();
    _errorFlag = false;

    std::vector<char> body;
    // Only a call with exactly one argument supplies a body; with any other count `body` stays
    // empty.
    if (args.length() == 1) {
        JS::HandleValue given = args[0];
        if (given.isString()) {
            std::string text;
            if (!textOf(cx, given, &text)) return false;
            body.assign(text.begin(), text.end());
        } else if (given.isObject() && JS::IsArrayBufferObject(&given.toObject())) {
            // `data` points into memory the engine owns and a collection may move, so nothing here
            // may allocate on the JS heap before the bytes are copied into `body`.
            JS::AutoCheckCannotGC nogc;
            size_t length = 0;
            bool shared = false;
            uint8_t* data = nullptr;
            JS::GetArrayBufferLengthAndData(&given.toObject(), &length, &shared, &data);
            // A buffer without data, such as a detached one, gives a null pointer and leaves the
            // body empty.
            if (data) body.assign(data, data + length);
        } else if (given.isObject() && JS_IsArrayBufferViewObject(&given.toObject())) {
            std::size_t length = 0;
            void* data = nullptr;
            if (!JSB_get_arraybufferview_dataptr(cx, given, &length, &data)) return false;
            // The bytes are copied at once, because the pointer is good only until the engine
            // moves or frees the view's storage.
            body.assign(static_cast<char*>(data), static_cast<char*>(data) + length);
        } else {
            // This comes before the HttpRequest is created, so a refused argument sends nothing
            // and fires no "onloadstart".
            return jsb::endScript(cx, jsb::quiet("js_MinXmlHttpRequest_send"),
                                  "send takes a string, an ArrayBuffer or a view of one");
        }
    }

    auto* request = new HttpRequest();
    request->setRequestType(_requestType);
    request->setUrl(_url);
    // Only POST and PUT carry a body.
    if (!body.empty() &&
        (_method == "post" || _method == "POST" || _method == "put" || _method == "PUT"))
        request->setRequestData(body.data(), body.size());
    if (!_requestHeaders.empty()) {
        std::vector<std::string> lines;
        lines.reserve(_requestHeaders.size());
        // A stored pair "Accept" and "a,b" becomes the line "Accept: a,b". The map is unordered,
        // so the lines follow no particular order.
        for (const auto& [name, value] : _requestHeaders) lines.push_back(name + ": " + value);
        request->setHeaders(lines);
    }
    // The request names this object and its member function as the receiver, so the result is
    // judged by the object's state at that time, not by its state at send.
    request->setResponseCallback(this, httpresponse_selector(MinXmlHttpRequest::onResponse));
    HttpClient::getInstance()->sendImmediate(request);
    // Gives up the reference that `new` created; `request` must not be used after this line.
    request->release();

    // The handler runs inside send, after the request was handed over. The time-out is read only
    // afterwards, so a value the handler sets still counts for this request.
    notifyScript(LoadStart);
    if (_timeout != 0)
        _scheduler->schedulePerFrame(
            [this](float delta) {
                // The "ontimeout" handler may drop the last reference to the object, and
                // tickTimeout still writes members after it returns.
                cocos2d::KeepAlive keep(this);
                tickTimeout(delta);
            },
            this, 0, false);
    return true;
}

bool MinXmlHttpRequest::abort(JSContext*, const JS::CallArgs&) {
    // State changes before the handler runs, so "onabort" reads readyState 0. The transfer is not
    // cancelled here; onResponse sees the flag and discards what arrives.
    _readyState = 0;
    _aborted = true;
    notifyScript(Abort);
    return true;
}

bool MinXmlHttpRequest::getAllResponseHeaders(JSContext* cx, const JS::CallArgs& args) {
    std::string text;
    // Names come out in lower case, one "name: value" line each, ending in LF and in no fixed
    // order. With no headers stored the result is an empty string.
    for (const auto& [name, value] : _responseHeaders) text.append(name).append(": ").append(value).append("\n");
    JSString* string = headerText(cx, text);
    if (!string) return jsb::fail(cx, jsb::quiet(), "Error trying to create JSString from data");
    args.rval().setString(string);
    return true;
}

bool MinXmlHttpRequest::getResponseHeader(JSContext* cx, const JS::CallArgs& args) {
    // args.get(0) yields undefined when no argument was passed, so a missing name takes the same
    // path as one that is not a string.
    if (!args.get(0).isString())
        return jsb::endScript(cx, jsb::quiet("js_MinXmlHttpRequest_getResponseHeader"),
                              "getResponseHeader takes a header name");
    std::string name;
    if (!textOf(cx, args[0], &name)) return false;
    auto found = _responseHeaders.find(lowerAscii(std::move(name)));
    if (found == _responseHeaders.end()) {
        // An absent header reads as undefined, which a script can tell from a header that is
        // present but empty.
        args.rval().setUndefined();
        return true;
    }
    JSString* string = headerText(cx, found->second);
    if (!string) return false;
    args.rval().setString(string);
    return true;
}

void MinXmlHttpRequest::parseHeaderLine(const std::string& line) {
    // The first colon splits the line and later ones stay in the value: "Location: a:b" is stored
    // as "location" with "a:b". A single leading space is dropped, further ones are kept.
    if (std::size_t colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // A repeated name replaces the value stored before, so the last line wins.
        _responseHeaders[lowerAscii(line.substr(0, colon))] = std::move(value);
        return;
    }
    // A status line: "HTTP/1.1 404 Not Found" gives "404 Not".
    std::vector<std::string> tokens;
    // Splits on spaces. The `end > at` test skips the empty pieces between repeated spaces, and a
    // blank line gives no tokens, so it leaves the status text alone.
    for (std::size_t at = 0; at < line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) tokens.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].find("HTTP") == std::string::npos) continue;
        if (i + 1 >= tokens.size()) break;
        // Each status line overwrites the text, so with several in one header block the last one
        // stays. "HTTP/1.1 200" has no third token and gives just "200".
        _statusText = tokens[i + 1];
        if (i + 2 < tokens.size()) _statusText.append(" ").append(tokens[i + 2]);
        i += 2;
    }
}

void MinXmlHttpRequest::onResponse(HttpClient*, HttpResponse* response) {
    // The callbacks run below may release the last reference, and the second and third
    // notifications still need the object.
    cocos2d::KeepAlive keep(this);
    _elapsed = 0.0f;
    // The tick is stopped before the test for an ignored response, so it also ends when the
    // request was aborted.
    stopTimeoutTick();
    if (_aborted || _readyState == 0) return;

    const long code = response->getResponseCode();
    // Only a failure without an HTTP code counts as an error. A 404 marked as failed goes on
    // below: its headers and body are stored and "onload" runs with status 404.
    if (!response->isSucceed() && (code == 0 || code == -1)) {
        // Until the next send this makes getResponse give null for the Json and ArrayBuffer types.
        _errorFlag = true;
        _status = 0;
        _statusText.clear();
        runAsEngineEntry([this](JSContext*) {
            notifyScript(Error);
            notifyScript(LoadEnd);
        });
        return;
    }

    // Lines end at LF; a CR before it is no part of the line.
    const std::vector<char>& header = *response->getResponseHeader();
    std::string line;
    // For "A: 1\r\nB: 2" (10 bytes) the first line is 5 bytes long with its CR, so `at` becomes 6.
    // The second has no LF, takes the remaining 4, and `at` becomes 11, which ends the loop.
    for (std::size_t at = 0; at < header.size();) {
        const char* begin = header.data() + at;
        const void* lf = std::memchr(begin, '\n', header.size() - at);
        std::size_t length = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : header.size() - at;
        line.assign(begin, length);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        parseHeaderLine(line);
        at += length + 1;
    }

    _status = static_cast<int32_t>(code);
    _readyState = 4;
    // The client caps what a response may bring, so the body's size is
    // bounded well below anything that could wrap.
    const std::vector<char>& data = *response->getResponseData();
    // Copying by range keeps NUL bytes, which the ArrayBuffer response needs. Status, readyState
    // and body are all stored before the callbacks, since handlers read them during the call.
    _responseData.assign(data.begin(), data.end());

    runAsEngineEntry([this](JSContext*) {
        notifyScript(ReadyStateChange);
        notifyScript(Load);
        notifyScript(LoadEnd);
    });
}

void MinXmlHttpRequest::tickTimeout(float delta) {
    _elapsed += delta;
    // The scheduler's delta is in seconds, the script's time-out in milliseconds. With a time-out
    // of 2000 and frames of 0.5 s the limit is reached on the fourth tick, when 2000 is no longer
    // less than 2000.
    const float elapsedMs = _elapsed * 1000.0f;
    const float limit = static_cast<float>(static_cast<double>(_timeout));
    if (elapsedMs < limit) return;
    runAsEngineEntry([this](JSContext*) { notifyScript(Timeout); });
    _elapsed = 0.0f;
    // With readyState 0 onResponse ignores the response if it still arrives after the time-out.
    _readyState = 0;
    stopTimeoutTick();
}

// --- the script class -------------------------------------------------------------

namespace {

// The address is the class's identity, and objects refer to it for as long as they live, so it has
// to be a static object.
const JSClass kXmlHttpRequestClass = {"XMLHttpRequest", kBoundClassFlags, &kBoundClassOps};

// How `this` finds its native: the pairing's record, which knows the class
// and cocos2d::Ref (what retain and release look for). The class stays out
// of the type registry: no engine object is ever handed to scripts as one.
const JSTypeRecord* xhrType() {
    // Built on the first call and kept until the process ends, so the plain pointer handed to each
    // pairing stays valid across restarts of the runtime.
    static const std::unique_ptr<JSTypeRecord> record = [] {
        auto r = network_classes::unlistedType<MinXmlHttpRequest>(&kXmlHttpRequestClass);
        jsb::addBaseCasts(*r, jsb::typeKey<cocos2d::Ref>(), jsb::baseOffset<MinXmlHttpRequest, cocos2d::Ref>(),
                          nullptr);
        return r;
    }();
    return record.get();
}

// Null when `this` has no paired native, for instance when a method was taken off its object and
// called alone; callers must test for it.
MinXmlHttpRequest* nativeOf(const JS::CallArgs& args) { return jsb::thisNative<MinXmlHttpRequest>(args); }

// "<what> <name>": what a method or accessor says when `this` has no native.
bool noNative(JSContext* cx, const char* what, const char* name) {
    // snprintf cuts a longer message rather than overrun. The longest one formed here, for
    // getAllResponseHeaders, has 54 characters.
    char message[96];
    std::snprintf(message, sizeof message, "%s %s", what, name);
    return jsb::fail(cx, jsb::quiet(), message);
}

bool js_MinXmlHttpRequest_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The JS object comes first, so a failure leaves no native behind. It is rooted because the
    // steps that follow may allocate.
    JS::RootedObject obj(cx, network_classes::newInstance(cx, args, &kXmlHttpRequestClass));
    if (!obj) return false;
    auto* native = new MinXmlHttpRequest();
    // From here the object holds no reference of its own beyond the autorelease pool's: unless a
    // script retains it or a request is sent, it goes when the pool drains.
    native->autorelease();
    newProxy(native, obj, xhrType());
    args.rval().setObject(*obj);
    return true;
}

// --- methods ---

template <bool (MinXmlHttpRequest::*Member)(JSContext*, const JS::CallArgs&), const char* Name>
bool xhrMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    MinXmlHttpRequest* self = nativeOf(args);
    if (!self) return noNative(cx, "Invalid object call for function", Name);
    // A callback the call runs may release the object's last reference.
    cocos2d::KeepAlive keep(self);
    return (self->*Member)(cx, args);
}

// retain and release as every bound class has them; the object notes the
// count they leave in its pairing (see noteScriptReferences).
template <JSNative Counting>
bool scriptReference(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    MinXmlHttpRequest* self = nativeOf(args);
    cocos2d::KeepAlive keep(self);
    // The shared native does the counting and goes first. After a release the local KeepAlive is
    // what keeps `self` valid for the lookup below.
    if (!Counting(cx, argc, vp)) return false;
    if (JSProxyRecord* record = self ? findProxyByNative(self) : nullptr)
        self->noteScriptReferences(record->scriptReferences);
    return true;
}

// Accepted so that scripts calling it go on; the argument is ignored and `this` is not checked.
bool js_MinXmlHttpRequest_overrideMimeType(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// These are named arrays because a string literal cannot be a template argument, while the address
// of a static array can.
constexpr char kOpen[] = "open", kAbort[] = "abort", kSend[] = "send", kSetRequestHeader[] = "setRequestHeader",
               kGetAllResponseHeaders[] = "getAllResponseHeaders", kGetResponseHeader[] = "getResponseHeader";

constexpr JSNative js_MinXmlHttpRequest_open = xhrMethod<&MinXmlHttpRequest::open, kOpen>;
constexpr JSNative js_MinXmlHttpRequest_abort = xhrMethod<&MinXmlHttpRequest::abort, kAbort>;
constexpr JSNative js_MinXmlHttpRequest_send = xhrMethod<&MinXmlHttpRequest::send, kSend>;
constexpr JSNative js_MinXmlHttpRequest_setRequestHeader =
    xhrMethod<&MinXmlHttpRequest::setRequestHeader, kSetRequestHeader>;
constexpr JSNative js_MinXmlHttpRequest_getAllResponseHeaders =
    xhrMethod<&MinXmlHttpRequest::getAllResponseHeaders, kGetAllResponseHeaders>;
constexpr JSNative js_MinXmlHttpRequest_getResponseHeader =
    xhrMethod<&MinXmlHttpRequest::getResponseHeader, kGetResponseHeader>;

using network_classes::kMemberAttrs;

// The 0 in each entry is the `length` scripts see on the function, not a limit; the members check
// their own arguments.
const JSFunctionSpec kXhrMethods[] = {
    JS_FN("open", js_MinXmlHttpRequest_open, 0, kMemberAttrs),
    JS_FN("abort", js_MinXmlHttpRequest_abort, 0, kMemberAttrs),
    JS_FN("send", js_MinXmlHttpRequest_send, 0, kMemberAttrs),
    JS_FN("setRequestHeader", js_MinXmlHttpRequest_setRequestHeader, 0, kMemberAttrs),
    JS_FN("getAllResponseHeaders", js_MinXmlHttpRequest_getAllResponseHeaders, 0, kMemberAttrs),
    JS_FN("getResponseHeader", js_MinXmlHttpRequest_getResponseHeader, 0, kMemberAttrs),
    JS_FN("overrideMimeType", js_MinXmlHttpRequest_overrideMimeType, 0, kMemberAttrs),
    JS_FN("retain", scriptReference<js_cocos2dx_retain>, 0, kMemberAttrs),
    JS_FN("release", scriptReference<js_cocos2dx_release>, 0, kMemberAttrs),
    JS_FS_END,
};

// --- properties ---
//
// Each accessor is `Get(cx, self, rval)` or `Set(cx, self, value)`, wrapped
// with the check that `this` has a native.

using Getter = bool (*)(JSContext*, MinXmlHttpRequest*, JS::MutableHandleValue);
using Setter = bool (*)(JSContext*, MinXmlHttpRequest*, JS::HandleValue);

template <const char* Name, Getter Get>
bool getterNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    MinXmlHttpRequest* self = nativeOf(args);
    if (!self) return noNative(cx, "Invalid getter call for property", Name);
    // The getters below run no script callback, so no KeepAlive is held here; one that did would
    // need it, as in setterNative.
    return Get(cx, self, args.rval());
}

template <const char* Name, Setter Set>
bool setterNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    MinXmlHttpRequest* self = nativeOf(args);
    if (!self) return noNative(cx, "Invalid setter call for property", Name);
    cocos2d::KeepAlive keep(self);
    // A setter called without an argument gets undefined, which empties a callback slot.
    if (!Set(cx, self, args.get(0))) return false;
    args.rval().setUndefined();
    return true;
}

// The seven callbacks: null keeps the slot, undefined empties it, an object
// fills it; other values leave it as it is.
template <MinXmlHttpRequest::Callback Slot>
bool getCallback(JSContext*, MinXmlHttpRequest* self, JS::MutableHandleValue rval) {
    JSObject* function = self->callback(Slot);
    rval.set(function ? JS::ObjectValue(*function) : JS::NullValue());
    return true;
}

template <MinXmlHttpRequest::Callback Slot>
bool setCallback(JSContext* cx, MinXmlHttpRequest* self, JS::HandleValue v) {
    // No check is made that the object can be called; one that cannot makes JS::Call fail in
    // notifyScript, which reports it when the event comes.
    if (v.isObject())
        self->setCallback(cx, Slot, &v.toObject());
    else if (v.isUndefined())
        self->setCallback(cx, Slot, nullptr);
    return true;
}

// Whatever was set, scripts read "".
bool getResponseType(JSContext* cx, MinXmlHttpRequest*, JS::MutableHandleValue rval) {
    rval.setString(JS_GetEmptyString(cx));
    return true;
}

bool setResponseType(JSContext* cx, MinXmlHttpRequest* self, JS::HandleValue v) {
    if (!v.isString()) return jsb::fail(cx, jsb::quiet(), "Invalid response type");
    JSString* type = v.toString();
    bool match = false;
    using T = MinXmlHttpRequest::ResponseType;
    // The first element spells out std::pair to fix the list's type, which lets the others be
    // plain braces. A string that matches none, such as "blob", changes nothing and raises no
    // error.
    for (auto [name, value] : {std::pair{"text", T::String}, {"arraybuffer", T::ArrayBuffer}, {"json", T::Json}}) {
        // False here means the comparison itself failed, not that the names differ; that answer is
        // in `match`.
        if (!JS_StringEqualsAscii(cx, type, name, &match)) return false;
        if (match) {
            self->setResponseType(value);
            break;
        }
    }
    return true;
}

bool getWithCredentials(JSContext*, MinXmlHttpRequest* self, JS::MutableHandleValue rval) {
    rval.setBoolean(self->withCredentials());
    return true;
}

bool setWithCredentials(JSContext*, MinXmlHttpRequest* self, JS::HandleValue v) {
    if (v.isBoolean()) self->setWithCredentials(v.toBoolean());
    return true;
}

bool getTimeout(JSContext* cx, MinXmlHttpRequest* self, JS::MutableHandleValue rval) {
    rval.set(long_long_to_jsval(cx, static_cast<long long>(self->timeout())));
    // A null value stands for a failed conversion, so the getter then reports failure.
    return !rval.isNull();
}

bool setTimeout(JSContext* cx, MinXmlHttpRequest* self, JS::HandleValue v) {
    long long milliseconds = 0;
    if (!jsval_to_long_long(cx, v, &milliseconds)) return false;
    // A running tick reads the limit each frame, so a new value applies to the request in flight.
    // If send found 0 it started no tick, and the value waits for the next send.
    self->setTimeout(static_cast<uint64_t>(milliseconds));
    return true;
}

bool getReadyState(JSContext*, MinXmlHttpRequest* self, JS::MutableHandleValue rval) {
    rval.setInt32(self->readyState());
    return true;
}

bool getStatus(JSContext*, MinXmlHttpRequest* self, JS::MutableHandleValue rval) {
    rval.setInt32(self->status());
    return true;
}

bool getStatusText(JSContext* cx, MinXmlHttpRequest* self, JS::MutableHandleValue rval) {
    // The text comes from the server's status line, so it needs the same Latin-1 fallback as the
    // headers.
    JSString* text = headerText(cx, self->statusText());
    if (!text) return jsb::fail(cx, jsb::quiet(), "Error trying to create JSString from data");
    rval.setString(text);
    return true;
}

// The body up to its first NUL byte, as UTF-8; "" when it is not.
JS::Value responseText(JSContext* cx, MinXmlHttpRequest* self) {
    // The returned value is not rooted; a caller must root it or store it in a rooted place before
    // anything that can collect, as getResponse does before parsing.
    JS::Value text = c_string_to_jsval(cx, self->responseData().c_str());
    return text.isString() ? text : JS::StringValue(JS_GetEmptyString(cx));
}

bool getResponseText(JSContext* cx, MinXmlHttpRequest* self, JS::MutableHandleValue rval) {
    rval.set(responseText(cx, self));
    return true;
}

bool getResponseXML(JSContext*, MinXmlHttpRequest*, JS::MutableHandleValue rval) {
    rval.setNull();
    return true;
}

bool getResponse(JSContext* cx, MinXmlHttpRequest* self, JS::MutableHandleValue rval) {
    using T = MinXmlHttpRequest::ResponseType;
    // Text skips the state test below, so a script that reads it before the first response gets ""
    // and not null.
    if (self->responseType() == T::String) {
        rval.set(responseText(cx, self));
        return true;
    }
    if (self->readyState() != 4 || self->errorFlag()) {
        rval.setNull();
        return true;
    }
    if (self->responseType() == T::Json) {
        JS::RootedValue text(cx, responseText(cx, self));
        JS::RootedString string(cx, text.toString());
        // The body {"a":1} gives an object, while the body hello fails to parse and comes back as
        // the string "hello". An empty body likewise gives "".
        if (!JS_ParseJSON(cx, string, rval)) {
            // Text that is no JSON is given as it is.
            JS_ClearPendingException(cx);
            rval.set(text);
        }
        return true;
    }
    const std::string& data = self->responseData();
    // The whole body is used, NUL bytes included, unlike the text forms. `buffer` is a plain
    // pointer, so nothing that can collect may come between here and setObject.
    JSObject* buffer = JS::NewArrayBuffer(cx, data.size());
    if (!buffer) {
        // The failed allocation is swallowed: the script reads null and sees no exception.
        JS_ClearPendingException(cx);
        rval.setNull();
        return true;
    }
    {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        uint8_t* bytes = JS::GetArrayBufferData(buffer, &shared, nogc);
        // An empty buffer may have no data pointer, and memcpy must not be given a null one even
        // for zero bytes.
        if (!data.empty()) std::memcpy(bytes, data.data(), data.size());
    }
    rval.setObject(*buffer);
    return true;
}

#define XHR_NAME(var, text) constexpr char var[] = text
XHR_NAME(kOnLoadStart, "onloadstart");
XHR_NAME(kOnAbort, "onabort");
XHR_NAME(kOnError, "onerror");
XHR_NAME(kOnLoad, "onload");
XHR_NAME(kOnLoadEnd, "onloadend");
XHR_NAME(kOnTimeout, "ontimeout");
XHR_NAME(kOnReadyStateChange, "onreadystatechange");
XHR_NAME(kResponseType, "responseType");
XHR_NAME(kWithCredentials, "withCredentials");
XHR_NAME(kTimeoutName, "timeout");
XHR_NAME(kReadyState, "readyState");
XHR_NAME(kStatus, "status");
XHR_NAME(kStatusText, "statusText");
XHR_NAME(kResponseText, "responseText");
XHR_NAME(kResponseXML, "responseXML");
XHR_NAME(kResponse, "response");
#undef XHR_NAME

// `name` serves as both the property's name and the text in the error messages. The parentheses
// around each template keep the preprocessor from splitting it at its commas.
#define XHR_CALLBACK(name, slot)                                                                        \
    JS_PSGS(name, (getterNative<name, getCallback<MinXmlHttpRequest::slot>>),                           \
            (setterNative<name, setCallback<MinXmlHttpRequest::slot>>), kMemberAttrs)
#define XHR_READ_WRITE(name, get, set) JS_PSGS(name, (getterNative<name, get>), (setterNative<name, set>), kMemberAttrs)
// There is no setter, so an assignment is ignored in sloppy script and throws a TypeError in
// strict code.
#define XHR_READ(name, get) JS_PSG(name, (getterNative<name, get>), kMemberAttrs)

const JSPropertySpec kXhrProperties[] = {
    XHR_CALLBACK(kOnLoadStart, LoadStart),
    XHR_CALLBACK(kOnAbort, Abort),
    XHR_CALLBACK(kOnError, Error),
    XHR_CALLBACK(kOnLoad, Load),
    XHR_CALLBACK(kOnLoadEnd, LoadEnd),
    XHR_CALLBACK(kOnTimeout, Timeout),
    XHR_CALLBACK(kOnReadyStateChange, ReadyStateChange),
    XHR_READ_WRITE(kResponseType, getResponseType, setResponseType),
    XHR_READ_WRITE(kWithCredentials, getWithCredentials, setWithCredentials),
    XHR_READ_WRITE(kTimeoutName, getTimeout, setTimeout),
    XHR_READ(kReadyState, getReadyState),
    XHR_READ(kStatus, getStatus),
    XHR_READ(kStatusText, getStatusText),
    XHR_READ(kResponseText, getResponseText),
    XHR_READ(kResponseXML, getResponseXML),
    XHR_READ(kResponse, getResponse),
    JS_PS_END,
};

#undef XHR_CALLBACK
#undef XHR_READ_WRITE
#undef XHR_READ

}  // namespace

void js_MinXmlHttpRequest_register(JSContext* cx, JS::HandleObject global) {
    (void)network_classes::initClass(cx, global,
                                     {.jsClass = &kXmlHttpRequestClass,
                                      .constructor = js_MinXmlHttpRequest_constructor,
                                      .methods = kXhrMethods,
                                      .statics = nullptr,
                                      .properties = kXhrProperties});
}
