/*
 * Writes key frame values onto nodes and blends between neighbouring frames. onEnter and arrive
 * both end in the class's onArrive, which sets the value and, in the tweening classes, stores the
 * difference to the next frame; apply eases a fraction and hands it to onApply, which adds that
 * share of the difference. Arrival must therefore come before apply: until then the differences
 * are zero, and they do not follow later changes to either frame. Event and inner action frames
 * act in onEnter instead, so a jump does not set them off.
 */
#include "cocostudio/Frame.h"

#include <algorithm>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/KeepAlive.h"
#include "base/Protocols.h"
#include "cocostudio/Timeline.h"

using cocos2d::KeepAlive;
using cocos2d::Node;

namespace cocostudio {
namespace timeline {

// Leaving the timeline takes this frame out of its _members, a list of plain pointers that the
// timeline's destructor walks.
Frame::~Frame() {
    setTimeline(nullptr);
    cocos2d::safeRelease(_node);
}

// Moves the frame's entry from the old timeline's _members to the new one's, so that each list
// names the frames pointing back at it. The _frames lists are not touched: a frame handed to a
// second timeline can still be played by the first.
void Frame::setTimeline(Timeline* timeline) {
    // Without this return, setting the same timeline again would be needless work; with it, a
    // frame inserted twice into one timeline still has a single _members entry.
    if (_timeline == timeline) return;
    if (_timeline) {
        auto& members = _timeline->_members;
        if (auto found = std::find(members.begin(), members.end(), this); found != members.end()) members.erase(found);
    }
    _timeline = timeline;
    if (_timeline) _timeline->_members.push_back(this);
}

void Frame::setNode(Node* node) { cocos2d::retainAssign(_node, node); }

void Frame::onEnter(Frame* nextFrame, int) { arrive(nextFrame); }

void Frame::arrive(Frame* nextFrame) {
    if (!_node) return;
    // The node is held for the whole call, since a setter may lead to setNode on this frame, which
    // releases it.
    KeepAlive<Node> keep(_node);
    onArrive(_node, nextFrame);
}

void Frame::apply(float percent) {
    if (!_tween || !_node) return;
    const float eased = cocos2d::tweenfunc::tweenTo(percent, _tweenType, _easingParams.data(), _easingParams.size());
    KeepAlive<Node> keep(_node);
    onApply(_node, eased);
}

// A null copy passes straight through, so a clone whose create failed returns null without a check
// of its own.
Frame* Frame::withCommonProperties(Frame* copy) const {
    if (!copy) return nullptr;
    copy->_frameIndex = _frameIndex;
    copy->_tween = _tween;
    copy->_tweenType = _tweenType;
    copy->_easingParams = _easingParams;
    copy->_enterWhenPassed = _enterWhenPassed;
    return copy;
}

// Each clone: a new frame of the class with the values of this one.
template <class F>
static Frame* copyOf(const F* frame, void (*copyValues)(F*, const F*)) {
    F* copy = F::create();
    if (!copy) return nullptr;
    // The values are protected, out of reach for this free function. Each lambda is written inside
    // its class's own clone and so has the access needed.
    copyValues(copy, frame);
    return copy;
}

// --- the frame classes -------------------------------------------------------

void VisibleFrame::onArrive(Node* node, Frame*) { node->setVisible(_visible); }
Frame* VisibleFrame::clone() {
    // The class is named in copyOf<...> because a lambda is converted to a function pointer only
    // once the parameter type is known; it cannot serve to deduce F.
    return withCommonProperties(copyOf<VisibleFrame>(this, [](VisibleFrame* c, const VisibleFrame* f) { c->_visible = f->_visible; }));
}

void TextureFrame::onArrive(Node* node, Frame*) {
    if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(node); sprite && !_textureName.empty())
        sprite->setTexture(_textureName);
}
Frame* TextureFrame::clone() {
    return withCommonProperties(
        copyOf<TextureFrame>(this, [](TextureFrame* c, const TextureFrame* f) { c->_textureName = f->_textureName; }));
}

// The difference is plain subtraction with no short way round the circle: 350 followed by 10
// stores -340, so half way the node stands at 350 - 170 = 180.
void RotationFrame::onArrive(Node* node, Frame* next) {
    node->setRotation(_rotation);
    auto* to = dynamic_cast<RotationFrame*>(next);
    _betweenRotation = to ? to->_rotation - _rotation : 0.0f;
}
void RotationFrame::onApply(Node* node, float percent) { node->setRotation(_rotation + _betweenRotation * percent); }
Frame* RotationFrame::clone() {
    return withCommonProperties(copyOf<RotationFrame>(this, [](RotationFrame* c, const RotationFrame* f) { c->_rotation = f->_rotation; }));
}

void SkewFrame::set(Node* node, float x, float y) {
    node->setSkewX(x);
    node->setSkewY(y);
}
void SkewFrame::onArrive(Node* node, Frame* next) {
    set(node, _skewX, _skewY);
    // A RotationSkewFrame passes this cast too, being a SkewFrame, so the two classes can tween
    // towards each other; the setters used are those of the frame tweened from.
    auto* to = dynamic_cast<SkewFrame*>(next);
    _betweenSkewX = to ? to->_skewX - _skewX : 0.0f;
    _betweenSkewY = to ? to->_skewY - _skewY : 0.0f;
}
void SkewFrame::onApply(Node* node, float percent) {
    set(node, _skewX + _betweenSkewX * percent, _skewY + _betweenSkewY * percent);
}
Frame* SkewFrame::clone() {
    return withCommonProperties(copyOf<SkewFrame>(this, [](SkewFrame* c, const SkewFrame* f) {
        c->_skewX = f->_skewX;
        c->_skewY = f->_skewY;
    }));
}

// The one step that differs from SkewFrame: arrival and tween are inherited and reach the node
// through this override.
void RotationSkewFrame::set(Node* node, float x, float y) {
    node->setRotationSkewX(x);
    node->setRotationSkewY(y);
}
// Needed although the fields are the same: the inherited clone would create a plain SkewFrame,
// whose values go to the node's skew instead.
Frame* RotationSkewFrame::clone() {
    return withCommonProperties(copyOf<RotationSkewFrame>(this, [](RotationSkewFrame* c, const RotationSkewFrame* f) {
        c->_skewX = f->_skewX;
        c->_skewY = f->_skewY;
    }));
}

void PositionFrame::onArrive(Node* node, Frame* next) {
    node->setPosition(_position);
    auto* to = dynamic_cast<PositionFrame*>(next);
    // From (10, 20) to (30, 20) the difference is (20, 0), and a quarter of the way gives (15,
    // 20). With no position frame next it is zero, so apply keeps the node in place.
    _between = to ? to->_position - _position : cocos2d::Vec2();
}
void PositionFrame::onApply(Node* node, float percent) { node->setPosition(_position + _between * percent); }
Frame* PositionFrame::clone() {
    return withCommonProperties(copyOf<PositionFrame>(this, [](PositionFrame* c, const PositionFrame* f) { c->_position = f->_position; }));
}

void ScaleFrame::onArrive(Node* node, Frame* next) {
    node->setScaleX(_scaleX);
    node->setScaleY(_scaleY);
    auto* to = dynamic_cast<ScaleFrame*>(next);
    _betweenScaleX = to ? to->_scaleX - _scaleX : 0.0f;
    _betweenScaleY = to ? to->_scaleY - _scaleY : 0.0f;
}
void ScaleFrame::onApply(Node* node, float percent) {
    node->setScaleX(_scaleX + _betweenScaleX * percent);
    node->setScaleY(_scaleY + _betweenScaleY * percent);
}
Frame* ScaleFrame::clone() {
    return withCommonProperties(copyOf<ScaleFrame>(this, [](ScaleFrame* c, const ScaleFrame* f) {
        c->_scaleX = f->_scaleX;
        c->_scaleY = f->_scaleY;
    }));
}

// There is no onApply here, so even with _tween set the value holds until the next key frame is
// reached. The visible, texture, z-order and blend frames work the same way.
void AnchorPointFrame::onArrive(Node* node, Frame*) { node->setAnchorPoint(_anchorPoint); }
Frame* AnchorPointFrame::clone() {
    return withCommonProperties(
        copyOf<AnchorPointFrame>(this, [](AnchorPointFrame* c, const AnchorPointFrame* f) { c->_anchorPoint = f->_anchorPoint; }));
}

void InnerActionFrame::onEnter(Frame* nextFrame, int currentFrameIndex) {
    Frame::onEnter(nextFrame, currentFrameIndex);
    Node* node = getNode();
    if (!node) return;
    // The action is found only if it carries the same tag as the node. A missing action and one of
    // another class both come out of the cast as null.
    auto* inner = dynamic_cast<ActionTimeline*>(node->getActionByTag(node->getTag()));
    if (!inner) return;
    KeepAlive<ActionTimeline> keep(inner);
    const bool loop = _innerActionType == InnerActionType::LoopAction;
    // A known name wins over the action type, which then decides only whether it loops: with
    // SingleFrame the named animation plays once. An unknown name falls back to the type.
    if (_enterWithName && inner->IsAnimationInfoExists(_animationName))
        inner->play(_animationName, loop);
    else if (_innerActionType == InnerActionType::SingleFrame)
        inner->gotoFrameAndPause(_singleFrameIndex);
    else
        inner->gotoFrameAndPlay(_startFrameIndex, _endFrameIndex, loop);
}
Frame* InnerActionFrame::clone() {
    return withCommonProperties(copyOf<InnerActionFrame>(this, [](InnerActionFrame* c, const InnerActionFrame* f) {
        c->_innerActionType = f->_innerActionType;
        c->_enterWithName = f->_enterWithName;
        c->_startFrameIndex = f->_startFrameIndex;
        c->_endFrameIndex = f->_endFrameIndex;
        c->_singleFrameIndex = f->_singleFrameIndex;
        c->_animationName = f->_animationName;
    }));
}

void ColorFrame::onArrive(Node* node, Frame* next) {
    node->setColor(_color);
    auto* to = dynamic_cast<ColorFrame*>(next);
    // Kept as int because the difference can be negative: 200 followed by 50 gives -150, which a
    // GLubyte cannot hold.
    _betweenR = to ? to->_color.r - _color.r : 0;
    _betweenG = to ? to->_color.g - _color.g : 0;
    _betweenB = to ? to->_color.b - _color.b : 0;
}
void ColorFrame::onApply(Node* node, float percent) {
    // The cast drops the fraction: from 0 to 255, half way is 127.5 and becomes 127.
    auto at = [percent](cocos2d::GLubyte from, int between) { return static_cast<cocos2d::GLubyte>(from + between * percent); };
    node->setColor(cocos2d::Color3B(at(_color.r, _betweenR), at(_color.g, _betweenG), at(_color.b, _betweenB)));
}
Frame* ColorFrame::clone() {
    return withCommonProperties(copyOf<ColorFrame>(this, [](ColorFrame* c, const ColorFrame* f) { c->_color = f->_color; }));
}

void AlphaFrame::onArrive(Node* node, Frame* next) {
    node->setOpacity(_alpha);
    auto* to = dynamic_cast<AlphaFrame*>(next);
    _betweenAlpha = to ? to->_alpha - _alpha : 0;
}
void AlphaFrame::onApply(Node* node, float percent) {
    node->setOpacity(static_cast<cocos2d::GLubyte>(_alpha + _betweenAlpha * percent));
}
Frame* AlphaFrame::clone() {
    return withCommonProperties(copyOf<AlphaFrame>(this, [](AlphaFrame* c, const AlphaFrame* f) { c->_alpha = f->_alpha; }));
}

void EventFrame::onEnter(Frame* nextFrame, int currentFrameIndex) {
    Frame::onEnter(nextFrame, currentFrameIndex);
    Timeline* timeline = getTimeline();
    ActionTimeline* action = timeline ? timeline->getActionTimeline() : nullptr;
    // A key frame before the range played stands for the range's first
    // frames: its event is not theirs.
    const long long index = getFrameIndex();
    // Playing 10 to 20 with a key frame at 5 enters that frame at 10, but 5 lies below the start,
    // so nothing fires. The index is widened to long long so that it compares by value even with a
    // negative bound.
    if (action && index >= action->getStartFrame() && index <= action->getEndFrame()) action->emitFrameEvent(this);
}
Frame* EventFrame::clone() {
    return withCommonProperties(copyOf<EventFrame>(this, [](EventFrame* c, const EventFrame* f) { c->_event = f->_event; }));
}

void ZOrderFrame::onArrive(Node* node, Frame*) { node->setLocalZOrder(_zorder); }
Frame* ZOrderFrame::clone() {
    return withCommonProperties(copyOf<ZOrderFrame>(this, [](ZOrderFrame* c, const ZOrderFrame* f) { c->_zorder = f->_zorder; }));
}

void BlendFuncFrame::onArrive(Node* node, Frame*) {
    if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(node))
        sprite->setBlendFunc(_blendFunc);
    else if (auto* blending = dynamic_cast<cocos2d::BlendProtocol*>(node))
        blending->setBlendFunc(_blendFunc);
}
Frame* BlendFuncFrame::clone() {
    return withCommonProperties(
        copyOf<BlendFuncFrame>(this, [](BlendFuncFrame* c, const BlendFuncFrame* f) { c->_blendFunc = f->_blendFunc; }));
}

}  // namespace timeline
}  // namespace cocostudio
