#pragma once

#include <functional>
#include <string>

#include "base/Event.h"
#include "base/EventListener.h"

namespace cocos2d {
namespace extension {

// The list of a game's remote assets and their versions. Only an assets
// manager makes one; nothing is read here yet.
class Manifest : public Ref {
public:
    Manifest() = default;
};

// Brings a game's files up to date from a server, as a local manifest file
// describes them, into a storage folder. Only the manifest's path and the
// storage folder are kept here: nothing is checked or downloaded yet.
class AssetsManagerEx : public Ref {
public:
    static AssetsManagerEx* create(const std::string& manifestUrl, const std::string& storagePath);

    AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath)
        : _manifestUrl(manifestUrl), _storagePath(storagePath) {}

    const std::string& getManifestUrl() const { return _manifestUrl; }
    const std::string& getStoragePath() const { return _storagePath; }

private:
    std::string _manifestUrl;
    std::string _storagePath;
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
    const std::string& getAssetId() const { return _assetId; }
    const std::string& getMessage() const { return _message; }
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

// Listens to one assets manager's events.
class EventListenerAssetsManagerEx : public EventListenerCustom {
public:
    EventListenerAssetsManagerEx() = default;
};

} // namespace extension
} // namespace cocos2d
