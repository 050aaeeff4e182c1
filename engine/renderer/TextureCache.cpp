/*
 * Maps keys to textures and fills that map either at once or through a worker thread. An
 * asynchronous request becomes a Load, whose decode runs on the worker and whose completion
 * appends a Loaded answer on the main thread; deliverLoaded then makes the texture and calls the
 * callbacks. Requests that need no decode skip the worker and queue their answer directly. The
 * map, the callbacks and the answers belong to the main thread, while the counters shared with the
 * worker sit in Link under its mutex. Raising the generation there is what cancels loads still
 * under way.
 */
#include "renderer/TextureCache.h"

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>

#include "2d/Director.h"
#include "base/AsyncTaskPool.h"
#include "base/Console.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

namespace {

constexpr const char* kImage = "image";
constexpr const char* kNotDecodable = "not decodable as PNG or JPEG";
constexpr const char* kNoTexture = "too large for a texture";

// Why a found image file gave no image: its bytes could not be read, or
// they are no image this engine decodes.
const char* whyNoImage(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    // A file that did not open gives end of file on the first read, and so does an empty one, so
    // both are reported as unreadable.
    return in.get() == std::ifstream::traits_type::eof() ? kFileUnreadable : kNotDecodable;
}

} // namespace

// Held by shared pointer from the cache, its loads and its posted deliveries, so it outlives the
// cache for as long as any of them may still look at it.
struct TextureCache::Link {
    explicit Link(TextureCache* owner) : cache(owner) {}

    // Main thread only; null once the cache is gone.
    TextureCache* cache;
    std::mutex mutex;
    // Signalled after each decode ends; waitForQuit sleeps on it until none is running.
    std::condition_variable idle;
    // Under the mutex. Each waitForQuit starts a new generation: loads of an
    // older one are neither decoded nor delivered.
    unsigned int generation = 0;
    int decoding = 0;
    // The bytes loads of bytes hold until their decode.
    std::size_t waitingBytes = 0;
};

struct TextureCache::Load {
    // The generation is read through this->link because the parameter of the same name has already
    // been moved from. That relies on link being declared before generation, as members are
    // initialised in that order.
    Load(std::shared_ptr<Link> link, std::string fullPath, unsigned int frame)
        : link(std::move(link)), generation(this->link->generation), fullPath(std::move(fullPath)), frame(frame) {}
    // Always on the main thread: the worker lets go of its share before it
    // hands the completion over, and images are only ever released here (a
    // Ref's end reaches the script engine).
    ~Load() {
        // Dropped by the pool without an answer: a later request loads again.
        if (!answered && link->cache && generation == link->generation) link->cache->forget(*this);
        // Gives back the byte count of a load that never reached its decode; after a decode the
        // data is already empty and this does nothing.
        dropData();
        safeRelease(image);
    }
    void dropData() {
        if (data.empty()) return;
        const std::size_t size = data.size();
        // Swapping with an empty vector frees the storage, which clear() would keep, so the memory
        // is gone before the count goes down.
        std::vector<unsigned char>().swap(data);
        std::lock_guard<std::mutex> lock(link->mutex);
        link->waitingBytes -= size;
    }

    std::shared_ptr<Link> link;
    const unsigned int generation;
    const std::string fullPath;
    const unsigned int frame;
    // For a load of bytes: they, until they are decoded, and the load's
    // number (0 for a file).
    std::vector<unsigned char> data;
    unsigned long dataLoad = 0;
    // Made on the worker, read on the main thread once the pool hands the
    // completion over.
    Image* image = nullptr;
    bool decoded = false;
    // Why there is no image, when there is none.
    const char* why = nullptr;
    // Set once the completion has run, so that the destructor leaves the waiting callbacks alone.
    bool answered = false;
};

TextureCache::TextureCache() : _link(std::make_shared<Link>(this)) {}

TextureCache::~TextureCache() {
    // No decode of this cache is running after this. Clearing the link's pointer next makes
    // completions and deliveries still queued elsewhere return without touching the cache.
    waitForQuit();
    _link->cache = nullptr;
    for (auto& [key, texture] : _textures) texture->release();
}

