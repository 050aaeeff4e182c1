/*
 * Builds the nodes a bone can show, keeps them in a list with one index for the shown entry, and
 * moves their collision contours. Display data becomes a skin, plus a collider detector when the
 * texture data of that name has contours; a node given directly is wrapped as it is. Changes that
 * affect the shown entry end in show(), which sets the node's visibility, binds a skin to the bone
 * and hands the node over. The bone is not retained, so it is fetched and checked for null before
 * its methods are called.
 */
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
    // Set here because initWithSpriteFrame() below, unlike the two overridden init methods, does
    // not record a name.
    skin->setDisplayName(data.displayName);
    bool loaded = false;
    // The file decides the branch: when it exists but does not load, the sprite frame of that name
    // is not tried and the skin stays empty.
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

// The decorative display of display data: its node, and the collider
// bodies of the texture data of its name, if that has contours.
DecorativeDisplay* makeDecorativeDisplay(DisplayData* displayData, Bone* bone) {
    // The display data must not be null. A null result means an object could not be allocated, and
    // the callers then add no entry.
    cocos2d::Node* node = makeDisplayNode(*displayData);
    if (!node) return nullptr;
    DecorativeDisplay* display = DecorativeDisplay::create();
    if (!display) return nullptr;
    display->setDisplayData(displayData);
    display->setDisplay(node);
    TextureData* texture = ArmatureDataManager::getInstance()->getTextureData(displayData->displayName);
    if (texture && !texture->contourDataList.empty()) {
        ColliderDetector* detector = ColliderDetector::create(bone);
        if (detector) {
            detector->addContourDataList(texture->contourDataList);
            display->setColliderDetector(detector);
        }
    }
    return display;
}

}  // namespace

// --- Skin ---------------------------------------------------------------------------

Skin* Skin::create() { return createAutoreleased<Skin>(); }

Skin* Skin::create(const std::string& fileName) {
    Skin* skin = create();
    if (skin && !skin->initWithFile(fileName)) {
        cocos2d::log("Skin: no image \"%s\"", fileName.c_str());
        skin->init();
    }
    return skin;
}

Skin* Skin::createWithSpriteFrameName(const std::string& spriteFrameName) {
    Skin* skin = create();
    return skin && skin->initWithSpriteFrameName(spriteFrameName) ? skin : nullptr;
}

bool Skin::initWithFile(const std::string& filename) {
    // Recorded before loading, so a skin whose image fails to load still tells which name it was
    // asked for.
    _displayName = filename;
    return Sprite::initWithFile(filename);
}

bool Skin::initWithSpriteFrameName(const std::string& spriteFrameName) {
    _displayName = spriteFrameName;
    return Sprite::initWithSpriteFrameName(spriteFrameName);
}

cocos2d::Mat4 Skin::getNodeToWorldTransformAR() const {
    cocos2d::Mat4 transform = getNodeToWorldTransform();
    const cocos2d::Vec2& anchor = getAnchorPointInPoints();
    cocos2d::Mat4 toAnchor;
    // Elements 12 and 13 are the x and y translation of a column-major matrix. Multiplying on the
    // right applies the offset in the skin's own space, before the world transform: an anchor at
    // (20, 10) points in a skin merely moved by (100, 50) ends at (120, 60).
    toAnchor.m[12] = anchor.x;
    toAnchor.m[13] = anchor.y;
    return transform * toAnchor;
}

void Skin::updateArmatureTransform() {
    Bone* bone = _bone.get();
    // This places the armature's bones, not just this skin's; without a bone or an armature
    // nothing happens.
    if (Armature* armature = bone ? bone->getArmature() : nullptr) armature->updateBoneTransforms();
}

// --- DecorativeDisplay --------------------------------------------------------------

DecorativeDisplay::~DecorativeDisplay() {
    cocos2d::safeRelease(_display);
    cocos2d::safeRelease(_displayData);
    cocos2d::safeRelease(_colliderDetector);
}

void DecorativeDisplay::setColliderDetector(ColliderDetector* detector) {
    cocos2d::retainAssign(_colliderDetector, detector);
}

// --- ColliderBody and ColliderDetector -----------------------------------------------

ColliderBody* ColliderBody::create(ContourData* contourData) {
    if (!contourData) return nullptr;
    auto* body = new (std::nothrow) ColliderBody();
    if (!body) return nullptr;
    body->autorelease();
    // Retained because calculate() reads the original vertices from the contour data on each call;
    // the destructor releases it.
    contourData->retain();
    body->_contourData = contourData;
    body->_calculatedVertexList = contourData->vertexList;
    return body;
}

ColliderBody::~ColliderBody() { cocos2d::safeRelease(_contourData); }

void ColliderBody::calculate(const cocos2d::Mat4& transform) {
    // Each pass starts from the contour's own vertices, not the last results, so transforms do not
    // add up: a vertex at x 10 moved by 5 gives 15 however often it is called.
    const std::vector<cocos2d::Vec2>& vertices = _contourData->vertexList;
    _calculatedVertexList.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        cocos2d::Vec3 point(vertices[i].x, vertices[i].y, 0.0f);
        transform.transformPoint(&point);
        _calculatedVertexList[i] = cocos2d::Vec2(point.x, point.y);
    }
}

ColliderDetector* ColliderDetector::create() { return createAutoreleased<ColliderDetector>(); }

ColliderDetector* ColliderDetector::create(Bone* bone) {
    ColliderDetector* detector = create();
    if (detector) detector->init(bone);
    return detector;
}

bool ColliderDetector::init(Bone* bone) {
    _colliderBodyList.clear();
    _bone = bone;
    return true;
}

