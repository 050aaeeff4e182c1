#pragma once

// The skeleton-animation nodes: an armature owns a tree of bones and plays
// movements through its animation; each bone shows one of its displays at
// the bone's place; a batch node is what armatures may be drawn under.
//
// Time is counted in frames of 1/60 s. A movement lasts `duration` frames;
// each bone's tween plays that bone's key frames, interpolating linearly
// between them, and adds the pose to the bone's rest pose. A bone's place in
// the armature is its parent bone's place times its own pose.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/ProtectedNode.h"
#include "base/Map.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "cocostudio/ArmatureData.h"
#include "cocostudio/Create.h"
#include "cocostudio/Display.h"
#include "cocostudio/WeakPtr.h"

namespace cocostudio {

class Armature;
class ArmatureAnimation;
class Bone;

// A pose as plain numbers (BaseData's fields), for the tweens' arithmetic.
struct Pose {
    float x = 0.0f, y = 0.0f, skewX = 0.0f, skewY = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    int zOrder = 0;
    bool useColor = false;
    int a = 255, r = 255, g = 255, b = 255;

    static Pose of(const BaseData& data);
    void writeTo(BaseData* data) const;
};

// What plays over time: the base of an armature's animation and of a bone's
// tween. A pass runs from frame 0 to the raw duration, after `durationTo`
// frames of blending in; it then loops or completes.
class ProcessBase : public cocos2d::Ref {
public:
    ProcessBase() = default;

    // Starts a pass over the raw duration set before: `durationTo` frames of
    // blending in (none for 0 or less), looping when `loop` is positive.
    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    // Advances by `dt` seconds, times the process scale. Nothing moves for a
    // scale (or time) that is not a positive finite number.
    virtual void update(float dt);

    int getCurrentFrameIndex() const { return _curFrameIndex; }
    float getCurrentPercent() const { return _currentPercent; }
    float getProcessScale() const { return _processScale; }
    void setProcessScale(float processScale) { _processScale = processScale; }
    int getRawDuration() const { return _rawDuration; }
    bool isComplete() const { return _isComplete; }
    void setIsComplete(bool complete) { _isComplete = complete; }
    bool isPause() const { return _isPause; }
    void setIsPause(bool pause) { _isPause = pause; }
    bool isPlaying() const { return _isPlaying; }
    void setIsPlaying(bool playing) { _isPlaying = playing; }

protected:
    enum class Pass { Within, Wrapped, Ended };
    // Jumps to a frame of the pass (wrapped into it when looping, else
    // clamped) and shows it, as playing.
    virtual void gotoFrame(int frameIndex);
    // The frame reached: `previous` is the index shown before (-1 at the
    // start of a pass); the pass wrapped to its start or ended on the way.
    virtual void onFrame(int previous, int frameIndex, Pass pass) {}
    // Blending in, `percent` of the way.
    virtual void onTransition(float percent) {}

    float _processScale = 1.0f;
    bool _isComplete = false;
    bool _isPause = false;
    bool _isPlaying = false;
    float _currentPercent = 0.0f;
    int _rawDuration = 0;
    int _loop = 0;
    int _durationTo = 0;
    int _durationTween = 0;
    int _tweenEasing = 0;
    float _currentFrame = 0.0f;
    int _curFrameIndex = 0;

private:
    void advance(float frames);

    bool _inTransition = false;
    float _transitionFrame = 0.0f;
    bool _passStarted = false;
};

// Plays one bone's key frames of a movement into the bone's pose.
class Tween : public ProcessBase {
public:
    // Null for a null bone.
    static Tween* create(Bone* bone);
    ~Tween() override;

    bool init(Bone* bone);
    // Plays the key frames of `movementBoneData` (none: the rest pose) over
    // its duration, blending in from the pose the bone has now.
    virtual void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);

