/*
 * Loads a skeleton with its atlas, holds its pose and turns that pose into coloured quads when the
 * node is drawn. The loading paths end in setSkeletonData, which replaces data and pose together;
 * until then _skeleton is null and the forwarding methods do nothing or return null or false. Both
 * drawing entries lead to drawInto, which walks the draw order, joins neighbouring slots of equal
 * material into batches and calls drawDebug last when outlines are wanted. Drawing uses the bones'
 * world transforms as it finds them and does not recompute them.
 */
#include "spine/SkeletonRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "2d/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "spine/SkeletonJson.h"

using namespace cocos2d;

namespace spine {

namespace {

// How wide the debug lines are, in the node's units.
constexpr float kDebugLineWidth = 1;
const Color4B kSlotOutline(0, 0, 255, 255);
const Color4B kBoneLine(255, 0, 0, 255);

// Clamps first, because converting a float outside the byte's range is undefined, then rounds to
// nearest: 0.5 gives 128 and 1 gives 255.
GLubyte toByte(float value) { return static_cast<GLubyte>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale) {
    auto* node = new SkeletonRenderer(skeletonDataFile, atlasFile, scale);
    // initWithFile reports failure only by leaving _skeleton null. The node has not been
    // autoreleased at that point, so release() gives up the one reference that new created.
    if (!node->_skeleton) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonRenderer::SkeletonRenderer() { SkeletonRenderer::initialize(); }

SkeletonRenderer::SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    SkeletonRenderer::initialize();
    SkeletonRenderer::initWithFile(skeletonDataFile, atlasFile, scale);
}

SkeletonRenderer::~SkeletonRenderer() = default;

void SkeletonRenderer::initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    std::shared_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile);
    // A missing atlas stops the loading before the skeleton file is touched.
    if (!atlas) return;
    std::shared_ptr<SkeletonData> data = SkeletonJson::readFile(skeletonDataFile, std::move(atlas), scale);
    if (data) setSkeletonData(std::move(data));
}

// Wraps a raw pointer for the shared ownership used inside. When the node does not own the data,
// the deleter does nothing, and the caller must keep the data alive for as long as this node or
// its skeleton uses it. Null changes nothing.
void SkeletonRenderer::initWithData(SkeletonData* skeletonData, bool ownsSkeletonData) {
    if (!skeletonData) return;
    if (ownsSkeletonData)
        setSkeletonData(std::shared_ptr<SkeletonData>(skeletonData));
    else
        setSkeletonData(std::shared_ptr<SkeletonData>(skeletonData, [](SkeletonData*) {}));
}

// Needs non-null data, which the callers here check. Bone and slot pointers obtained from the
// former skeleton should not be used afterwards, and a blend function set earlier is overwritten.
void SkeletonRenderer::setSkeletonData(std::shared_ptr<SkeletonData> skeletonData) {
    _data = std::move(skeletonData);
    _skeleton = std::make_shared<Skeleton>(_data);
    // Gives the new pose valid world transforms, so it can be drawn before the first update.
    _skeleton->updateWorldTransform();
    const auto* pages = _data->atlas ? &_data->atlas->getPages() : nullptr;
    // The first page decides for the whole skeleton, and data without pages counts as not
    // premultiplied.
    const bool premultiplied = pages && !pages->empty() && pages->front()->texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void SkeletonRenderer::initialize() {
    _timeScale = 1;
    _debugSlots = _debugBones = false;
    // In the constructors _data is still empty, so the premultiplied blend is chosen for the time
    // being; setSkeletonData decides again once there is data.
    const auto* pages = _data && _data->atlas ? &_data->atlas->getPages() : nullptr;
    const bool premultiplied = !pages || pages->empty() || pages->front()->texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    scheduleUpdate();
}

void SkeletonRenderer::update(float delta) {
    // Only the time given to the skeleton is scaled: at a time scale of 0.5 a frame of 0.1 seconds
    // passes on 0.05.
    if (_skeleton) _skeleton->update(delta * _timeScale);
}

// For callers that move bones by hand: without this call after the change, drawing would still use
// the previous world values.
void SkeletonRenderer::updateWorldTransform() {
    if (_skeleton) _skeleton->updateWorldTransform();
}

void SkeletonRenderer::setToSetupPose() {
    if (_skeleton) _skeleton->setToSetupPose();
}

void SkeletonRenderer::setBonesToSetupPose() {
    if (_skeleton) _skeleton->setBonesToSetupPose();
}

void SkeletonRenderer::setSlotsToSetupPose() {
    if (_skeleton) _skeleton->setSlotsToSetupPose();
}

Bone* SkeletonRenderer::findBone(const std::string& boneName) const {
    return _skeleton ? _skeleton->findBone(boneName) : nullptr;
}

Slot* SkeletonRenderer::findSlot(const std::string& slotName) const {
    return _skeleton ? _skeleton->findSlot(slotName) : nullptr;
}

bool SkeletonRenderer::setSkin(const std::string& skinName) { return _skeleton && _skeleton->setSkin(skinName); }

// A std::string may not be built from a null pointer, so null is turned into an empty name first.
bool SkeletonRenderer::setSkin(const char* skinName) { return setSkin(std::string(skinName ? skinName : "")); }

Attachment* SkeletonRenderer::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    return _skeleton ? _skeleton->getAttachment(slotName, attachmentName) : nullptr;
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return _skeleton && _skeleton->setAttachment(slotName, attachmentName);
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const char* attachmentName) {
    return setAttachment(slotName, std::string(attachmentName ? attachmentName : ""));
}

