#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

class Image;
class Texture2D;

// Textures by key: the full path of the file they were loaded from (see
// FileUtils::fullPathForFilename), or the key an image was added under. The
// cache holds one reference to each texture. Main thread only.
//
// Asynchronous loads decode on the IO worker of the AsyncTaskPool, in the
// order they were asked for; the texture is made (uploaded to GL when there
// is a context) and the callbacks are called on the main thread, through the
// director's scheduler (performFunctionInCocosThread), in a frame after the
// one that asked. One load per path serves every callback waiting for it. A
// load the pool drops before it runs (AsyncTaskPool::stopTasks) is
// forgotten with its callbacks, as at waitForQuit.
class TextureCache : public Ref {
public:
    using Callback = std::function<void(Texture2D*)>;

    TextureCache();
    // Waits for a decode of its own that is running; callbacks still waiting
    // are dropped.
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
    // Decodes `data`, the bytes of an image file, on the IO worker and calls
    // `callback` with the texture made of them and cached under `key`, or
    // null when they do not decode (not logged), in a later frame, as
    // addImageAsync does. A texture already cached under the key is given
    // without a decode. The bytes that such loads hold while they wait for
    // their decode are held to `maxWaitingBytes` together: a load that would
    // pass it is answered null. The unbind calls leave these callbacks be.
    void addImageDataAsync(const std::string& key, std::vector<unsigned char> data, std::size_t maxWaitingBytes,
                           const Callback& callback);
    // The bytes those loads hold now.
    std::size_t waitingBytes() const;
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

    // Drops the loads not delivered yet with their callbacks (those of
    // addImageDataAsync too), after waiting for a decode of theirs that is
    // running; loads not started are never decoded. Later loads go on as
    // before.
    void waitForQuit();

private:
    // One asynchronous load, shared by its task on the pool's worker and its
    // completion on the main thread.
    struct Load;
    // What the loads of one cache share with the pool's worker.
    struct Link;
    // A decoded image (null for an answer that needs no decoding), whether it
    // decoded, the director's frame the load was asked in, why there is no
    // image (null when there is, or when the cache has the texture or is not
    // to say), and for a load of bytes, its number in _dataCallbacks.
    struct Loaded {
        std::string key;
        Image* image;
        bool decoded;
        unsigned int frame;
        const char* why;
        unsigned long dataLoad = 0;
    };

    // A new texture of the image under `key`; an image of the cache's own
    // gives its pixels to the texture.
    Texture2D* insert(const std::string& key, Image* image, bool ownImage);
    // Queues a delivery of what is loaded on the director's scheduler.
    void postDelivery();
    void deliverLoaded();
    // Queues the decode of `load` on the pool's IO worker.
    void startLoad(const std::shared_ptr<Load>& load);
    // A load of the current generation that its pool dropped unrun.
    void forget(const Load& load);

    std::map<std::string, Texture2D*> _textures;
    // Keys being loaded, with their callbacks.
    std::map<std::string, std::vector<Callback>> _waiting;
    // The callbacks of loads of bytes, by their number.
    std::map<unsigned long, Callback> _dataCallbacks;
    unsigned long _lastDataLoad = 0;
    // Answers that wait for their frame.
    std::vector<Loaded> _loaded;
    std::shared_ptr<Link> _link;
};

} // namespace cocos2d