    // The animation told of the frame events; not retained.
    void setAnimation(ArmatureAnimation* animation) { _animation = animation; }
    ArmatureAnimation* getAnimation() const { return _animation.get(); }
    Bone* getBone() const { return _bone.get(); }
    MovementBoneData* getMovementBoneData() const { return _movementBoneData; }

protected:
    void onFrame(int previous, int frameIndex, Pass pass) override;
    void onTransition(float percent) override;

private:
    // The pose at `frame` of the key frames, and the display they show.
    Pose poseAt(float frame, int* displayIndex) const;
    void applyPose(const Pose& pose, int displayIndex);
    void fireEvents(int after, int upTo);

    WeakPtr<Bone> _bone;
    WeakPtr<ArmatureAnimation> _animation;
    MovementBoneData* _movementBoneData = nullptr;
    // The pose blended in from.
    Pose _from;
};

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

// Plays an armature's movements: by name or index, or a list of them one
// after the other. Movement and frame events are collected while it steps
// and delivered, in order, once the step is done (the bones placed), so a
// callback may play, stop or drop the armature. Events raised by a callback
// wait for the next step.
class ArmatureAnimation : public ProcessBase, public WeakTarget {
public:
    using MovementEventCallFunc = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameEventCallFunc = std::function<void(Bone*, const std::string&, int, int)>;

    static ArmatureAnimation* create(Armature* armature);
    ~ArmatureAnimation() override;

    bool init(Armature* armature);

    // -1 takes the movement's own blend-in frames and loop flag. An unknown
    // name plays nothing (logged).
    void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    // The movement at that index of the animation data's order.
    void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    // Each movement once, in order; again from the first when `loop`.
    // Indexes and names that match no movement are left out.
    void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float dt) override;

    void setAnimationData(AnimationData* data) { cocos2d::retainAssign(_animationData, data); }
    AnimationData* getAnimationData() const { return _animationData; }
    std::string getCurrentMovementID() const { return _isComplete ? std::string() : _movementID; }
    ssize_t getMovementCount() const { return _animationData ? _animationData->getMovementCount() : 0; }
    // Multiplies the speed of what plays (and of the movements played
    // later) by `speedScale`.
    void setSpeedScale(float speedScale);
    float getSpeedScale() const { return _speedScale; }
    Armature* getArmature() const { return _armature.get(); }

    // The engine's two callback slots; an empty function clears one.
    void setMovementEventCallFunc(MovementEventCallFunc callFunc) { _movementEventCallFunc = std::move(callFunc); }
    void setFrameEventCallFunc(FrameEventCallFunc callFunc) { _frameEventCallFunc = std::move(callFunc); }

    // Retained.
    void setUserObject(cocos2d::Ref* userObject) { cocos2d::retainAssign(_userObject, userObject); }
    cocos2d::Ref* getUserObject() const { return _userObject; }

    // A tween reached a key frame carrying an event.
    void frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex, int currentFrameIndex);

protected:
    void gotoFrame(int frameIndex) override;
    void onFrame(int previous, int frameIndex, Pass pass) override;

private:
    void startMovement(const std::string& name, int durationTo, int loop);
    // The tweens this animation drives, in the armature's bone order.
    std::vector<Tween*> tweens() const;
    void queueMovementEvent(MovementEventType type);
    void dispatchEvents();

    struct PendingEvent {
        bool frame = false;
        MovementEventType type = START;
        std::string name;
        // Retained while queued.
        Bone* bone = nullptr;
        int originFrameIndex = 0;
        int currentFrameIndex = 0;
    };

    WeakPtr<Armature> _armature;
    AnimationData* _animationData = nullptr;
    MovementData* _movementData = nullptr;
    std::string _movementID;
    float _speedScale = 1.0f;
    std::vector<std::string> _movementList;
    bool _onMovementList = false;
    bool _movementListLoop = false;
    int _movementListDurationTo = -1;
    std::size_t _movementIndex = 0;
    bool _movementEnded = false;
    MovementEventCallFunc _movementEventCallFunc;
    FrameEventCallFunc _frameEventCallFunc;
    std::deque<PendingEvent> _events;
    bool _dispatching = false;
    cocos2d::Ref* _userObject = nullptr;
};