std::string TextureCache::getDescription() const {
    return "<TextureCache | Number of textures = " + std::to_string(_textures.size()) + ">";
}

// Callers look the key up first, since emplace would keep an existing entry and the new texture
// would have no owner. The reference from new passes to the map, and the returned pointer carries
// none for the caller.
Texture2D* TextureCache::insert(const std::string& key, Image* image, bool ownImage) {
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image, Texture2D::defaultFormatFor(*image), ownImage)) {
        texture->release();
        return nullptr;
    }
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& filepath) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filepath);
    // An empty name asks for no image: nothing to say.
    if (fullPath.empty()) {
        if (!filepath.empty()) logUnloadable(kImage, filepath, kFileNotFound);
        return nullptr;
    }
    if (auto found = _textures.find(fullPath); found != _textures.end()) return found->second;
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (!image->initWithImageFile(fullPath))
        logUnloadable(kImage, filepath, whyNoImage(fullPath));
    else if (!(texture = insert(fullPath, image, true)))
        logUnloadable(kImage, filepath, kNoTexture);
    // The texture has its own pixels by now, so the image goes whether or not a texture was made.
    image->release();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    if (auto found = _textures.find(key); found != _textures.end()) return found->second;
    // The image is the caller's, so its pixels are copied and it stays usable.
    return insert(key, image, false);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    // The key is tried as it stands first, which finds images added under a name that is no file
    // path.
    if (auto found = _textures.find(key); found != _textures.end()) return found->second;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
    if (auto found = _textures.find(fullPath); !fullPath.empty() && found != _textures.end()) return found->second;
    return nullptr;
}

bool TextureCache::reloadTexture(const std::string& fileName) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (fullPath.empty()) return false;
    auto found = _textures.find(fullPath);
    if (found == _textures.end()) return addImage(fullPath) != nullptr;
    auto* image = new Image();
    // The existing Texture2D is filled again rather than replaced, so whoever holds it sees the
    // new pixels. A failed decode leaves it untouched.
    bool ok = image->initWithImageFile(fullPath) && found->second->initWithImage(image);
    image->release();
    return ok;
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> textures;
    // The map is emptied before the first release, so whatever a texture's end sets off never
    // meets an entry about to go.
    textures.swap(_textures);
    for (auto& [key, texture] : textures) texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference, so nobody else has retained the texture.
        if (it->second->getReferenceCount() == 1) {
            Texture2D* texture = it->second;
            it = _textures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it = _textures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = _textures.find(key);
    if (found == _textures.end()) found = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    if (found == _textures.end()) return;
    Texture2D* texture = found->second;
    _textures.erase(found);
    texture->release();
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& [key, cached] : _textures)
        if (cached == texture) return key;
    return "";
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    unsigned long long totalBytes = 0;
    char line[128];
    for (const auto& [key, texture] : _textures) {
        // Widened before multiplying, so large sizes do not overflow an int. 1024 x 512 at 32 bits
        // gives 2097152 bytes, printed as 2048 KB; mipmap levels are not counted.
        unsigned long long bytes = static_cast<unsigned long long>(texture->getPixelsWide()) *
                                   texture->getPixelsHigh() * texture->getBitsPerPixelForFormat() / 8;
        totalBytes += bytes;
        std::snprintf(line, sizeof line, " rc=%u name=%u %d x %d @ %u bpp => %llu KB\n",
                      texture->getReferenceCount(), texture->getName(), texture->getPixelsWide(),
                      texture->getPixelsHigh(), texture->getBitsPerPixelForFormat(), bytes / 1024);
        // The key is appended outside the fixed buffer, so a long path is not cut short.
        info += "\"" + key + "\"" + line;
    }
    std::snprintf(line, sizeof line, "TextureCache: %zu textures, %llu KB (%.2f MB)\n", _textures.size(),
                  totalBytes / 1024, totalBytes / (1024.0 * 1024.0));
    return info + line;
}

// --- asynchronous loads ---

