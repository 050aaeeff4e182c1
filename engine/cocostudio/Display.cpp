#include "cocostudio/Display.h"

#include <new>

#include "2d/SpriteFrameCache.h"
#include "base/Console.h"
#include "platform/FileUtils.h"
#include "cocostudio/Armature.h"

namespace cocostudio {

namespace {

// The node a display's data stands for: a skin showing the image file of
// that name, else the sprite frame of that name; an empty skin when neither
// loads (logged), so the bone still has its display.
cocos2d::Node* makeDisplayNode(const DisplayData& data) {
    auto* skin = new (std::nothrow) Skin();
    if (!skin) return nullptr;
    skin->autorelease();
    bool loaded = false;
    if (cocos2d::FileUtils::getInstance()->isFileExist(data.displayName)) {
        loaded = skin->initWithFile(data.displayName);
    } else if (cocos2d::SpriteFrame* frame =
                   cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(data.displayName)) {
        loaded = skin->initWithSpriteFrame(frame);
    }
    if (!loaded) {
        cocos2d::log("Armature display \"%s\": no sprite frame or image of that name", data.displayName.c_str());
        skin->init();
    }
    return skin;
}

}  // namespace

DecorativeDisplay::~DecorativeDisplay() {
    cocos2d::safeRelease(_display);
    cocos2d::safeRelease(_displayData);
}

DisplayManager* DisplayManager::create(Bone* bone) {
    auto* manager = new (std::nothrow) DisplayManager();
    if (!manager) return nullptr;
    manager->init(bone);
    manager->autorelease();
    return manager;
}

DisplayManager::~DisplayManager() = default;

bool DisplayManager::init(Bone* bone) {
    _bone = bone;
    return true;
}

void DisplayManager::addDisplay(DisplayData* displayData, int index) {
    if (!displayData) {
        cocos2d::log("Bone display: no display data given");
        return;
    }
    cocos2d::Node* node = makeDisplayNode(*displayData);
    if (!node) return;
    DecorativeDisplay* display = DecorativeDisplay::create();
    display->setDisplayData(displayData);
    display->setDisplay(node);
    if (index >= 0 && index < static_cast<int>(_decoDisplayList.size())) {
        _decoDisplayList.replace(index, display);
        if (index == _displayIndex) show();
    } else {
        _decoDisplayList.pushBack(display);
    }
}

void DisplayManager::addDisplay(cocos2d::Node* node, int index) {
    Bone* bone = _bone.get();
    if (node && node->getParent() && node->getParent() != bone) {
        cocos2d::log("Bone display: the node has a parent of its own");
        return;
    }
    if (node && bone && (static_cast<cocos2d::Node*>(bone) == node || node == bone->getArmature())) {
        cocos2d::log("Bone display: a bone cannot show itself or its armature");
        return;
    }
    DecorativeDisplay* display = DecorativeDisplay::create();
    display->setDisplay(node);
    if (index >= 0 && index < static_cast<int>(_decoDisplayList.size())) {
        _decoDisplayList.replace(index, display);
        if (index == _displayIndex) show();
    } else {
        _decoDisplayList.pushBack(display);
    }
}

void DisplayManager::removeDisplay(int index) {
    if (index < 0 || index >= static_cast<int>(_decoDisplayList.size())) return;
    _decoDisplayList.erase(index);
    if (index == _displayIndex) {
        _displayIndex = -1;
        show();
    } else if (index < _displayIndex) {
        --_displayIndex;
    }
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    if (index < -1 || index >= static_cast<int>(_decoDisplayList.size())) {
        cocos2d::log("Bone display: no display at index %d", index);
        return;
    }
    if (index == _displayIndex && !force) return;
    _displayIndex = index;
    show();
}

void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    for (int i = 0; i < static_cast<int>(_decoDisplayList.size()); ++i) {
        DecorativeDisplay* display = _decoDisplayList.at(i);
        bool named = (display->getDisplayData() && display->getDisplayData()->displayName == name) ||
                     (display->getDisplay() && display->getDisplay()->getName() == name);
        if (named) {
            changeDisplayWithIndex(i, force);
            return;
        }
    }
}

cocos2d::Node* DisplayManager::getDisplayRenderNode() const {
    DecorativeDisplay* display = getCurrentDecorativeDisplay();
    return display ? display->getDisplay() : nullptr;
}

int DisplayManager::getDisplayRenderNodeType() const {
    cocos2d::Node* node = getDisplayRenderNode();
    if (!node) return CS_DISPLAY_MAX;
    if (dynamic_cast<Armature*>(node)) return CS_DISPLAY_ARMATURE;
    return CS_DISPLAY_SPRITE;
}

void DisplayManager::show() {
    if (Bone* bone = _bone.get()) bone->setDisplayNode(getDisplayRenderNode());
}

}  // namespace cocostudio
