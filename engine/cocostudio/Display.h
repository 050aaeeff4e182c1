#pragma once

// What a bone shows and what it collides with.

#include <string>

#include "2d/Sprite.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "cocostudio/ArmatureData.h"
#include "cocostudio/WeakPtr.h"

namespace cocostudio {

class Bone;
class ColliderDetector;

// A sprite bound to a bone.
class Skin : public cocos2d::Sprite {};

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
    // No display here collides: collider data is not read.
    ColliderDetector* getColliderDetector() const { return nullptr; }

private:
    cocos2d::Node* _display = nullptr;
    DisplayData* _displayData = nullptr;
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
    // -1 shows nothing; an index outside the list changes nothing.
    // Showing the display shown already does nothing unless forced.
    void changeDisplayWithIndex(int index, bool force);
    // The first display whose data or node has that name.
    void changeDisplayWithName(const std::string& name, bool force);

    const cocos2d::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }
    DecorativeDisplay* getDecorativeDisplayByIndex(int index) const { return _decoDisplayList.at(index); }
    DecorativeDisplay* getCurrentDecorativeDisplay() const { return _decoDisplayList.at(_displayIndex); }
    int getCurrentDisplayIndex() const { return _displayIndex; }
    cocos2d::Node* getDisplayRenderNode() const;
    // A DisplayType; CS_DISPLAY_MAX when nothing is shown.
    int getDisplayRenderNodeType() const;

private:
    // Shows the current display's node on the bone.
    void show();

    WeakPtr<Bone> _bone;
    cocos2d::Vector<DecorativeDisplay*> _decoDisplayList;
    int _displayIndex = -1;
};

// Collision shapes of displays: no display has any here (collider data is
// not read), so these are never made by the runtime.
class ColliderFilter : public cocos2d::Ref {};

class ColliderBody : public cocos2d::Ref {};

class ColliderDetector : public cocos2d::Ref {};

}  // namespace cocostudio
