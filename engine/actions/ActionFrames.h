#pragma once

#include <cstddef>
#include <vector>

#include "2d/Animation.h"
#include "actions/ActionInterval.h"

namespace cocos2d {

class SpriteFrame;

// Shows the frames of an animation on a sprite target, each from the point
// its delay units give, loop after loop; other targets are left alone. Its
// duration is the animation's times its loops. When the animation asks for
// it, the sprite gets back the frame it had at the start when the action
// stops.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    // Refuses null; the animation is retained.
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() { return _animation; }
    const Animation* getAnimation() const { return _animation; }
    // Retained; null lets the old one go. The duration stays; a run takes
    // the animation it starts with.
    void setAnimation(Animation* animation);
    // The index of the frame shown last in this run.
    int getCurrentFrameIndex() const { return _currentFrameIndex; }

    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    void restoreOriginalFrame();

    Animation* _animation = nullptr;
    // What a run shows: the frames, and the part of a loop where each begins.
    Vector<AnimationFrame*> _frames;
    std::vector<float> _splitTimes;
    unsigned int _loops = 1;
    std::size_t _nextFrame = 0;
    unsigned int _executedLoops = 0;
    int _currentFrameIndex = 0;
    // The sprite's frame at the start, kept when the animation restores it.
    SpriteFrame* _originalFrame = nullptr;
};

} // namespace cocos2d
