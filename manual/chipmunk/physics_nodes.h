#pragma once

// The engine's two physics nodes: a sprite that follows a Chipmunk body and a
// draw node that draws a Chipmunk space. They live beside the Chipmunk layer
// because they reach Chipmunk only through it: each keeps the handle of its
// body or space (chipmunk_handles.h) and finds the object again through the
// registry whenever it needs it, so an object freed meanwhile is simply gone
// (the sprite keeps its last place, the debug node draws nothing) and no freed
// memory is ever read.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "2d/DrawNode.h"
#include "2d/Sprite.h"
#include "chipmunk/chipmunk62.h"

namespace cocos2d::extension {

// A sprite whose position, and rotation unless that is ignored, are its
// body's: read from the body whenever they are asked for or drawn, and
// written to the body when set. Without a live body it is a plain sprite.
class PhysicsSprite : public Sprite {
public:
    // Null when the image or frame cannot be had.
    static PhysicsSprite* create(const std::string& filename);
    static PhysicsSprite* create(const std::string& filename, const Rect& rect);
    static PhysicsSprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static PhysicsSprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    PhysicsSprite() = default;

    // The body while it lives, else null. A body without a handle (not made
    // through the Chipmunk layer) is not followed.
    cpBody* getCPBody() const;
    void setCPBody(cpBody* body);

    bool isIgnoreBodyRotation() const { return _ignoreBodyRotation; }
    void setIgnoreBodyRotation(bool ignore) { _ignoreBodyRotation = ignore; }

    // With a live body the sprite is always dirty: the body may have moved
    // since the last frame.
    bool isDirty() const override;

    using Sprite::setPosition;
    void setPosition(float x, float y) override;
    const Vec2& getPosition() const override;
    void getPosition(float* x, float* y) const override;
    float getPositionX() const override;
    float getPositionY() const override;
    void setRotation(float rotation) override;
    float getRotation() const override;
    const Mat4& getNodeToParentTransform() const override;
    using Sprite::getNodeToParentTransform;

private:
    // Takes the body's position and rotation into the node.
    void followBody() const;

    int32_t _body = 0;  // the body's handle; 0: none
    bool _ignoreBodyRotation = false;
};

// A draw node whose record of primitives is refilled from its space's shapes
// every time it is drawn: a dot per circle, a segment per segment shape and
// a polygon per poly shape, in world coordinates. Without a live space the
// record is emptied.
class PhysicsDebugNode : public DrawNode {
public:
    // Null for a null space.
    static PhysicsDebugNode* create(cpSpace* space);

    PhysicsDebugNode() = default;

    // The space while it lives, else null.
    cpSpace* getSpace() const;
    void setSpace(cpSpace* space);

    // Refills the record from the space now.
    void refill();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using DrawNode::draw;

    static const Color4F kFill;
    static const Color4F kOutline;

private:
    int32_t _space = 0;  // the space's handle; 0: none
};

}  // namespace cocos2d::extension
