#pragma once

// The UI actions of studio files: one manager loads the actions of UI files
// (docs/file-formats.md, "UI action files") and hands out named action objects, each
// animating nodes of one UI by key frames.

#include <rapidjson/fwd.h>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"

namespace cocos2d {
class CallFunc;
class Node;
}  // namespace cocos2d

namespace cocostudio {

// A reader of the studio's binary exports, and one node of such an export.
// This engine reads no binary exports: nothing makes either.
class CocoLoader {};
struct stExpCocoNode {};

// The key frames of one node of an action, one track per property. Between
// two key frames of a property its value moves linearly (visibility jumps
// at each key frame); before a property's first key frame the node keeps
// its own value, after its last it holds that key's.
class ActionNode : public cocos2d::Ref {
public:
    enum class Property { X, Y, ScaleX, ScaleY, Rotation, Opacity, Visible };
    static constexpr std::size_t kPropertyCount = 7;

    ActionNode() = default;
    ~ActionNode() override;

    // The node animated, retained; null for none.
    void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _node; }
    // Key frames of a property come in rising frame order; one at or before
    // the last is refused.
    bool addKeyFrame(Property property, int frameIndex, float value);
    // The last key frame of any property (0 without any).
    int getLastFrameIndex() const;
    // Gives the node each property's value at `frame` (a fraction of frames).
    void updateToFrame(float frame);

private:
    struct Key {
        int frame;
        float value;
    };
    cocos2d::Node* _node = nullptr;
    std::array<std::vector<Key>, kPropertyCount> _tracks;
};

// Plays its action nodes over time: frame i is reached i unit times (0.1 s
// by default) after the start, and the action ends at its last key frame, or
// starts over when it loops. While playing it is stepped at every frame of
// the director's scheduler.
class ActionObject : public cocos2d::Ref {
public:
    ActionObject() = default;
    ~ActionObject() override;

    // Null until one is set.
    const char* getName() const { return _name ? _name->c_str() : nullptr; }
    void setName(const char* name);
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Seconds per frame; a value that is not above 0 is refused.
    float getUnitTime() const { return _unitTime; }
    void setUnitTime(float unitTime);
    float getCurrentTime() const { return _currentTime; }
    void setCurrentTime(float currentTime) { _currentTime = currentTime; }
    // The time of the last key frame of all its nodes.
    float getTotalTime() const;
    bool isPlaying() const { return _playing; }

    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);

    // Plays from the start, or on from where pause left it. With a function,
    // that function runs once when the action ends (never while it loops).
    void play();
    void play(cocos2d::CallFunc* func);
    // Stops stepping; play goes on from here.
    void pause();
    // Stops stepping and drops the function play was given; play starts over.
    void stop();
    // Moves to `time` and gives the nodes their values there; nothing ends.
    void updateToFrameByTime(float time);
    // One step of `dt` seconds while playing (what the scheduler calls).
    void simulationActionUpdate(float dt);

    // Binary exports are not read: always false, nothing changes.
    bool initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* node, cocos2d::Ref* root);

private:
    void schedule();
    void unschedule();
    void applyTime(float time);

    std::optional<std::string> _name;
    cocos2d::Vector<ActionNode*> _actionNodes;
    cocos2d::CallFunc* _callFunc = nullptr;  // retained
    float _unitTime = 0.1f;
    float _currentTime = 0.0f;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _scheduled = false;
};

// The actions of the UI files loaded, by file name and action name. One
// instance, made on first use; destroyInstance releases it, so whatever was
// paired with it is forgotten with it.
class ActionManagerEx : public cocos2d::Ref {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();

    ~ActionManagerEx() override;

    // Loads the actions a UI file's document holds, their nodes found by name
    // at or under `root` (a node), in place of those the file had. A document
    // that is not such a document (not an object, a wrong type, frames out of
    // order, a name given twice) loads nothing and is logged.
    void initWithDictionary(const char* jsonName, const rapidjson::Value& dic, cocos2d::Ref* root);
    // Binary exports are not read: always false, nothing changes.
    bool initWithBinary(const char* file, cocos2d::Ref* root, CocoLoader* cocoLoader, stExpCocoNode* node);

    // Null for a file or action not loaded.
    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, cocos2d::CallFunc* func);
    ActionObject* stopActionByName(const char* jsonName, const char* actionName);

    // Stops and forgets every action loaded.
    void releaseActions();

private:
    std::unordered_map<std::string, cocos2d::Vector<ActionObject*>> _actionDic;
};

}  // namespace cocostudio
