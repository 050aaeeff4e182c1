#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"

namespace cocosbuilder {

// One keyframe of a channel or a node's property timeline: a time in the
// sequence (seconds) and the value from that time on.
class CCBKeyframe : public cocos2d::Ref {
public:
    static CCBKeyframe* create(float time, const cocos2d::Value& value);

    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }
    const cocos2d::Value& getValue() const { return _value; }
    void setValue(const cocos2d::Value& value) { _value = value; }

private:
    float _time = 0.0f;
    cocos2d::Value _value;
};

// A timeline of one property (or a sequence's callback or sound channel):
// its keyframes in time order.
class CCBSequenceProperty : public cocos2d::Ref {
public:
    static CCBSequenceProperty* create();

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    cocos2d::Vector<CCBKeyframe*>& getKeyframes() { return _keyframes; }
    const cocos2d::Vector<CCBKeyframe*>& getKeyframes() const { return _keyframes; }

private:
    std::string _name;
    cocos2d::Vector<CCBKeyframe*> _keyframes;
};

// A named timeline of a document: its id, duration, the sequence that runs
// after it (-1: none) and its callback and sound channels.
class CCBSequence : public cocos2d::Ref {
public:
    static CCBSequence* create();
    ~CCBSequence() override;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const char* getName() const { return _name.c_str(); }
    void setName(const char* name) { _name = name ? name : ""; }
    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int id) { _sequenceId = id; }
    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int id) { _chainedSequenceId = id; }

    // Null until set; the sequence holds what it is given.
    CCBSequenceProperty* getCallbackChannel() const { return _callbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel) { cocos2d::retainAssign(_callbackChannel, channel); }
    CCBSequenceProperty* getSoundChannel() const { return _soundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel) { cocos2d::retainAssign(_soundChannel, channel); }

private:
    float _duration = 0.0f;
    std::string _name;
    int _sequenceId = 0;
    int _chainedSequenceId = -1;
    CCBSequenceProperty* _callbackChannel = nullptr;
    CCBSequenceProperty* _soundChannel = nullptr;
};

}  // namespace cocosbuilder
