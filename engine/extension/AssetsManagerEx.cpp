#include "extension/AssetsManagerEx.h"

namespace cocos2d {
namespace extension {

AssetsManagerEx* AssetsManagerEx::create(const std::string& manifestUrl, const std::string& storagePath) {
    auto* manager = new AssetsManagerEx(manifestUrl, storagePath);
    manager->autorelease();
    return manager;
}

EventAssetsManagerEx::EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager,
                                           const EventCode& code, float percent, float percentByFile,
                                           const std::string& assetId, const std::string& message, int curleCode,
                                           int curlmCode)
    : EventCustom(eventName),
      _manager(manager),
      _code(code),
      _percent(percent),
      _percentByFile(percentByFile),
      _assetId(assetId),
      _message(message),
      _curleCode(curleCode),
      _curlmCode(curlmCode) {}

} // namespace extension
} // namespace cocos2d
