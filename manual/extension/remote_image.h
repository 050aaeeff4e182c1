#pragma once

#include <jsapi.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "host/script_holder.h"

namespace cocos2d {
class Texture2D;
namespace network {
class Downloader;
}
}  // namespace cocos2d

// jsb.loadRemoteImg(url, callback): the texture of the image at `url`, given
// to callback(true, texture) or callback(false) in a later frame.
bool js_load_remote_image(JSContext* cx, unsigned argc, JS::Value* vp);

// One jsb.loadRemoteImg request. The texture cache is asked on the main
// thread in a later frame; when it has no texture under the URL, the bytes
// are downloaded and decoded into one on the cache's worker, cached under
// the URL. Every road ends in the script callback on the main thread, after
// the native has returned.
//
// The request holds one reference to the delegator while it runs (in the
// queued look-up, then in the downloader's callbacks, then in the cache's
// decode), dropped when it is answered or cancelled (a restart, the end of
// the game). The callback is a root disarmed with the runtime: a request
// answered after it calls nothing.
class __JSDownloaderDelegator : public cocos2d::Ref, public ScriptHolder {
public:
    // A new autoreleased delegator; a null callback calls nothing.
    static __JSDownloaderDelegator* create(JSContext* cx, const std::string& url, JS::HandleObject callback);
    // Starts the request.
    void download();

    static std::size_t liveCount() { return s_liveCount; }

private:
    using Request = std::shared_ptr<__JSDownloaderDelegator>;

    __JSDownloaderDelegator(JSContext* cx, const std::string& url, JS::HandleObject callback);
    ~__JSDownloaderDelegator() override;

    void startDownload(const Request& request);
    void onDataReceived(const Request& request, std::vector<unsigned char>& data);
    void reportSuccess(cocos2d::Texture2D* texture);
    void reportFailure();
    void callScript(bool succeeded, cocos2d::Texture2D* texture);
    // Lets go of the downloader's callbacks, and with them the request's
    // reference.
    void endRequest();
    void disarm() override { _callback.reset(); }

    std::shared_ptr<cocos2d::network::Downloader> _downloader;
    std::string _url;
    JSContext* _cx;
    std::optional<JS::PersistentRootedObject> _callback;
    static inline std::size_t s_liveCount = 0;
};