void TextureCache::addImageAsync(const std::string& filepath, const Callback& callback) {
    // Answers come through the director's scheduler: there is one from here on.
    const unsigned int frame = Director::getInstance()->getTotalFrames();
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filepath);
    // A missing file is answered under its name, a cached one under its
    // key; neither needs the worker.
    std::string key = fullPath.empty() ? filepath : fullPath;
    // An entry that exists means a load or answer for this key is already on its way, and the
    // callback just joins it. The entry is made even without a callback, so it also marks the key
    // as being loaded.
    auto [waiting, first] = _waiting.try_emplace(key);
    if (callback) waiting->second.push_back(callback);
    if (!first) return;
    if (fullPath.empty() || _textures.count(key)) {
        _loaded.push_back({key, nullptr, false, frame, fullPath.empty() ? kFileNotFound : nullptr});
        postDelivery();
        return;
    }
    startLoad(std::make_shared<Load>(_link, std::move(fullPath), frame));
}

void TextureCache::addImageDataAsync(const std::string& key, std::vector<unsigned char> data,
                                     std::size_t maxWaitingBytes, const Callback& callback) {
    const unsigned int frame = Director::getInstance()->getTotalFrames();
    // Counted up before use, so the first number is 1 and 0 stays free to mean a load of a file.
    const unsigned long number = ++_lastDataLoad;
    if (callback) _dataCallbacks.emplace(number, callback);
    bool taken = false;
    if (!_textures.count(key)) {
        std::lock_guard<std::mutex> lock(_link->mutex);
        // Testing the size first keeps the subtraction from wrapping below zero. With a limit of
        // 100 and 30 new bytes, up to 70 may already be waiting. Test and addition share one lock,
        // as the worker lowers the count meanwhile.
        taken = data.size() <= maxWaitingBytes && _link->waitingBytes <= maxWaitingBytes - data.size();
        if (taken) _link->waitingBytes += data.size();
    }
    if (!taken) {
        // Cached already, or more bytes than may wait: no decode.
        _loaded.push_back({key, nullptr, false, frame, nullptr, number});
        postDelivery();
        return;
    }
    auto load = std::make_shared<Load>(_link, key, frame);
    load->data = std::move(data);
    load->dataLoad = number;
    startLoad(load);
}

std::size_t TextureCache::waitingBytes() const {
    std::lock_guard<std::mutex> lock(_link->mutex);
    return _link->waitingBytes;
}

void TextureCache::startLoad(const std::shared_ptr<Load>& load) {
    auto decode = [load] {
        Link& link = *load->link;
        {
            std::lock_guard<std::mutex> lock(link.mutex);
            // Checked and counted under one lock, so waitForQuit either sees this decode and waits
            // for it, or has raised the generation first and the decode never starts.
            if (load->generation != link.generation) return;
            ++link.decoding;
        }
        auto* image = new Image();
        if (load->dataLoad) {
            load->decoded = image->initWithImageData(load->data.data(), static_cast<ssize_t>(load->data.size()));
            // Takes the link's mutex itself, so it must be called outside the locked blocks.
            // Freeing the bytes here makes room for further loads before this one is delivered.
            load->dropData();
        } else {
            load->decoded = image->initWithImageFileThreadSafe(load->fullPath);
            // Found out on the worker, which keeps the extra file read off the main thread. Loads
            // of bytes leave the reason null and so are not logged.
            if (!load->decoded) load->why = whyNoImage(load->fullPath);
        }
        load->image = image;
        {
            std::lock_guard<std::mutex> lock(link.mutex);
            --link.decoding;
        }
        link.idle.notify_all();
    };
    auto complete = [load](void*) {
        // Set before the callbacks can run: one may ask for the same file again, and the
        // destructor would otherwise erase that new entry.
        load->answered = true;
        TextureCache* cache = load->link->cache;
        if (!cache || load->generation != load->link->generation) return;
        // The exchange hands the image's reference to the answer, leaving the load nothing to
        // release.
        cache->_loaded.push_back({load->fullPath, std::exchange(load->image, nullptr), load->decoded, load->frame,
                                  load->why, load->dataLoad});
        // A callback may let go of the cache.
        cache->retain();
        cache->deliverLoaded();
        cache->release();
    };
    AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_IO, std::move(complete), nullptr,
                                          std::move(decode));
}

