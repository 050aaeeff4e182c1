#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/EventListener.h"

namespace cocos2d {
namespace network {
class Downloader;
struct DownloadTask;
}  // namespace network
namespace extension {

// The list of a game's remote assets and their version: a JSON document of
// the project's own (docs/file-formats.md), read by an assets manager.
class Manifest : public Ref {
public:
    struct Asset {
        std::uint64_t size = 0;
        std::string sha256;  // lower-case hex; empty when the manifest gives none
    };
    using Assets = std::map<std::string, Asset>;

    // The largest manifest read, in bytes, and the most search paths it may
    // give: a game's needs few of either, and more would hold frames (the
    // manifest is read, its assets compared and its paths searched on the
    // main thread). A manifest over either is no manifest.
    static constexpr std::size_t kMaxBytes = std::size_t(4) << 20;
    static constexpr std::size_t kMaxSearchPaths = 64;

    Manifest() = default;

    // Reads a whole manifest; false (and nothing loaded) when the text is no
    // manifest. A version file is a manifest without assets: it loads the
    // version alone (isVersionLoaded).
    bool parse(std::string_view json);
    bool parseVersion(std::string_view json);

    const std::string& getManifestFileUrl() const { return _manifestUrl; }
    const std::string& getVersionFileUrl() const { return _versionUrl; }
    const std::string& getPackageUrl() const { return _packageUrl; }
    const std::string& getVersion() const { return _version; }
    std::vector<std::string> getSearchPaths() const { return _searchPaths; }
    bool isLoaded() const { return _loaded; }
    bool isVersionLoaded() const { return _versionLoaded; }

    // The assets by their path below the storage folder.
    const Assets& getAssets() const { return _assets; }
    // The document as it was read.
    const std::string& getText() const { return _text; }

    // Compares dotted versions part by part, numbers as numbers ("1.10" >
    // "1.9"), other parts as text; a missing part counts as 0. <0, 0, >0.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    bool read(std::string_view json, bool withAssets);

    std::string _text;
    std::string _packageUrl, _manifestUrl, _versionUrl, _version;
    std::vector<std::string> _searchPaths;
    Assets _assets;
    bool _loaded = false;
    bool _versionLoaded = false;
};

class EventAssetsManagerEx;

// Brings a game's files up to date from a server, as a local manifest
// describes them, into a storage folder:
//   checkUpdate fetches the remote version file (else the remote manifest)
//     and compares its version with the local one;
//   update fetches the remote manifest when it has not, downloads each asset
//     that is new or changed to a temporary file, checks its size and
//     SHA-256 against the manifest, and moves it below the storage folder;
//     a finished update saves the remote manifest there (it is the local one
//     from then on) and puts the storage folder and the manifest's search
//     paths below it first among the file search paths;
//   downloadFailedAssets tries the assets that failed again.
// Events go to the listeners (EventListenerAssetsManagerEx) through the
// director's event dispatcher, on the main thread.
//
// An asset path that is absolute, holds a "." or ".." component or a
// backslash, or would leave the storage folder is refused as a failed asset;
// nothing is ever written outside the storage folder.
class AssetsManagerEx : public Ref {
public:
    enum class State {
        UNCHECKED,
        PREDOWNLOAD_VERSION,
        DOWNLOADING_VERSION,
        VERSION_LOADED,
        PREDOWNLOAD_MANIFEST,
        DOWNLOADING_MANIFEST,
        MANIFEST_LOADED,
        NEED_UPDATE,
        UPDATING,
        UP_TO_DATE,
        FAIL_TO_UPDATE
    };

    // The name the manager's events are dispatched under.
    static const char* const kEventName;
    // The name a finished update saves the manifest under, in the storage folder.
    static const char* const kManifestFileName;

    // `manifestUrl` is the local manifest's file (found through the search
    // paths); `storagePath` the folder updates go to (below the writable
    // path when relative).
    static AssetsManagerEx* create(const std::string& manifestUrl, const std::string& storagePath);
    AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath);
    ~AssetsManagerEx() override;

    void checkUpdate();
    void update();
    void downloadFailedAssets();

    State getState() const { return _state; }
    // With a trailing '/'.
    const std::string& getStoragePath() const { return _storagePath; }
    const std::string& getManifestUrl() const { return _manifestUrl; }
    Manifest* getLocalManifest() const { return _localManifest; }
    Manifest* getRemoteManifest() const { return _remoteManifest; }

