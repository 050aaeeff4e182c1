/*
 * Keeps a sprite in step with a physics body, and draws the shapes of a space. Both nodes store a
 * handle instead of a pointer and look it up at each use, so they test for null before they touch
 * the body or space. For the sprite the body is the authority: position, rotation and transform
 * getters first copy its state into the node through followBody, and the setters write to both.
 * The debug node keeps no shapes between frames but rebuilds its geometry in draw, just before
 * DrawNode renders it.
 */
#include "chipmunk/physics_nodes.h"

#include <cmath>
#include <vector>

#include "base/Ref.h"

namespace cocos2d::extension {

namespace {

// The handle of `object` when it is a live object of `kind`, else 0.
int32_t handleOf(const void* object, CPKind kind) {
    // A mismatched kind has to give 0, because find later hands the stored handle back as a
    // pointer to the expected type.
    return object && cpHandles::kindOf(object) == kind ? cpHandles::idOf(object) : 0;
}

// Chipmunk turns counter-clockwise in radians, nodes clockwise in degrees.
float degreesOf(cpFloat angle) { return static_cast<float>(-angle * 180.0 / M_PI); }
// The inverse of degreesOf: -90 degrees gives pi/2, and degreesOf(pi/2) gives -90. Neither wraps,
// so a body at 3 pi reads as -540 and whole turns are kept.
cpFloat angleOf(float degrees) { return -static_cast<cpFloat>(degrees) * M_PI / 180.0; }

Vec2 vec2(cpVect v) { return Vec2(static_cast<float>(v.x), static_cast<float>(v.y)); }

}  // namespace

// --- PhysicsSprite -------------------------------------------------------------

PhysicsSprite* PhysicsSprite::create(const std::string& filename) {
    return createAutoreleased<PhysicsSprite>([&](PhysicsSprite* s) { return s->initWithFile(filename); });
}

PhysicsSprite* PhysicsSprite::create(const std::string& filename, const Rect& rect) {
    return createAutoreleased<PhysicsSprite>([&](PhysicsSprite* s) { return s->initWithFile(filename, rect); });
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return createAutoreleased<PhysicsSprite>([&](PhysicsSprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    return createAutoreleased<PhysicsSprite>(
        [&](PhysicsSprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
}

cpBody* PhysicsSprite::getCPBody() const { return cpHandles::find<cpBody>(_body); }

// A null body, or one that is no live body, stores 0. followBody then returns early and the sprite
// stays where it was.
void PhysicsSprite::setCPBody(cpBody* body) {
    _body = handleOf(body, CPKind::Body);
    followBody();
}

// A body moves without telling its sprite, so a sprite with a body counts as dirty the whole time.
bool PhysicsSprite::isDirty() const { return getCPBody() || Sprite::isDirty(); }

void PhysicsSprite::followBody() const {
    cpBody* body = getCPBody();
    if (!body) return;
    cp62::KeepRefusal keep;
    // The node's own state is a cache of the body's: filling it in changes
    // nothing a caller of a const member could see.
    auto* self = const_cast<PhysicsSprite*>(this);
    // The calls name Sprite:: explicitly. The overrides in this class would write the values,
    // already rounded to float, straight back into the body.
    cpVect p = cp62::cpBodyGetPos(body);
    self->Sprite::setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    if (!_ignoreBodyRotation) self->Sprite::setRotation(degreesOf(cp62::cpBodyGetAngle(body)));
}

// Both sides are written. If the body were left out, the next getter would run followBody and
// overwrite the new position with the old one.
void PhysicsSprite::setPosition(float x, float y) {
    if (cpBody* body = getCPBody()) {
        cp62::KeepRefusal keep;
        cp62::cpBodySetPos(body, cpv(x, y));
    }
    Sprite::setPosition(x, y);
}

// The result refers to the node's own field, so a later refresh can change what a kept reference
// shows.
const Vec2& PhysicsSprite::getPosition() const {
    followBody();
    return Sprite::getPosition();
}

void PhysicsSprite::getPosition(float* x, float* y) const {
    followBody();
    Sprite::getPosition(x, y);
}

float PhysicsSprite::getPositionX() const {
    followBody();
    return Sprite::getPositionX();
}

float PhysicsSprite::getPositionY() const {
    followBody();
    return Sprite::getPositionY();
}

void PhysicsSprite::setRotation(float rotation) {
    // This tests the same flag as followBody, and the two must agree. With rotation ignored the
    // body keeps its angle, the sprite turns alone, and no getter undoes it.
    if (cpBody* body = getCPBody(); body && !_ignoreBodyRotation) {
        cp62::KeepRefusal keep;
        cp62::cpBodySetAngle(body, angleOf(rotation));
    }
    Sprite::setRotation(rotation);
}

float PhysicsSprite::getRotation() const {
    followBody();
    return Sprite::getRotation();
}

// The matrix is built from the node's fields, so they are refreshed first; otherwise a sprite
// whose body has moved would give its previous transform.
const Mat4& PhysicsSprite::getNodeToParentTransform() const {
    followBody();
    return Sprite::getNodeToParentTransform();
}

// --- PhysicsDebugNode ----------------------------------------------------------

const Color4F PhysicsDebugNode::kFill(0.25f, 0.75f, 0.25f, 0.5f);
const Color4F PhysicsDebugNode::kOutline(0.25f, 1.0f, 0.25f, 1.0f);

// A non-null pointer that is no live space still yields a node, but setSpace stores 0 and the node
// draws nothing.
PhysicsDebugNode* PhysicsDebugNode::create(cpSpace* space) {
    if (!space) return nullptr;
    auto* node = createAutoreleased<PhysicsDebugNode>([](PhysicsDebugNode* n) { return n->init(); });
    if (node) node->setSpace(space);
    return node;
}

cpSpace* PhysicsDebugNode::getSpace() const { return cpHandles::find<cpSpace>(_space); }

void PhysicsDebugNode::setSpace(cpSpace* space) { _space = handleOf(space, CPKind::Space); }

void PhysicsDebugNode::refill() {
    // Clearing comes before the early return, so a node whose space is gone or busy shows nothing
    // instead of the shapes of its last frame.
    clear();
    cpSpace* space = getSpace();
    if (!space || cp62::spaceIsBusy(space)) return;
    cp62::KeepRefusal keep;
    // The callback captures nothing, so it converts to the plain function pointer Chipmunk takes.
    // The node travels through `data` instead.
    cp62::cpSpaceEachShape(
        space,
        [](cpShape* shape, void* data) {
            auto* node = static_cast<PhysicsDebugNode*>(data);
            cpBody* body = cp62::cpShapeGetBody(shape);
            if (!body) return;
            switch (cpHandles::kindOf(shape)) {
                case CPKind::CircleShape: {
                    // Shape geometry is local to the body, so it is turned and shifted first: for
                    // a body at (10, 20) turned by 90 degrees, the offset (1, 0) lands at (10,
                    // 21).
                    cpVect centre = cp62::cpBodyLocal2World(body, cp62::cpCircleShapeGetOffset(shape));
                    node->drawDot(vec2(centre), static_cast<float>(cp62::cpCircleShapeGetRadius(shape)), kFill);
                    break;
                }
                case CPKind::SegmentShape: {
                    cpVect a = cp62::cpBodyLocal2World(body, cp62::cpSegmentShapeGetA(shape));
                    cpVect b = cp62::cpBodyLocal2World(body, cp62::cpSegmentShapeGetB(shape));
                    // A segment of no radius is still drawn, a point wide.
                    float radius = std::max(static_cast<float>(cp62::cpSegmentShapeGetRadius(shape)), 0.5f);
                    node->drawSegment(vec2(a), vec2(b), radius, kFill);
                    break;
                }
                case CPKind::PolyShape: {
                    int count = cp62::cpPolyShapeGetNumVerts(shape);
                    std::vector<Vec2> verts;
                    verts.reserve(static_cast<std::size_t>(count));
                    for (int i = 0; i < count; ++i)
                        verts.push_back(vec2(cp62::cpBodyLocal2World(body, cp62::cpPolyShapeGetVert(shape, i))));
                    node->drawPolygon(verts.data(), count, kFill, 1.0f, kOutline);
                    break;
                }
                default: break;
            }
        },
        this);
}

void PhysicsDebugNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // This must precede the base call, which renders what the buffers hold. It also wipes whatever
    // else was drawn on this node since the last frame.
    refill();
    DrawNode::draw(renderer, transform, flags);
}

}  // namespace cocos2d::extension
