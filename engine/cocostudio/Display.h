#pragma once

// What a bone shows and what it collides with.

#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "math/Mat4.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "cocostudio/ArmatureData.h"
#include "cocostudio/WeakPtr.h"

namespace cocostudio {

class Bone;
class ColliderDetector;

// A sprite bound to a bone: what a bone shows for display data.
class Skin : public cocos2d::Sprite {
public:
    static Skin* create();
    // The image file of that name; an empty skin when it does not load
    // (logged).
    static Skin* create(const std::string& fileName);
    // Null when the sprite frame cache has no frame of that name.
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);

    using cocos2d::Sprite::initWithFile;
    bool initWithFile(const std::string& filename) override;
    bool initWithSpriteFrameName(const std::string& spriteFrameName) override;

    // Not retained.
    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone.get(); }
    // The file or sprite frame name it was made from.
    const std::string& getDisplayName() const { return _displayName; }
    void setDisplayName(const std::string& name) { _displayName = name; }
    // Its node-to-world transform moved to its anchor point: where the
    // anchor is in the world, with the skin's axes.
    cocos2d::Mat4 getNodeToWorldTransformAR() const;
    // Places its bone's armature's bones now, so that its transforms are
    // current before the next draw does it.
    void updateArmatureTransform();

private:
    WeakPtr<Bone> _bone;
    std::string _displayName;
};

// One display of a bone: the node shown and the data it was made from
// (null for a node given as it is). Both retained.
class DecorativeDisplay : public cocos2d::Ref {
public:
    static DecorativeDisplay* create() { return createAutoreleased<DecorativeDisplay>(); }
    ~DecorativeDisplay() override;

    void setDisplay(cocos2d::Node* display) { cocos2d::retainAssign(_display, display); }
    cocos2d::Node* getDisplay() const { return _display; }
    void setDisplayData(DisplayData* data) { cocos2d::retainAssign(_displayData, data); }
    DisplayData* getDisplayData() const { return _displayData; }
    // What it collides with: made from the contours of the texture data
    // named as its display data (none without). Retained.
    void setColliderDetector(ColliderDetector* detector);
    ColliderDetector* getColliderDetector() const { return _colliderDetector; }
    bool init() { return true; }

private:
    cocos2d::Node* _display = nullptr;
    DisplayData* _displayData = nullptr;
    ColliderDetector* _colliderDetector = nullptr;
};

// The displays of one bone, and which of them it shows.
class DisplayManager : public cocos2d::Ref {
public:
    static DisplayManager* create(Bone* bone);
    ~DisplayManager() override;

    bool init(Bone* bone);

    // An index within the list replaces that display; any other appends.
    // A node that has a parent of its own is refused (logged), as is null
    // data; a null node adds an empty display.
    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(cocos2d::Node* display, int index);
    void removeDisplay(int index);
    // The displays of the bone data's display data, in place of those the
    // manager has (null: none); nothing is shown.
    void initDisplayList(BoneData* boneData);
    // -1 shows nothing; an index outside the list changes nothing.
    // Showing the display shown already does nothing unless forced.
    void changeDisplayWithIndex(int index, bool force);
    // The first display whose data or node has that name.
    void changeDisplayWithName(const std::string& name, bool force);
    // When set, every change shows its display anew, as if forced.
    void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    bool isForceChangeDisplay() const { return _forceChangeDisplay; }
    // Shows that display, if the list has it; null shows none.
    void setCurrentDecorativeDisplay(DecorativeDisplay* display);

    const cocos2d::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }
    DecorativeDisplay* getDecorativeDisplayByIndex(int index) const { return _decoDisplayList.at(index); }
    DecorativeDisplay* getCurrentDecorativeDisplay() const { return _decoDisplayList.at(_displayIndex); }
    int getCurrentDisplayIndex() const { return _displayIndex; }
    cocos2d::Node* getDisplayRenderNode() const;
    // A DisplayType; CS_DISPLAY_MAX when nothing is shown.
    int getDisplayRenderNodeType() const;

    // Whether the shown display covers the point, in world space (false
    // when nothing visible is shown).
    bool containPoint(const cocos2d::Vec2& point) const;
    bool containPoint(float x, float y) const { return containPoint(cocos2d::Vec2(x, y)); }
    // The shown display node's (zero when none is shown).
    cocos2d::Vec2 getAnchorPoint() const;
    cocos2d::Vec2 getAnchorPointInPoints() const;
    cocos2d::Size getContentSize() const;
    // In the bone's space.
    cocos2d::Rect getBoundingBox() const;
    // Whether the displays are visible; kept across changes of display.
    void setVisible(bool visible);
    bool isVisible() const { return _visible; }

private:
    // Shows the current display's node on the bone.
    void show();

    WeakPtr<Bone> _bone;
    cocos2d::Vector<DecorativeDisplay*> _decoDisplayList;
    int _displayIndex = -1;
    bool _forceChangeDisplay = false;
    bool _visible = true;
};

// Collision shapes of displays. Filters are not used here (there is no
// physics world to filter for).
class ColliderFilter : public cocos2d::Ref {};

// One contour of a display, and its vertices where the display is now.
class ColliderBody : public cocos2d::Ref {
public:
    // Null for null contour data.
    static ColliderBody* create(ContourData* contourData);
    ~ColliderBody() override;

    ContourData* getContourData() const { return _contourData; }
    // The contour's vertices through the last transform given (as they are
    // until one is).
    const std::vector<cocos2d::Vec2>& getCalculatedVertexList() const { return _calculatedVertexList; }
    void calculate(const cocos2d::Mat4& transform);

private:
    ContourData* _contourData = nullptr;
    std::vector<cocos2d::Vec2> _calculatedVertexList;
};

// The collider bodies of one display of a bone. While active, the armature
// moves their vertices with the bone each time it places it: the vertices
// are then in the armature's space.
class ColliderDetector : public cocos2d::Ref {
public:
    static ColliderDetector* create();
    static ColliderDetector* create(Bone* bone);

    bool init() { return init(nullptr); }
    bool init(Bone* bone);

    // One body per contour.
    void addContourData(ContourData* contourData);
    void addContourDataList(const cocos2d::Vector<ContourData*>& contourDataList);
    void removeAll() { _colliderBodyList.clear(); }
    const cocos2d::Vector<ColliderBody*>& getColliderBodyList() const { return _colliderBodyList; }

    void setActive(bool active) { _active = active; }
    bool getActive() const { return _active; }
    // Not retained.
    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone.get(); }
    // Every body's vertices through `transform`.
    void updateTransform(const cocos2d::Mat4& transform);

private:
    cocos2d::Vector<ColliderBody*> _colliderBodyList;
    WeakPtr<Bone> _bone;
    bool _active = true;
};

}  // namespace cocostudio
