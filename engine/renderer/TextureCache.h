#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

class Image;
class Scheduler;
class Texture2D;

// Textures by key: the full path of the file they were loaded from (see
// FileUtils::fullPathForFilename), or the key an image was added under. The
// cache holds one reference to each texture. Main thread only, except for its
// own worker.
//
// Asynchronous loads decode on one worker thread; the texture is made
// (uploaded to GL when there is a context) and the callbacks are called on
// the main thread, through the director's scheduler
// (performFunctionInCocosThread), in a frame after the one that asked. One
// load per path serves every callback waiting for it.
class TextureCache : public Ref {
public:
    using Callback = std::function<void(Texture2D*)>;

    TextureCache();
    // Joins the worker; callbacks still waiting are dropped.
    ~TextureCache() override;

    virtual std::string getDescription() const;

    // The cached texture of the file, or a new one made from it; null, with
    // one log line naming the file and why, when the file is missing or does
    // not decode.
    Texture2D* addImage(const std::string& filepath);
    // The texture cached under `key`, or a new one made from the image;
    // null for a null image or one that makes no texture.
    Texture2D* addImage(Image* image, const std::string& key);

    // Calls `callback` with the file's texture, or null when the file is
    // missing or does not decode (logged as addImage does), in a later frame. A texture already
    // cached is given the same way, without loading.
    virtual void addImageAsync(const std::string& filepath, const Callback& callback);
    // Drops the callbacks waiting for the file (or for all files); the
    // loads go on and their textures still enter the cache.
    virtual void unbindImageAsync(const std::string& filename);
    virtual void unbindAllImageAsync();

    // By key, else by the key's full path; null when neither is cached.
    Texture2D* getTextureForKey(const std::string& key) const;
    // Decodes the file again into its cached texture, or adds it.
    bool reloadTexture(const std::string& fileName);

    void removeAllTextures();
    // Those only the cache holds.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);

    // One line per texture, then the totals.
    std::string getCachedTextureInfo() const;
    // The key of a cached texture, or "".
    std::string getTextureFilePath(Texture2D* texture) const;

    // Stops and joins the worker: loads not delivered yet are dropped with
    // their callbacks. A later addImageAsync starts a new worker.
    void waitForQuit();

private:
    // What the worker hands back: the image (null for an answer that needs
    // no decoding), whether it decoded, the director's frame the load was
    // asked in, and why there is no image (null when there is, or when the
    // cache has the texture).
    struct Loaded {
        std::string key;
        Image* image;
        bool decoded;
        unsigned int frame;
        const char* why;
    };
    struct Request {
        std::string fullPath;
        unsigned int frame;
    };
    // Outlives the cache in the functions queued on the scheduler.
    struct Link {
        TextureCache* cache;
    };

    // A new texture of the image under `key`; an image of the cache's own
    // gives its pixels to the texture.
    Texture2D* insert(const std::string& key, Image* image, bool ownImage);
    void workerLoop();
    // Under _mutex: queues a delivery on the scheduler.
    void postDelivery();
    void deliverLoaded();

    std::map<std::string, Texture2D*> _textures;
    // Keys being loaded, with their callbacks (main thread).
    std::map<std::string, std::vector<Callback>> _waiting;

    std::thread _worker;
    std::mutex _mutex;
    std::condition_variable _wake;
    // Guarded by _mutex.
    std::deque<Request> _requests;
    std::vector<Loaded> _loaded;
    bool _quit = false;
    // The director's scheduler, retained; replaced only on the main thread
    // under _mutex.
    Scheduler* _scheduler = nullptr;

    std::shared_ptr<Link> _link;
};

} // namespace cocos2d
