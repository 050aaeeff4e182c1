#pragma once

// Key frames of a timeline: each carries one value for its node (a position,
// a colour, an event name...) at one frame index.
//
// A frame is entered when playing reaches it: it sets its value on its node
// and keeps the way to the next key frame of its timeline, so that `apply`
// can tween towards it. Jumping to a frame (Timeline::gotoFrame) sets the
// value without entering: events do not fire on a jump.

#include <string>
#include <vector>

#include "2d/TweenFunction.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "cocostudio/Create.h"
#include "math/Vec2.h"

namespace cocos2d {
class Node;
}

namespace cocostudio {
namespace timeline {

class Timeline;

class Frame : public cocos2d::Ref {
public:
    ~Frame() override;

    void setFrameIndex(unsigned int frameIndex) { _frameIndex = frameIndex; }
    unsigned int getFrameIndex() const { return _frameIndex; }

    // The timeline the frame belongs to; cleared when that timeline goes.
    void setTimeline(Timeline* timeline);
    Timeline* getTimeline() const { return _timeline; }

    // The node the frame changes, retained.
    void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _node; }

    void setTween(bool tween) { _tween = tween; }
    bool isTween() const { return _tween; }
    void setTweenType(cocos2d::tweenfunc::TweenType type) { _tweenType = type; }
    cocos2d::tweenfunc::TweenType getTweenType() const { return _tweenType; }
    // The control points of a custom easing curve.
    void setEasingParams(const std::vector<float>& params) { _easingParams = params; }
    const std::vector<float>& getEasingParams() const { return _easingParams; }

    // Whether a step that passes over the frame without stopping on it
    // enters it all the same (event frames do).
    bool isEnterWhenPassed() const { return _enterWhenPassed; }

    // Reached while playing, `nextFrame` (or null) following it: the value is
    // set and, for an event frame, the event fires.
    virtual void onEnter(Frame* nextFrame, int currentFrameIndex);
    // Reached by a jump: the value is set, nothing fires.
    void arrive(Frame* nextFrame);
    // Where a tween frame puts its node `percent` (0..1, eased by the tween
    // type) of the way to the next key frame; a frame without tween does
    // nothing.
    void apply(float percent);

    // A copy of the frame's own values, of its class; the node and timeline
    // are not copied.
    virtual Frame* clone() = 0;

protected:
    Frame() = default;

    // Sets the value on `node` and keeps the difference to `next` (a frame of
    // the same class, else no difference).
    virtual void onArrive(cocos2d::Node* node, Frame* next) = 0;
    // Sets the value `percent` of the way to the next frame (percent eased).
    virtual void onApply(cocos2d::Node* node, float percent) { (void)node, (void)percent; }
    // Copies the properties every frame has into `copy`.
    Frame* withCommonProperties(Frame* copy) const;

    unsigned int _frameIndex = 0;
    bool _tween = true;
    bool _enterWhenPassed = false;
    cocos2d::tweenfunc::TweenType _tweenType = cocos2d::tweenfunc::Linear;
    std::vector<float> _easingParams;

private:
    Timeline* _timeline = nullptr;
    cocos2d::Node* _node = nullptr;
};

class VisibleFrame : public Frame {
public:
    static VisibleFrame* create() { return createAutoreleased<VisibleFrame>(); }
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    bool _visible = true;
};

class TextureFrame : public Frame {
public:
    static TextureFrame* create() { return createAutoreleased<TextureFrame>(); }
    void setTextureName(const std::string& textureName) { _textureName = textureName; }
    const std::string& getTextureName() const { return _textureName; }
    Frame* clone() override;

protected:
    // A sprite shows the texture of that file (nothing when the name is
    // empty); other nodes have no texture.
    void onArrive(cocos2d::Node* node, Frame* next) override;
    std::string _textureName;
};

class RotationFrame : public Frame {
public:
    static RotationFrame* create() { return createAutoreleased<RotationFrame>(); }
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    void onApply(cocos2d::Node* node, float percent) override;
    float _rotation = 0.0f;
    float _betweenRotation = 0.0f;
};

class SkewFrame : public Frame {
public:
    static SkewFrame* create() { return createAutoreleased<SkewFrame>(); }
    void setSkewX(float skewx) { _skewX = skewx; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skewy) { _skewY = skewy; }
    float getSkewY() const { return _skewY; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    void onApply(cocos2d::Node* node, float percent) override;
    // How the two values reach the node.
    virtual void set(cocos2d::Node* node, float x, float y);
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    float _betweenSkewX = 0.0f;
    float _betweenSkewY = 0.0f;
};

// The skew values as the node's rotation skews.
class RotationSkewFrame : public SkewFrame {
public:
    static RotationSkewFrame* create() { return createAutoreleased<RotationSkewFrame>(); }
    Frame* clone() override;

protected:
    void set(cocos2d::Node* node, float x, float y) override;
};

class PositionFrame : public Frame {
public:
    static PositionFrame* create() { return createAutoreleased<PositionFrame>(); }
    void setPosition(const cocos2d::Vec2& position) { _position = position; }
    const cocos2d::Vec2& getPosition() const { return _position; }
    void setX(float x) { _position.x = x; }
    float getX() const { return _position.x; }
    void setY(float y) { _position.y = y; }
    float getY() const { return _position.y; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    void onApply(cocos2d::Node* node, float percent) override;
    cocos2d::Vec2 _position;
    cocos2d::Vec2 _between;
};

class ScaleFrame : public Frame {
public:
    static ScaleFrame* create() { return createAutoreleased<ScaleFrame>(); }
    // One value for both axes.
    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    void onApply(cocos2d::Node* node, float percent) override;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _betweenScaleX = 0.0f;
    float _betweenScaleY = 0.0f;
};

class AnchorPointFrame : public Frame {
public:
    static AnchorPointFrame* create() { return createAutoreleased<AnchorPointFrame>(); }
    void setAnchorPoint(const cocos2d::Vec2& point) { _anchorPoint = point; }
    const cocos2d::Vec2& getAnchorPoint() const { return _anchorPoint; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    cocos2d::Vec2 _anchorPoint;
};

class InnerActionFrame : public Frame {
public:
    // How the node's own timeline action plays when the frame is entered.
    enum class InnerActionType { LoopAction, NoLoopAction, SingleFrame };