    // The full path an asset path stands for below the storage folder, or
    // "" when it is refused.
    std::string storedPathOf(const std::string& assetPath) const;

private:
    // An asset of the remote manifest, its path first: the round's lists
    // point into the manifest, which no fetch replaces while they are kept.
    using Entry = Manifest::Assets::value_type;
    struct Job {
        const Entry* asset = nullptr;
        std::size_t place = 0;  // in the round, which names its temporary file
        std::uint64_t received = 0;
        bool downloading = false;  // its temporary file may exist
    };

    void loadLocalManifest();
    void dispatch(int code, const std::string& assetId = "", const std::string& message = "", int curle = 0,
                  int curlm = 0);
    network::Downloader& downloader();
    void fetchVersion();
    void fetchManifest();
    void onVersion(std::vector<unsigned char>& data);
    void onManifest(std::vector<unsigned char>& data);
    void onFetchError(int curle, const std::string& why);
    void compareWithRemote(const std::string& remoteVersion);
    void startUpdate(std::vector<const Entry*> assets);
    void startNextDownloads();
    void onAssetDownloaded(const std::string& id);
    void onAssetFailed(const std::string& id, const std::string& why, int curle);
    void onAssetProgress(const std::string& id, std::uint64_t total);
    void countDone(const Job& job);
    void finishUpdate();
    std::string temporaryPathOf(const Job& job) const;

    std::string _manifestUrl;
    std::string _storagePath;
    State _state = State::UNCHECKED;
    Manifest* _localManifest = nullptr;   // retained
    Manifest* _remoteManifest = nullptr;  // retained
    bool _updateAfterCheck = false;
    std::unique_ptr<network::Downloader> _downloader;

    // The update in progress.
    std::vector<const Entry*> _queue;     // waiting to start
    std::map<std::string, Job> _running;  // downloading, by path
    std::vector<const Entry*> _failed;    // failed in this round
    std::size_t _totalFiles = 0, _doneFiles = 0;
    std::uint64_t _totalBytes = 0, _doneBytes = 0;
    unsigned _generation = 0;
};

// What an assets manager tells its listeners.
class EventAssetsManagerEx : public EventCustom {
public:
    enum class EventCode {
        ERROR_NO_LOCAL_MANIFEST,
        ERROR_DOWNLOAD_MANIFEST,
        ERROR_PARSE_MANIFEST,
        NEW_VERSION_FOUND,
        ALREADY_UP_TO_DATE,
        UPDATE_PROGRESSION,
        ASSET_UPDATED,
        ERROR_UPDATING,
        UPDATE_FINISHED,
        UPDATE_FAILED,
        ERROR_DECOMPRESS
    };

    EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager, const EventCode& code,
                         float percent = 0, float percentByFile = 0, const std::string& assetId = "",
                         const std::string& message = "", int curleCode = 0, int curlmCode = 0);

    AssetsManagerEx* getAssetsManagerEx() const { return _manager; }
    EventCode getEventCode() const { return _code; }
    float getPercent() const { return _percent; }
    float getPercentByFile() const { return _percentByFile; }
    std::string getAssetId() const { return _assetId; }
    std::string getMessage() const { return _message; }
    int getCURLECode() const { return _curleCode; }
    int getCURLMCode() const { return _curlmCode; }

private:
    // Not retained: the manager outlives the events it sends.
    AssetsManagerEx* _manager;
    EventCode _code;
    float _percent;
    float _percentByFile;
    std::string _assetId;
    std::string _message;
    int _curleCode;
    int _curlmCode;
};

// Listens to one assets manager's events (to every manager's, for a null
// manager).
class EventListenerAssetsManagerEx : public EventListenerCustom {
public:
    using Callback = std::function<void(EventAssetsManagerEx*)>;

    static EventListenerAssetsManagerEx* create(AssetsManagerEx* manager, const Callback& callback);
    EventListenerAssetsManagerEx() = default;
    bool init(const AssetsManagerEx* manager, const Callback& callback);

    bool checkAvailable() override;
    EventListenerAssetsManagerEx* clone() override;

private:
    // Only compared with the events' manager, never called.
    const AssetsManagerEx* _manager = nullptr;
    Callback _onAssetsManagerEvent;
};

} // namespace extension
} // namespace cocos2d