// One bone: a node with its displays (the one shown is drawn at the bone's
// place), child bones, the tween that poses it, its rest pose and the pose it
// has in its armature.
class Bone : public cocos2d::ProtectedNode, public WeakTarget {
public:
    static Bone* create();
    static Bone* create(const std::string& name);

    Bone();
    ~Bone() override;

    bool init() override;
    virtual bool init(const std::string& name);

    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(cocos2d::Node* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);

    // Refused for null, for this bone or one of its parents, and for a bone
    // that has a parent bone already (logged).
    void addChildBone(Bone* child);
    // With `recursion`, the bone's own child bones leave it too, all the way
    // down.
    void removeChildBone(Bone* bone, bool recursion);
    // Leaves its parent bone, if any.
    void removeFromParent(bool recursion);
    const cocos2d::Vector<Bone*>& getChildrenBone() const { return _childBones; }

    // Not retained. A bone that would become its own ancestor is refused; a
    // bone that leaves a parent listing it as a child bone is taken off that
    // list.
    void setParentBone(Bone* parent);
    Bone* getParentBone() const { return _parentBone.get(); }
    // Not retained.
    void setArmature(Armature* armature);
    Armature* getArmature() const { return _armature.get(); }
    // Retained; the bone's own armature is refused.
    void setChildArmature(Armature* armature);
    Armature* getChildArmature() const { return _childArmature; }

    void setBoneData(BoneData* boneData);
    BoneData* getBoneData() const { return _boneData; }
    FrameData* getTweenData() const { return _tweenData; }
    Tween* getTween() const { return _tween; }
    BaseData* getWorldInfo() const { return _worldInfo; }
    DisplayManager* getDisplayManager() const { return _displayManager; }
    ColliderDetector* getColliderDetector() const;
    cocos2d::Node* getDisplayRenderNode() const { return _displayManager->getDisplayRenderNode(); }
    int getDisplayRenderNodeType() const { return _displayManager->getDisplayRenderNodeType(); }
    // The bone's place in its armature.
    cocos2d::Mat4 getNodeToArmatureTransform() const;

    void setBlendFunc(const cocos2d::BlendFunc& blendFunc);
    const cocos2d::BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Whether the bone's own blend function is used in place of the armature's.
    void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    bool isBlendDirty() const { return _blendDirty; }
    void setTransformDirty(bool dirty) { _transformDirty = dirty; }
    bool isTransformDirty() const { return _transformDirty; }
    // When set, the bone keeps its pose whatever the movements play.
    void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }

    // The displayed node takes the bone's colour and the pose's colour.
    void updateColor() override;
    // The bone's drawing order: its rest pose's z-order plus its pose's.
    void updateZOrder();

    // Shows `display` (null: nothing) as the bone's drawn node.
    void setDisplayNode(cocos2d::Node* display);

private:
    friend class Armature;

    // Whether `ancestor` is `bone` or one of its parent bones.
    static bool isAncestorOrSelf(const Bone* ancestor, const Bone* bone);
    // Sets the parent bone pointer, keeping count of the bones naming each.
    void linkParent(Bone* parent);

    BoneData* _boneData = nullptr;
    FrameData* _tweenData = nullptr;
    BaseData* _worldInfo = nullptr;
    Tween* _tween = nullptr;
    DisplayManager* _displayManager = nullptr;
    cocos2d::Vector<Bone*> _childBones;
    WeakPtr<Bone> _parentBone;
    // The bones whose parent bone this is: a bone none names is no bone's
    // ancestor, which spares a walk up a long chain as each bone joins it.
    std::size_t _namedAsParent = 0;
    WeakPtr<Armature> _armature;
    Armature* _childArmature = nullptr;
    cocos2d::Node* _shownDisplay = nullptr;
    cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendDirty = false;
    bool _transformDirty = true;
    bool _ignoreMovementBoneData = false;
    cocos2d::Mat4 _armatureTransform;
    // The armature's update that placed the bone last.
    unsigned long long _placedAt = 0;
};

