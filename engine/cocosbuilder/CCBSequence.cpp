/*
 * Makes keyframes, property timelines and sequences as autoreleased objects, so a caller that
 * keeps one must retain it or put it in a holder that does. A sequence releases its two channels
 * when it goes.
 */
#include "cocosbuilder/CCBSequence.h"

namespace cocosbuilder {

CCBKeyframe* CCBKeyframe::create(float time, const cocos2d::Value& value) {
    auto* keyframe = new CCBKeyframe();
    keyframe->_time = time;
    keyframe->_value = value;
    keyframe->autorelease();
    return keyframe;
}

CCBSequenceProperty* CCBSequenceProperty::create() {
    auto* property = new CCBSequenceProperty();
    property->autorelease();
    return property;
}

CCBSequence* CCBSequence::create() {
    auto* sequence = new CCBSequence();
    sequence->autorelease();
    return sequence;
}

CCBSequence::~CCBSequence() {
    cocos2d::safeRelease(_callbackChannel);
    cocos2d::safeRelease(_soundChannel);
}

}  // namespace cocosbuilder
