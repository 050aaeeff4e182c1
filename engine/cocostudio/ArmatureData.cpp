#include "cocostudio/ArmatureData.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "2d/SpriteFrameCache.h"
#include "base/AsyncTaskPool.h"
#include "base/DirectorProtocol.h"
#include "base/KeepAlive.h"
#include "cocostudio/ArmatureFileReader.h"
#include "platform/FileUtils.h"

namespace cocostudio {

namespace {
ArmatureDataManager* instance = nullptr;
}

void BaseData::copy(const BaseData* other) {
    if (!other || other == this) return;
    x = other->x;
    y = other->y;
    zOrder = other->zOrder;
    skewX = other->skewX;
    skewY = other->skewY;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    tweenRotate = other->tweenRotate;
    isUseColorInfo = other->isUseColorInfo;
    a = other->a;
    r = other->r;
    g = other->g;
    b = other->b;
}

void BaseData::setColor(const cocos2d::Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

cocos2d::Color4B BaseData::getColor() const {
    return cocos2d::Color4B(static_cast<cocos2d::GLubyte>(r), static_cast<cocos2d::GLubyte>(g), static_cast<cocos2d::GLubyte>(b),
                            static_cast<cocos2d::GLubyte>(a));
}

void ArmatureData::addBoneData(BoneData* boneData) {
    if (!boneData) return;
    if (!boneDataDic.at(boneData->name)) boneNames.push_back(boneData->name);
    boneDataDic.insert(boneData->name, boneData);
}

void MovementBoneData::addFrameData(FrameData* frameData) {
    if (!frameData) return;
    // Found by halving: a file's frames come in order, and a search from
    // the front would cost each the frames before it.
    auto at = std::lower_bound(frameList.begin(), frameList.end(), frameData->frameID,
                               [](const FrameData* present, int frameID) { return present->frameID < frameID; });
    const auto index = at - frameList.begin();
    if (at != frameList.end() && (*at)->frameID == frameData->frameID)
        frameList.replace(index, frameData);
    else
        frameList.insert(index, frameData);
}

void MovementData::addMovementBoneData(MovementBoneData* movBoneData) {
    if (movBoneData) movBoneDataDic.insert(movBoneData->name, movBoneData);
}

void AnimationData::addMovement(MovementData* movData) {
    if (!movData) return;
    if (!movementDataDic.at(movData->name)) movementNames.push_back(movData->name);
    movementDataDic.insert(movData->name, movData);
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!instance) instance = new (std::nothrow) ArmatureDataManager();
    return instance;
}

void ArmatureDataManager::destroyInstance() {
    ArmatureDataManager* gone = instance;
    instance = nullptr;
    if (gone) gone->release();
}

void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* data,
                                          const std::string& configFilePath) {
    if (!data) return;
    _armatureDatas.insert(id, data);
    if (!configFilePath.empty()) _fileRecords[configFilePath].armatures.push_back(id);
}

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* data,
                                           const std::string& configFilePath) {
    if (!data) return;
    _animationDatas.insert(id, data);
    if (!configFilePath.empty()) _fileRecords[configFilePath].animations.push_back(id);
}

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* data, const std::string& configFilePath) {
    if (!data) return;
    _textureDatas.insert(id, data);
    if (!configFilePath.empty()) _fileRecords[configFilePath].textures.push_back(id);
}

void ArmatureDataManager::addFileContents(const std::string& configFilePath, ArmatureFileContents& contents) {
    // Recorded even when it held nothing, so it is not read again.
    _fileRecords[configFilePath];
    for (ArmatureData* armature : contents.armatures) addArmatureData(armature->name, armature, configFilePath);
    for (AnimationData* animation : contents.animations)
        addAnimationData(animation->name, animation, configFilePath);
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    _autoLoadSpriteFile = true;
    if (_fileRecords.contains(configFilePath)) return;
    ArmatureFileContents contents;
    if (readArmatureFile(configFilePath, &contents)) addFileContents(configFilePath, contents);
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
    addArmatureFileInfo(configFilePath);
    _autoLoadSpriteFile = false;
}

void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string& configFilePath) {
    if (!plistPath.empty()) cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto found = _fileRecords.find(configFilePath);
    if (found == _fileRecords.end()) return;
    FileRecords records = std::move(found->second);
    _fileRecords.erase(found);
    for (const std::string& id : records.armatures) removeArmatureData(id);
    for (const std::string& id : records.animations) removeAnimationData(id);
    for (const std::string& id : records.textures) removeTextureData(id);
}

// --- asynchronous loading ---------------------------------------------------------

// One load between its start and its completion. Made, run to its end and
// dropped on the main thread; the worker sees only the parsed file.
struct ArmatureDataManager::AsyncLoad {
    WeakPtr<ArmatureDataManager> manager;
    // Given by the five-argument form; none: the displays load their own
    // images. The load's own, whatever other loads do meanwhile.
    std::optional<SpriteSheet> sheet;
    std::string configFilePath;
    std::shared_ptr<ParsedArmatureFile> parsed;
    cocos2d::Ref* target = nullptr;  // retained until the load is done or dropped
    cocos2d::SEL_SCHEDULE selector = nullptr;
    // The frame it started in: it finishes in a later one.
    unsigned int frame = 0;
    bool finished = false;