    static InnerActionFrame* create() { return createAutoreleased<InnerActionFrame>(); }
    void setInnerActionType(InnerActionType type) { _innerActionType = type; }
    InnerActionType getInnerActionType() const { return _innerActionType; }
    void setEnterWithName(bool isEnterWithName) { _enterWithName = isEnterWithName; }
    void setStartFrameIndex(int frameIndex) { _startFrameIndex = frameIndex; }
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setEndFrameIndex(int frameIndex) { _endFrameIndex = frameIndex; }
    int getEndFrameIndex() const { return _endFrameIndex; }
    void setAnimationName(const std::string& animationName) { _animationName = animationName; }
    const std::string& getAnimationName() const { return _animationName; }
    void setSingleFrameIndex(int frameIndex) { _singleFrameIndex = frameIndex; }
    int getSingleFrameIndex() const { return _singleFrameIndex; }

    // Plays the timeline action the node runs under its own tag: the named
    // animation (entered with its name), one frame, or the frame range,
    // looping or not. A node running none is left alone.
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override { (void)node, (void)next; }
    InnerActionType _innerActionType = InnerActionType::LoopAction;
    bool _enterWithName = false;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    int _singleFrameIndex = 0;
    std::string _animationName;
};

class ColorFrame : public Frame {
public:
    static ColorFrame* create() { return createAutoreleased<ColorFrame>(); }
    void setColor(const cocos2d::Color3B& color) { _color = color; }
    cocos2d::Color3B getColor() const { return _color; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    void onApply(cocos2d::Node* node, float percent) override;
    cocos2d::Color3B _color = cocos2d::Color3B::WHITE;
    int _betweenR = 0, _betweenG = 0, _betweenB = 0;
};

class AlphaFrame : public Frame {
public:
    static AlphaFrame* create() { return createAutoreleased<AlphaFrame>(); }
    void setAlpha(cocos2d::GLubyte alpha) { _alpha = alpha; }
    cocos2d::GLubyte getAlpha() const { return _alpha; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    void onApply(cocos2d::Node* node, float percent) override;
    cocos2d::GLubyte _alpha = 255;
    int _betweenAlpha = 0;
};

class EventFrame : public Frame {
public:
    static EventFrame* create() { return createAutoreleased<EventFrame>(); }
    EventFrame() { _enterWhenPassed = true; }
    // Clears the event name.
    void init() { _event.clear(); }
    void setEvent(const std::string& event) { _event = event; }
    const std::string& getEvent() const { return _event; }

    // Hands the frame to the frame-event callback of its timeline's action.
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override { (void)node, (void)next; }
    std::string _event;
};

class ZOrderFrame : public Frame {
public:
    static ZOrderFrame* create() { return createAutoreleased<ZOrderFrame>(); }
    void setZOrder(int zorder) { _zorder = zorder; }
    int getZOrder() const { return _zorder; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    int _zorder = 0;
};

// Sprites and the other nodes that blend take the frame's function.
class BlendFuncFrame : public Frame {
public:
    static BlendFuncFrame* create() { return createAutoreleased<BlendFuncFrame>(); }
    void setBlendFunc(cocos2d::BlendFunc blendFunc) { _blendFunc = blendFunc; }
    cocos2d::BlendFunc getBlendFunc() const { return _blendFunc; }
    Frame* clone() override;

protected:
    void onArrive(cocos2d::Node* node, Frame* next) override;
    cocos2d::BlendFunc _blendFunc;
};

}  // namespace timeline
}  // namespace cocostudio
