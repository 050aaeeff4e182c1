#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Rect.h"

namespace cocos2d {

class SpriteFrame;
class Texture2D;

// One frame of a frame animation: a sprite frame shown for a number of the
// animation's delay units, with values of the game's own (user info).
class AnimationFrame : public Ref {
public:
    // Null when the frame is refused (see initWithSpriteFrame).
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    AnimationFrame() = default;
    ~AnimationFrame() override;

    // The sprite frame is retained; a null one is kept as none.
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }
    ValueMap& getUserInfo() { return _userInfo; }
    void setUserInfo(const ValueMap& userInfo) { _userInfo = userInfo; }

    // A new frame (autoreleased) of the same sprite frame, units and values.
    virtual AnimationFrame* clone() const;

private:
    SpriteFrame* _spriteFrame = nullptr;
    float _delayUnits = 0.0f;
    ValueMap _userInfo;
};

// An ordered list of animation frames played with a delay per unit: a frame
// of n units shows for n times the delay. Its duration is the sum of its
// frames' units times the delay; it plays `loops` times and, when told to,
// puts the original frame back at its end.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    // One one-unit frame per sprite frame.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);

    Animation() = default;

    // No frames, no delay, one loop.
    bool init();
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f, unsigned int loops = 1);
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);

    // Each appends a one-unit frame; a null frame, or a file that cannot be
    // loaded or a null texture, appends nothing.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole image, through the texture cache.
    void addSpriteFrameWithFile(const std::string& filename);
    // `rect` in points.
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    // The sum of the frames' units.
    float getTotalDelayUnits() const;
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    // Total units times the delay per unit, in seconds.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames) { _frames = frames; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }

    // A new animation (autoreleased) of copies of the frames and the same
    // timing.
    virtual Animation* clone() const;

private:
    Vector<AnimationFrame*> _frames;
    float _delayPerUnit = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace cocos2d