void ColliderDetector::addContourData(ContourData* contourData) {
    if (ColliderBody* body = ColliderBody::create(contourData)) _colliderBodyList.pushBack(body);
}

void ColliderDetector::addContourDataList(const cocos2d::Vector<ContourData*>& contourDataList) {
    for (ContourData* contour : contourDataList) addContourData(contour);
}

void ColliderDetector::updateTransform(const cocos2d::Mat4& transform) {
    // The active flag is not looked at here; it is for the caller to heed.
    for (ColliderBody* body : _colliderBodyList) body->calculate(transform);
}

// --- DisplayManager -----------------------------------------------------------------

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
    DecorativeDisplay* display = makeDecorativeDisplay(displayData, _bone.get());
    if (!display) return;
    // An appended display is not shown by itself, not even the first one, as the index stays where
    // it was. With two entries, index 1 replaces the second, while 2 or -1 appends.
    if (index >= 0 && index < static_cast<int>(_decoDisplayList.size())) {
        _decoDisplayList.replace(index, display);
        // The bone still has the replaced entry's node, so the new one must be handed over.
        if (index == _displayIndex) show();
    } else {
        _decoDisplayList.pushBack(display);
    }
}

void DisplayManager::addDisplay(cocos2d::Node* node, int index) {
    Bone* bone = _bone.get();
    // A node whose parent is this very bone passes, so one the bone already shows can be added
    // again.
    if (node && node->getParent() && node->getParent() != bone) {
        cocos2d::log("Bone display: the node has a parent of its own");
        return;
    }
    // Either case would make a node its own descendant, and walking the tree would not end.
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
    // Removing the shown entry leaves nothing shown. Removing an earlier one shifts the list, so
    // the index follows: with 2 shown, removing 0 makes it 1, still the same display, and the bone
    // needs no update.
    if (index == _displayIndex) {
        _displayIndex = -1;
        show();
    } else if (index < _displayIndex) {
        --_displayIndex;
    }
}

void DisplayManager::initDisplayList(BoneData* boneData) {
    _decoDisplayList.clear();
    _displayIndex = -1;
    if (boneData)
        for (DisplayData* data : boneData->displayDataList)
            if (DecorativeDisplay* display = makeDecorativeDisplay(data, _bone.get())) _decoDisplayList.pushBack(display);
    // With the index at -1 this hands the bone a null node, so it no longer shows one from the old
    // list.
    show();
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    // The size is cast to int because an unsigned comparison would turn -1 into a huge number and
    // refuse it. A list of three takes -1 to 2.
    if (index < -1 || index >= static_cast<int>(_decoDisplayList.size())) {
        cocos2d::log("Bone display: no display at index %d", index);
        return;
    }
    if (index == _displayIndex && !force && !_forceChangeDisplay) return;
    _displayIndex = index;
    show();
}

void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    for (int i = 0; i < static_cast<int>(_decoDisplayList.size()); ++i) {
        DecorativeDisplay* display = _decoDisplayList.at(i);
        // Either name is enough, and the first entry that matches wins. Without a match the shown
        // display stays, and nothing is logged.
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
    // Whatever is not an armature counts as a sprite, including a plain node added directly.
    return CS_DISPLAY_SPRITE;
}

void DisplayManager::setCurrentDecorativeDisplay(DecorativeDisplay* display) {
    if (!display) {
        changeDisplayWithIndex(-1, false);
        return;
    }
    // Entries are compared by pointer, so another display with the same node or data does not
    // match.
    for (int i = 0; i < static_cast<int>(_decoDisplayList.size()); ++i)
        if (_decoDisplayList.at(i) == display) {
            changeDisplayWithIndex(i, false);
            return;
        }
    cocos2d::log("Bone display: the display is not one of this bone's");
}

bool DisplayManager::containPoint(const cocos2d::Vec2& point) const {
    cocos2d::Node* node = getDisplayRenderNode();
    if (!node || !_visible || !node->isVisible()) return false;
    return node->coversPoint(node->convertToNodeSpace(point));
}

cocos2d::Vec2 DisplayManager::getAnchorPoint() const {
    cocos2d::Node* node = getDisplayRenderNode();
    return node ? node->getAnchorPoint() : cocos2d::Vec2::ZERO;
}

cocos2d::Vec2 DisplayManager::getAnchorPointInPoints() const {
    cocos2d::Node* node = getDisplayRenderNode();
    return node ? node->getAnchorPointInPoints() : cocos2d::Vec2::ZERO;
}

cocos2d::Size DisplayManager::getContentSize() const {
    cocos2d::Node* node = getDisplayRenderNode();
    return node ? node->getContentSize() : cocos2d::Size::ZERO;
}

cocos2d::Rect DisplayManager::getBoundingBox() const {
    cocos2d::Node* node = getDisplayRenderNode();
    return node ? node->getBoundingBox() : cocos2d::Rect::ZERO;
}

void DisplayManager::setVisible(bool visible) {
    // Stored even when nothing is shown, since show() applies it to the next node.
    _visible = visible;
    if (cocos2d::Node* node = getDisplayRenderNode()) node->setVisible(visible);
}

void DisplayManager::show() {
    cocos2d::Node* node = getDisplayRenderNode();
    if (node) node->setVisible(_visible);
    // The skin needs its bone for updateArmatureTransform(). Other nodes, and null, fail the cast
    // and are left alone.
    if (auto* skin = dynamic_cast<Skin*>(node)) skin->setBone(_bone.get());
    if (Bone* bone = _bone.get()) bone->setDisplayNode(node);
}

}  // namespace cocostudio
