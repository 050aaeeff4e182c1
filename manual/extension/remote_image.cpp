#include "extension/remote_image.h"

#include <vector>

#include "2d/Director.h"
#include "base/Scheduler.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "bridge/object_bridge.h"
#include "extension/extension_natives.h"
#include "host/scripting_core.h"
#include "network/Downloader.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using namespace cocos2d;

__JSDownloaderDelegator* __JSDownloaderDelegator::create(JSContext* cx, const std::string& url,
                                                         JS::HandleObject callback) {
    auto* delegator = new __JSDownloaderDelegator(cx, url, callback);
    delegator->autorelease();
    return delegator;
}

__JSDownloaderDelegator::__JSDownloaderDelegator(JSContext* cx, const std::string& url, JS::HandleObject callback)
    : _url(url), _cx(cx) {
    if (callback) _callback.emplace(cx, callback);
    ++s_liveCount;
}

__JSDownloaderDelegator::~__JSDownloaderDelegator() {
    --s_liveCount;
    _callback.reset();
    if (_downloader) {
        _downloader->onDataTaskSuccess = nullptr;
        _downloader->onTaskError = nullptr;
    }
}

void __JSDownloaderDelegator::download() {
    retain();
    Request request(this, [](__JSDownloaderDelegator* d) { d->release(); });
    // The look-up waits for a frame on the main thread: the cache is the
    // main thread's, and the callback must not run inside the native. A
    // restart drops the queued look-up, and the reference with it.
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [request] { request->startDownload(request); });
}

void __JSDownloaderDelegator::startDownload(const Request& request) {
    if (Texture2D* cached = Director::getInstance()->getTextureCache()->getTextureForKey(_url)) {
        reportSuccess(cached);
        return;
    }
    _downloader = std::make_shared<network::Downloader>();
    _downloader->onDataTaskSuccess = [request](const network::DownloadTask&, std::vector<unsigned char>& data) {
        request->onDataReceived(request, data);
        request->endRequest();
    };
    _downloader->onTaskError = [request](const network::DownloadTask&, int, int, const std::string&) {
        request->reportFailure();
        request->endRequest();
    };
    _downloader->createDownloadDataTask(_url);
}

void __JSDownloaderDelegator::endRequest() {
    // The downloader calls a copy of its callback: dropping its own is safe.
    _downloader->onDataTaskSuccess = nullptr;
    _downloader->onTaskError = nullptr;
}

void __JSDownloaderDelegator::onDataReceived(const Request& request, std::vector<unsigned char>& data) {
    // Decoded on the texture cache's worker (a large image takes seconds),
    // under the same cap on the bytes held as the downloads in memory; the
    // texture is made, and the script called, on the main thread. The end
    // of the game or a restart waits for a decode that is running and drops
    // the rest, calling nothing.
    Director::getInstance()->getTextureCache()->addImageDataAsync(
        _url, std::move(data), network::Downloader::defaultLimits().maxHeldBytes, [request](Texture2D* texture) {
            if (texture)
                request->reportSuccess(texture);
            else
                request->reportFailure();
        });
}

void __JSDownloaderDelegator::reportSuccess(Texture2D* texture) { callScript(texture != nullptr, texture); }

void __JSDownloaderDelegator::reportFailure() { callScript(false, nullptr); }

void __JSDownloaderDelegator::callScript(bool succeeded, Texture2D* texture) {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!_callback || !host->hasRuntime()) return;
    AutoEngineEntry entry(host);
    JSContext* cx = host->mainContext();
    JS::RootedObject global(cx, host->mainGlobal());
    JS::RootedValue function(cx, JS::ObjectValue(**_callback));
    JS::RootedValueArray<2> args(cx);
    args[0].setBoolean(succeeded);
    args[1].set(texture ? native_to_jsval(cx, texture) : JS::NullValue());
    // A failure ends with false alone.
    const unsigned count = succeeded ? 2 : 1;
    JS::RootedValue ignored(cx);
    // What the callback throws is reported on the way out (AutoEngineEntry).
    (void)JS_CallFunctionValue(cx, global, function, JS::HandleValueArray::subarray(args, 0, count), &ignored);
}

bool js_load_remote_image(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr jsb::Site site{"js_load_remote_image", "js_load_remote_image", kExtensionManualSource};
    if (argc != 2) return jsb::wrongCount(cx, jsb::quiet("js_load_remote_image"));
    std::string url;
    if (!jsval_to_std_string(cx, args[0], &url)) return jsb::argumentError(cx, site);
    // A function, or nothing to call; anything else starts nothing.
    JS::RootedObject callback(cx);
    if (args[1].isObject() && JS::IsCallable(&args[1].toObject()))
        callback = &args[1].toObject();
    else if (!args[1].isNullOrUndefined())
        return jsb::argumentError(cx, site);
    __JSDownloaderDelegator::create(cx, url, callback)->download();
    args.rval().setUndefined();
    return true;
}
