/*
 * Builds frame animations and copies them. An image file becomes a texture and a rect over it, a
 * texture and rect become a sprite frame, and both paths end in addSpriteFrame, which wraps the
 * sprite frame in a one-unit AnimationFrame. The total of units is summed from the frames whenever
 * it is asked for, so a change to one frame's units counts at once.
 */
#include "2d/Animation.h"

#include "2d/Director.h"
#include "2d/SpriteFrame.h"
#include "base/Console.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// Frames.

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    return createAutoreleased<AnimationFrame>(
        [&](AnimationFrame* f) { return f->initWithSpriteFrame(spriteFrame, delayUnits, userInfo); });
}

AnimationFrame::~AnimationFrame() { safeRelease(_spriteFrame); }

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    // Goes through the setter so that the reference the destructor gives back has been taken.
    setSpriteFrame(spriteFrame);
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) { retainAssign(_spriteFrame, frame); }

AnimationFrame* AnimationFrame::clone() const { return create(_spriteFrame, _delayUnits, _userInfo); }

// Animations.

Animation* Animation::create() {
    return createAutoreleased<Animation>([](Animation* a) { return a->init(); });
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    return createAutoreleased<Animation>(
        [&](Animation* a) { return a->initWithAnimationFrames(frames, delayPerUnit, loops); });
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    return createAutoreleased<Animation>([&](Animation* a) { return a->initWithSpriteFrames(frames, delay, loops); });
}

bool Animation::init() { return initWithAnimationFrames({}, 0.0f, 1); }

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    // A second init replaces the list instead of adding to it. Null entries are skipped below, so
    // the animation can end up with fewer frames than the list.
    _frames.clear();
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    _delayPerUnit = delay;
    _loops = loops;
    return true;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
    // Copies the list but not the frames: changing an AnimationFrame the caller still holds
    // changes this animation too.
    _frames = frames;
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    if (AnimationFrame* animationFrame = AnimationFrame::create(frame, 1.0f, ValueMap()))
        _frames.pushBack(animationFrame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        log("cocos2d: Animation: can not load %s", filename.c_str());
        return;
    }
    addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

float Animation::getTotalDelayUnits() const {
    float units = 0.0f;
    // Units of 1, 2 and 0.5 give 3.5, which at 0.1 seconds a unit makes getDuration 0.35 seconds.
    for (AnimationFrame* frame : _frames) units += frame->getDelayUnits();
    return units;
}

Animation* Animation::clone() const {
    auto* copy = new Animation();
    // Frames are cloned so that new units or user info in the copy leave the original alone; the
    // sprite frames behind them stay shared.
    for (AnimationFrame* frame : _frames) copy->_frames.pushBack(frame->clone());
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    copy->autorelease();
    return copy;
}

} // namespace cocos2d