// Drawing.

BlendFunc SkeletonRenderer::blendFor(BlendMode mode) const {
    switch (mode) {
    case BlendMode::Additive:
        // Keeps the source factor of the node's blend function, so additive slots fit textures
        // both with and without premultiplied alpha; only the destination factor changes.
        return {_blendFunc.src, GL_ONE};
    case BlendMode::Multiply:
        return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case BlendMode::Screen:
        return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    case BlendMode::Normal:
        break;
    }
    return _blendFunc;
}

void SkeletonRenderer::draw(Renderer* renderer, const Mat4& transform, uint32_t) { drawInto(renderer, transform); }

void SkeletonRenderer::drawSkeleton(const Mat4& transform, uint32_t) {
    // Without a live director the renderer is null; drawInto puts it to drawsInto before any use.
    Director* director = Director::getInstanceIfAlive();
    drawInto(director ? director->getRenderer() : nullptr, transform);
}

void SkeletonRenderer::drawInto(Renderer* renderer, const Mat4& transform) {
    if (!_skeleton || !drawsInto(renderer)) return;
    const Skeleton& skeleton = *_skeleton;
    const float nodeR = _displayedColor.r / 255.0f, nodeG = _displayedColor.g / 255.0f,
                nodeB = _displayedColor.b / 255.0f, nodeA = _displayedOpacity / 255.0f;
    RenderMaterial batch;
    _quads.clear();
    // Adds the collected quads under the material in `batch`, so it has to run before `batch` is
    // changed. Clearing keeps the vector's capacity for the next batch.
    auto flush = [&] {
        if (!_quads.empty()) renderer->addQuads(_globalZOrder, batch, _quads.data(), _quads.size(), transform);
        _quads.clear();
    };
    for (const Slot* slot : skeleton.drawOrder) {
        // The type test is what makes the cast below valid; slots showing nothing are skipped as
        // well.
        if (!slot->attachment || slot->attachment->type != AttachmentType::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(slot->attachment);
        const AtlasRegion& area = *region->region;
        Texture2D* texture = area.page->texture;
        const RenderMaterial material =
            drawMaterial(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture, blendFor(slot->data->blendMode));
        // Only neighbours in the draw order are joined, since regrouping further would change
        // which slot covers which. Materials A, A, B, A therefore give three batches. The test for
        // emptiness keeps the unset first `batch` from being compared.
        if (!_quads.empty() && !(material == batch)) flush();
        batch = material;

        // The opacities multiply: skeleton 1, slot 0.5 and node 0.5 give 0.25, stored as 64.
        const float a = skeleton.a * slot->a * nodeA;
        float r = skeleton.r * slot->r * nodeR, g = skeleton.g * slot->g * nodeG, b = skeleton.b * slot->b * nodeB;
        // Such textures hold colours already multiplied by their alpha, so the tint must be
        // multiplied too, or a fading slot would stay too bright. This follows each texture and
        // not the node's blend function.
        if (texture->hasPremultipliedAlpha()) r *= a, g *= a, b *= a;
        const Color4B colour(toByte(r), toByte(g), toByte(b), toByte(a));

        const Bone& bone = *slot->bone;
        const float* o = region->offsets;
        // Takes corner i from the bone's space to the skeleton's; the node's own transform goes to
        // the renderer separately. With an unrotated, unscaled bone at (10, 5), the offset (-2, 3)
        // lands at (8, 8). The quad below wants top-left, bottom-left, top-right, bottom-right,
        // hence corners 1, 0, 2, 3, with v on the top edge and v2 on the bottom one.
        auto corner = [&](int i, float u, float v) {
            V3F_C4B_T2F vertex;
            vertex.vertices = Vec3(bone.m00 * o[2 * i] + bone.m01 * o[2 * i + 1] + bone.worldX,
                                   bone.m10 * o[2 * i] + bone.m11 * o[2 * i + 1] + bone.worldY, 0);
            vertex.colors = colour;
            vertex.texCoords = Tex2F(u, v);
            return vertex;
        };
        // Offsets run bottom-left, top-left, top-right, bottom-right.
        _quads.push_back({corner(1, area.u, area.v), corner(0, area.u, area.v2), corner(2, area.u2, area.v),
                          corner(3, area.u2, area.v2)});
    }
    // The last batch has no following material to trigger it. It also has to go out before the
    // debug lines, which are added after the picture.
    flush();
    if (_debugSlots || _debugBones) drawDebug(renderer, transform);
}

// Relies on drawInto having checked the skeleton and the renderer.
void SkeletonRenderer::drawDebug(Renderer* renderer, const Mat4& transform) {
    _lineVertices.clear();
    _lineIndices.clear();
    // A line as a thin rectangle of two triangles.
    auto line = [&](Vec2 from, Vec2 to, const Color4B& colour) {
        Vec2 along = to - from;
        const float length = along.length();
        // Half the line width at right angles to the line. From (0, 0) to (10, 0) this is (0,
        // 0.5), so the rectangle reaches from y = -0.5 to 0.5. A zero length must not be divided
        // by and gets a sideways step instead.
        Vec2 side = length > 0 ? Vec2(-along.y, along.x) * (kDebugLineWidth / 2 / length)
                               : Vec2(kDebugLineWidth / 2, 0);
        // Stretches a point upwards and downwards, so that a bone of length 0 shows as a square of
        // one unit.
        if (length == 0) from.y -= kDebugLineWidth / 2, to.y += kDebugLineWidth / 2;
        const auto first = static_cast<uint32_t>(_lineVertices.size());
        for (const Vec2& p : {from - side, from + side, to + side, to - side})
            _lineVertices.push_back({Vec3(p.x, p.y, 0), colour, Tex2F()});
        // Indices count from this line's first vertex: the second line uses 4, 5, 6 and 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _lineIndices.push_back(first + i);
    };
    const Skeleton& skeleton = *_skeleton;
    if (_debugSlots) {
        for (const Slot* slot : skeleton.drawOrder) {
            if (!slot->attachment || slot->attachment->type != AttachmentType::Region) continue;
            const float* o = static_cast<const RegionAttachment*>(slot->attachment)->offsets;
            const Bone& bone = *slot->bone;
            Vec2 corners[4];
            for (int i = 0; i < 4; ++i)
                corners[i] = Vec2(bone.m00 * o[2 * i] + bone.m01 * o[2 * i + 1] + bone.worldX,
                                  bone.m10 * o[2 * i] + bone.m11 * o[2 * i + 1] + bone.worldY);
            // The remainder closes the outline by joining corner 3 to corner 0.
            for (int i = 0; i < 4; ++i) line(corners[i], corners[(i + 1) % 4], kSlotOutline);
        }
    }
    if (_debugBones) {
        // Along each bone's x axis, its length long.
        for (const Bone& bone : skeleton.bones) {
            const Vec2 origin(bone.worldX, bone.worldY);
            // (m00, m10) is where the bone's transform takes its x axis, so the line shows world
            // rotation and world scale too. A length of 20 under a world scale of 2 is drawn 40
            // long.
            line(origin, origin + Vec2(bone.m00, bone.m10) * bone.data->length, kBoneLine);
        }
    }
    if (_lineIndices.empty()) return;
    renderer->addTriangles(_globalZOrder, drawMaterial(GLProgram::SHADER_NAME_POSITION_COLOR, nullptr, _blendFunc),
                           _lineVertices.data(), _lineVertices.size(), _lineIndices.data(), _lineIndices.size(),
                           transform);
}

} // namespace spine
