#pragma once

// The UI actions of studio files: one manager hands out named action
// objects, each animating the nodes of one UI file. Playing, the nodes' frames
// and loading come with the UI actions.

#include <string>
#include <unordered_map>

#include "base/Ref.h"
#include "base/Vector.h"

namespace cocostudio {

// A reader of the studio's binary exports, and one node of such an export.
// This engine reads no binary exports: nothing makes either.
class CocoLoader {};
struct stExpCocoNode {};

// The frames of one node of an action.
class ActionNode : public cocos2d::Ref {};

class ActionObject : public cocos2d::Ref {
public:
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    // Binary exports are not read: always false, nothing changes.
    bool initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* node, cocos2d::Ref* root);

private:
    bool _loop = false;
};

// The actions of the UI files loaded, by file. One instance, made on first
// use; destroyInstance releases it, so whatever was paired with it is
// forgotten with it.
class ActionManagerEx : public cocos2d::Ref {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();

    // Forgets every action loaded.
    void releaseActions() { _actionDic.clear(); }

private:
    std::unordered_map<std::string, cocos2d::Vector<ActionObject*>> _actionDic;
};

}  // namespace cocostudio