class BatchNode : public cocos2d::Node, public WeakTarget {
public:
    static BatchNode* create() { return createAutoreleased<BatchNode>(); }
};

// A node that owns a tree of bones, made from the armature data of a name,
// and plays its movements. It steps its animation every frame through the
// scheduler while it runs (from each time it enters).
class Armature : public cocos2d::Node, public WeakTarget {
public:
    static Armature* create();
    // Null when no armature data has that name.
    static Armature* create(const std::string& name);
    static Armature* create(const std::string& name, Bone* parentBone);

    Armature();
    ~Armature() override;

    // An empty armature.
    bool init() override;
    // Drops the bones it has, then makes those of the armature data of that
    // name and takes the animation data of that name. False when there is no
    // such armature data (an empty name gives an empty armature).
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);

    // Under the bone named `parentName` (none, or not found: a top bone).
    // Refused for null, for a bone with a parent node, and for a name taken
    // (logged).
    void addBone(Bone* bone, const std::string& parentName);
    Bone* getBone(const std::string& name) const { return _boneDic.at(name); }
    void changeBoneParent(Bone* bone, const std::string& parentName);
    // With `recursion`, the bone's child bones leave the armature too.
    void removeBone(Bone* bone, bool recursion);
    const cocos2d::Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    // The bones in the order they were added.
    const cocos2d::Vector<Bone*>& getBones() const { return _bones; }

    // The box of the bones' displays, in the parent's space.
    cocos2d::Rect getBoundingBox() const override;
    // The topmost bone whose display covers the point, in world space.
    Bone* getBoneAtPoint(float x, float y) const;

    // Retained; its tweens are told of it.
    void setAnimation(ArmatureAnimation* animation);
    ArmatureAnimation* getAnimation() const { return _animation; }
    void setArmatureData(ArmatureData* data) { cocos2d::retainAssign(_armatureData, data); }
    ArmatureData* getArmatureData() const { return _armatureData; }
    // Not retained.
    void setBatchNode(BatchNode* batchNode) { _batchNode = batchNode; }
    BatchNode* getBatchNode() const { return _batchNode.get(); }
    // Not retained.
    void setParentBone(Bone* parentBone) { _parentBone = parentBone; }
    Bone* getParentBone() const { return _parentBone.get(); }
    void setVersion(float version) { _version = version; }
    float getVersion() const { return _version; }
    // The blend function of the bones' displays, unless a bone has its own.
    void setBlendFunc(const cocos2d::BlendFunc& blendFunc);
    const cocos2d::BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Whether the bones are to be placed again before they are drawn.
    bool getArmatureTransformDirty() const { return _armatureTransformDirty; }
    // The offset that would bring the bones' box to the origin.
    const cocos2d::Vec2& getOffsetPoints() const { return _offsetPoint; }
    void updateOffsetPoint();

    void update(float dt) override;
    // Steps the animation from here on: a cleanup on the way out stopped it.
    void onEnter() override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    // Places every bone from its pose and its parent's place.
    void updateBoneTransforms();

private:
    void removeAllBones();
    // The bones' box in the armature's own space.
    cocos2d::Rect boxOfBones() const;
    void place(Bone* bone);

    cocos2d::Map<std::string, Bone*> _boneDic;
    cocos2d::Vector<Bone*> _bones;
    cocos2d::Vector<Bone*> _topBoneList;
    ArmatureAnimation* _animation = nullptr;
    ArmatureData* _armatureData = nullptr;
    WeakPtr<BatchNode> _batchNode;
    WeakPtr<Bone> _parentBone;
    float _version = 0.0f;
    cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendSet = false;
    bool _armatureTransformDirty = true;
    cocos2d::Vec2 _offsetPoint;
    unsigned long long _placement = 0;
};

}  // namespace cocostudio