void TextureCache::postDelivery() {
    Director* director = Director::getInstanceIfAlive();
    if (!director) return;
    // Captures the link and not the cache, so the function may run after the cache is gone.
    director->getScheduler()->performFunctionInCocosThread([link = _link] {
        TextureCache* cache = link->cache;
        if (!cache) return;
        cache->retain();
        cache->deliverLoaded();
        cache->release();
    });
}

void TextureCache::deliverLoaded() {
    Director* director = Director::getInstanceIfAlive();
    const unsigned int now = director ? director->getTotalFrames() : 0;
    std::vector<Loaded> due, later;
    // An answer asked for in frame 12 is held back while the frame is still 12 and goes out from
    // frame 13 on.
    for (Loaded& loaded : _loaded) (loaded.frame != now ? due : later).push_back(loaded);
    // Done before any callback runs, so requests that callbacks make append to the member list and
    // do not disturb the loop over due.
    _loaded.swap(later);
    if (!_loaded.empty()) postDelivery();
    for (Loaded& loaded : due) {
        Texture2D* texture = nullptr;
        // Looked up first because the key may have been cached while this load was decoding, for
        // example by addImage; the decoded image is then discarded and the cached texture given.
        if (auto found = _textures.find(loaded.key); found != _textures.end())
            texture = found->second;
        else if (loaded.decoded && !(texture = insert(loaded.key, loaded.image, true)))
            logUnloadable(kImage, loaded.key, kNoTexture);
        else if (!loaded.decoded && loaded.why)
            logUnloadable(kImage, loaded.key, loaded.why);
        safeRelease(loaded.image);
        std::vector<Callback> callbacks;
        if (loaded.dataLoad) {
            if (auto waiting = _dataCallbacks.find(loaded.dataLoad); waiting != _dataCallbacks.end()) {
                callbacks.push_back(std::move(waiting->second));
                _dataCallbacks.erase(waiting);
            }
        } else if (auto waiting = _waiting.find(loaded.key); waiting != _waiting.end()) {
            // Taken out of the map before the calls, so a callback asking for the same key starts
            // a fresh request instead of joining one that is ending.
            callbacks = std::move(waiting->second);
            _waiting.erase(waiting);
        }
        // Held while the callbacks run: one may remove it from the cache.
        if (texture) texture->retain();
        for (Callback& callback : callbacks) callback(texture);
        if (texture) texture->release();
    }
}

// Reached from a load's destructor; the callbacks are destroyed without being called.
void TextureCache::forget(const Load& load) {
    if (load.dataLoad)
        _dataCallbacks.erase(load.dataLoad);
    else
        _waiting.erase(load.fullPath);
}

void TextureCache::unbindImageAsync(const std::string& filename) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    auto waiting = _waiting.find(fullPath.empty() ? filename : fullPath);
    // Only the callbacks go. The entry stays, so a request made before the delivery joins the
    // running load instead of starting a second one.
    if (waiting != _waiting.end()) waiting->second.clear();
}

void TextureCache::unbindAllImageAsync() {
    for (auto& [key, callbacks] : _waiting) callbacks.clear();
}

void TextureCache::waitForQuit() {
    {
        std::unique_lock<std::mutex> lock(_link->mutex);
        ++_link->generation;
        // Waiting releases the mutex, which the worker needs to count its decode down. Loads not
        // yet started find the newer generation and return.
        _link->idle.wait(lock, [this] { return _link->decoding == 0; });
    }
    std::vector<Loaded> dropped;
    dropped.swap(_loaded);
    // Answers not delivered still own their images, so these are released here.
    for (Loaded& loaded : dropped) safeRelease(loaded.image);
    _waiting.clear();
    // Let go of once out of the map: what a callback holds may reach the
    // cache as it goes.
    std::map<unsigned long, Callback> droppedCallbacks;
    droppedCallbacks.swap(_dataCallbacks);
}

} // namespace cocos2d