    // Finishes the load, unless the frame it started in is still running
    // (the worker can be that quick): then at the end of the next tick.
    static void deliver(std::shared_ptr<AsyncLoad> load) {
        cocos2d::DirectorProtocol* director = cocos2d::DirectorProtocol::current();
        if (director && director->getTotalFrames() == load->frame) {
            director->getScheduler()->performFunctionInCocosThread([load] { deliver(load); });
            return;
        }
        if (ArmatureDataManager* owner = load->manager.get()) owner->finishAsyncLoad(*load);
    }

    AsyncLoad() = default;
    AsyncLoad(const AsyncLoad&) = delete;
    AsyncLoad& operator=(const AsyncLoad&) = delete;
    // A load dropped unfinished (by the pool, or for want of a director)
    // no longer counts towards the progress of the others.
    ~AsyncLoad() {
        ArmatureDataManager* owner = manager.get();
        if (!finished && owner && owner->_asyncLoadsStarted > 0) {
            --owner->_asyncLoadsStarted;
            if (owner->_asyncLoadsDone >= owner->_asyncLoadsStarted) owner->_asyncLoadsStarted = owner->_asyncLoadsDone = 0;
        }
        cocos2d::safeRelease(target);
    }
};

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, cocos2d::Ref* target,
                                                   cocos2d::SEL_SCHEDULE selector) {
    startAsyncLoad(std::nullopt, configFilePath, target, selector);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, cocos2d::Ref* target,
                                                   cocos2d::SEL_SCHEDULE selector) {
    startAsyncLoad(SpriteSheet{imagePath, plistPath}, configFilePath, target, selector);
}

void ArmatureDataManager::startAsyncLoad(std::optional<SpriteSheet> sheet, const std::string& configFilePath,
                                         cocos2d::Ref* target, cocos2d::SEL_SCHEDULE selector) {
    auto load = std::make_shared<AsyncLoad>();
    load->manager = this;
    load->sheet = std::move(sheet);
    load->configFilePath = configFilePath;
    if (cocos2d::DirectorProtocol* director = cocos2d::DirectorProtocol::current())
        load->frame = director->getTotalFrames();
    // Said when asked for, as the synchronous forms say it: loads finish in
    // whatever order the frames allow.
    _autoLoadSpriteFile = !load->sheet;
    if (target && selector) {
        load->target = target;
        target->retain();
        load->selector = selector;
    }
    // The file is looked up here (FileUtils is the main thread's); a file
    // loaded already is not read again.
    std::string fullPath;
    if (!_fileRecords.contains(configFilePath)) {
        auto* files = cocos2d::FileUtils::getInstance();
        fullPath = files->fullPathForFilename(configFilePath);
        if (!fullPath.empty() && !files->isFileExist(fullPath)) fullPath.clear();
    }
    ++_asyncLoadsStarted;
    // The worker's task holds only the parsed file: engine objects are
    // retained and released on the main thread alone.
    auto parsed = std::make_shared<std::shared_ptr<ParsedArmatureFile>>();
    auto parse = [parsed, configFilePath, fullPath, loaded = _fileRecords.contains(configFilePath)] {
        if (!loaded) *parsed = parseArmatureFile(configFilePath, fullPath);
    };
    auto done = [load, parsed](void*) {
        load->parsed = std::move(*parsed);
        AsyncLoad::deliver(load);
    };
    cocos2d::AsyncTaskPool::getInstance()->enqueue(cocos2d::AsyncTaskPool::TaskType::TASK_IO, std::move(done),
                                                   nullptr, std::move(parse));
}

void ArmatureDataManager::finishAsyncLoad(AsyncLoad& load) {
    cocos2d::KeepAlive<ArmatureDataManager> keep(this);
    if (load.sheet) addSpriteFrameFromFile(load.sheet->plistPath, load.sheet->imagePath, load.configFilePath);
    if (load.parsed && !_fileRecords.contains(load.configFilePath)) {
        ArmatureFileContents contents;
        if (readParsedArmatureFile(*load.parsed, &contents)) addFileContents(load.configFilePath, contents);
    }
    load.finished = true;
    ++_asyncLoadsDone;
    const float progress = static_cast<float>(_asyncLoadsDone) / static_cast<float>(_asyncLoadsStarted);
    if (_asyncLoadsDone >= _asyncLoadsStarted) _asyncLoadsStarted = _asyncLoadsDone = 0;
    if (load.target) {
        // Called once; the load lets its target go afterwards.
        cocos2d::Ref* target = std::exchange(load.target, nullptr);
        (target->*load.selector)(progress);
        target->release();
    }
}

const ArmatureDataManager::FileRecords* ArmatureDataManager::recordsOfFile(const std::string& configFilePath) const {
    auto found = _fileRecords.find(configFilePath);
    return found == _fileRecords.end() ? nullptr : &found->second;
}

}  // namespace cocostudio
