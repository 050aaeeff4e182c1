#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Geometry.h"
#include "renderer/Renderer.h"

namespace cocos2d {

class Action;
class ActionManager;
class Component;
class ComponentContainer;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class PhysicsBody;
class Renderer;
class Scene;
class Scheduler;
class Texture2D;
class Touch;

// The scene graph's element: a node with children, a place in its parent's
// space, drawing state, and the services (scheduler, action manager, event
// dispatcher) that drive it.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    Node();
    ~Node() override;

    virtual bool init();
    virtual std::string getDescription() const;

    // Children, parent and scene.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Calls `callback` for each descendant that `name` matches until it
    // returns true. A name is a regular expression per path step ("a/b" is a
    // child b of a child a) that must match a child's whole name; a leading
    // "//" searches at every depth, and a trailing "/.." matches one level
    // further down ("x/.." is any child's child x).
    // The expressions are RE2's (\d, "(?:" and POSIX classes such as
    // [[:alnum:]] included; back-references and look-arounds are not), matched
    // in time linear in the name. A name longer than
    // kMaxEnumeratePatternLength characters, or one that RE2 refuses
    // (malformed, too large once its counted repetitions are expanded),
    // matches nothing and is logged once. Children's names longer than 1024
    // characters match nothing.
    virtual void enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const;
    static constexpr std::size_t kMaxEnumeratePatternLength = 256;
    // In arrival order until the next sort (drawing or sortAllChildren).
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual std::ptrdiff_t getChildrenCount() const { return _children.size(); }
    // Sets the parent of a node that is not among its parent's children (it
    // is not added to the new parent's children either). A node among its
    // parent's children moves only through addChild and removeChild: for it
    // this is a no-op, as it is for a parent that is this node or one of its
    // descendants.
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }
    virtual Scene* getScene() const;
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Orders the children by local z-order, then arrival.
    virtual void sortAllChildren();

    // Tag, name and drawing order.
    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual void setLocalZOrder(int localZOrder);
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float globalZOrder) { _globalZOrder = globalZOrder; }
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    void setOrderOfArrival(int orderOfArrival) { _orderOfArrival = orderOfArrival; }
    int getOrderOfArrival() const { return _orderOfArrival; }

    // Position.
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual const Vec2& getPosition() const { return _position; }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float z);
    virtual float getPositionZ() const { return _positionZ; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    // A position in fractions of the parent's content size, kept as such
    // until a plain position is set.
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }

    // Rotation in degrees, clockwise. The skew forms rotate the x and y axes
    // apart; the 3D forms rotate about x, y and z.
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return _rotationZ_X; }
    virtual void setRotationSkewX(float rotationX);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewY(float rotationY);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZ_X); }
    virtual void setRotationQuat(const Quaternion& quat);
    virtual Quaternion getRotationQuat() const { return _rotationQuat; }

    // Scale. getScale reads the x scale.
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual float getScale() const { return _scaleX; }
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }

    // Skew in degrees.
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }

    // Anchor point (fractions of the content size) and content size.
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    // When set, the position places the node's bottom-left corner.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // Transforms.
    virtual const Mat4& getNodeToParentTransform() const;
    // Up to, not including, `ancestor` (null: to the world).
    virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
    // Stands until a property that the transform is made of changes.
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    // Applied after the node's own transform; null removes it.
    void setAdditionalTransform(Mat4* additionalTransform);
    void setAdditionalTransform(const AffineTransform& additionalTransform);
    virtual void updateTransform();

    // Coordinate conversion. The AR forms measure node points from the
    // anchor point; the touch forms take the touch's GL location.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // Visibility, colour and opacity. The displayed values are the node's own
    // multiplied by what its parent cascades to it.
    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }
    virtual GLubyte getOpacity() const { return _realOpacity; }
    virtual GLubyte getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(GLubyte opacity);
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    // Plain nodes have no colour of their own to premultiply.
    virtual void setOpacityModifyRGB(bool value) { (void)value; }
    virtual bool isOpacityModifyRGB() const { return false; }

    // Cameras whose flag is in the mask draw the node.
    virtual unsigned short getCameraMask() const { return _cameraMask; }
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);

    // Shader program and its state: kept for the renderer, not used here.
    GLProgram* getGLProgram() const { return _glProgram; }
    virtual void setGLProgram(GLProgram* program);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    virtual void setGLProgramState(GLProgramState* state);

    // Drawing. visit walks the visible tree in drawing order (negative local
    // z-orders before the node itself) and draws each node; a plain node
    // draws nothing.
    //
    // The walks down the tree (visit, the life-cycle calls, the colour and
    // opacity cascades, setCameraMask, updateTransform) keep their place on
    // the heap, so a tree of any depth is walked in a bounded native stack.
    // Each node's virtual hook is called as its step of the walk; Node's own
    // hook does the node's own work and lets the walk go on to the children
    // once the hook returns. An override that does not call the base hook
    // stops the walk at that node. A C++ override's code after its base call
    // runs before the children are reached (after the whole subtree for the
    // node the walk started at).
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    void draw();
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void visit();
    // Whether what the node itself draws covers `point`, in its own space:
    // what hit tests against drawn shapes (a clipping node's stencil) ask.
    // A plain node draws nothing.
    virtual bool coversPoint(const Vec2& point) { return false; }

    // User data (not owned) and user object (retained).
    void* getUserData() { return _userData; }
    const void* getUserData() const { return _userData; }
    void setUserData(void* userData) { _userData = userData; }
    Ref* getUserObject() { return _userObject; }
    const Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* userObject);

    // Life cycle. Each first offers the event to the script engine: a
    // script's own override then runs and reaches the engine's work through
    // its super call, which has done the node's children too when it returns.
    // A node is entered, exited or cleaned up before its children (see the
    // walks above); each script override on the way nests one native call
    // inside the one above, so the JS engine's recursion limit bounds how
    // deep such overrides are followed.
    bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and schedules, and its children's.
    virtual void cleanup();
    void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }
    const std::function<void()>& getOnEnterCallback() const { return _onEnterCallback; }
    void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
    const std::function<void()>& getOnExitCallback() const { return _onExitCallback; }
    void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback) {
        _onEnterTransitionDidFinishCallback = callback;
    }
    const std::function<void()>& getonEnterTransitionDidFinishCallback() const {
        return _onEnterTransitionDidFinishCallback;
    }
    void setonExitTransitionDidStartCallback(const std::function<void()>& callback) {
        _onExitTransitionDidStartCallback = callback;
    }
    const std::function<void()>& getonExitTransitionDidStartCallback() const {
        return _onExitTransitionDidStartCallback;
    }

    // Services, the director's unless set; each is retained. A node always
    // has all three: null is refused.
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }

    // Actions, run by the node's action manager: paused while the node is
    // not running, removed (and stopped) by cleanup. runAction returns the
    // action, or null for null.
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopActionsByFlags(unsigned int flags);
    Action* getActionByTag(int tag);
    std::ptrdiff_t getNumberOfRunningActions() const;

    // Scheduling on the node's scheduler, with the node as target. Schedules
    // made while the node is not running start paused.
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Pauses and resumes the node's schedules, actions and event listeners.
    virtual void resume();
    virtual void pause();
    // The per-frame step of scheduleUpdate; updates the components.
    virtual void update(float delta);

    // Components, by name.
    Component* getComponent(const std::string& name);
    // Also schedules the node's update, which drives the components.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    virtual void removeAllComponents();

    // The node's physics body (retained). There is no physics world, so a
    // body only stays attached; a component that is not a physics body is
    // refused, and null removes the body.
    void setPhysicsBody(Component* physicsBody);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

protected:
    // Whether this node may retain `node`: neither is being destroyed (a
    // dying node's hooks may still reach scripts, which must not hold it
    // again) and `node` is neither this node nor an ancestor, which would
    // hold it for ever.
    bool mayHold(const Node* node) const {
        return getReferenceCount() > 0 && node->getReferenceCount() > 0 && !node->holds(this);
    }
    // Nodes that keep another alive without it being their child (a
    // clipping node its stencil) say so, for holds() to see.
    static void addHolder(const Node* held, const Node* holder);
    static void removeHolder(const Node* held, const Node* holder);
    // Lets go of one reference to each of `nodes` as a dying node lets go of
    // its children: behind the outermost such release, so that nodes each
    // holding the next (children, or a list of their own) are freed one at
    // a time in a bounded stack, however long the chain.
    static void releaseInTurn(std::vector<Node*>&& nodes);
    // The same for the nodes of a list of the node's own, left empty.
    template <class T>
    static void releaseInTurn(Vector<T>& list) {
        std::vector<Node*> nodes;
        nodes.reserve(static_cast<std::size_t>(list.size()));
        for (T node : list) {
            node->retain();
            nodes.push_back(node);
        }
        list.clear();
        releaseInTurn(std::move(nodes));
    }
    // Applies a colour or opacity change to what the node draws.
    virtual void updateColor() {}
    void updateCascadeOpacity();
    void disableCascadeOpacity();
    void updateCascadeColor();
    void disableCascadeColor();
    // Whether `child` is among the children this node lists.
    virtual bool listsChild(Node* child) const { return _children.contains(child); }
    // The children that the walks down the tree reach (the life-cycle calls,
    // the cascades, the camera mask, updateTransform and drawing): those
    // listed, and any a subclass keeps apart, in drawing order once sorted.
    virtual Vector<Node*> walkedChildren() const { return _children; }
    // The list walkedChildren copies, when it is one list of the node's
    // own; null when it is made up (the frame's walk then takes the copy).
    virtual const Vector<Node*>* childrenInPlace() const { return &_children; }
    // Called when the frame's walk is done with the node's children, after
    // its visit went on to them.
    virtual void visitEnd(Renderer* renderer) { (void)renderer; }
    // Whether some node points at this one as its parent (a child, or a node
    // given it with setParent) or is held by it otherwise (a stencil): else
    // this node holds no node but itself.
    virtual bool isSomeNodesParent() const { return !_children.empty() || !_backReferences.empty(); }
    // Local z-order without moving the node among its siblings.
    void _setLocalZOrder(int z) { _localZOrder = z; }
    // Called whenever a property the transform is made of changes.
    virtual void markTransformDirty();
    // The parent's model-view times the node's own transform, kept until
    // either changes.
    const Mat4& modelViewTransform(const Mat4& parentTransform);
    // Whether drawing queued into `renderer` will be drawn (a script may
    // pass none).
    static bool drawsInto(const Renderer* renderer) { return renderer && renderer->isActive(); }
    // What the node draws with: its program state's program, else its own
    // program, else the shared default program `defaultProgram`.
    RenderMaterial drawMaterial(const char* defaultProgram, Texture2D* texture, const BlendFunc& blend) const;
    // Clipping what a visit queues to the node's w x h box from its origin:
    // the visit calls beginBoxClip before it goes on, its end endBoxClip.
    // `layers` holds a stencil layer per visit begun (-1: none taken, as when
    // `clips` is false, the renderer draws nothing or has no layer left), so
    // visits of one node may nest.
    void beginBoxClip(bool clips, Renderer* renderer, const Mat4& parentTransform, float w, float h,
                      std::vector<int>& layers);
    static void endBoxClip(Renderer* renderer, std::vector<int>& layers);

    mutable Vec2 _position;
    float _positionZ = 0.0f;
    Vec2 _normalizedPosition;
    bool _usingNormalizedPosition = false;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    float _rotationZ_X = 0.0f;
    float _rotationZ_Y = 0.0f;
    Quaternion _rotationQuat;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;

    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    int _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;

    Vector<Node*> _children;
    Node* _parent = nullptr;
    bool _reorderChildDirty = false;

    bool _visible = true;
    bool _running = false;
    bool _isTransitionFinished = false;

    GLubyte _displayedOpacity = 255;
    GLubyte _realOpacity = 255;
    Color3B _displayedColor = Color3B::WHITE;
    Color3B _realColor = Color3B::WHITE;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;

    unsigned short _cameraMask = 1;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    GLProgram* _glProgram = nullptr;
    GLProgramState* _glProgramState = nullptr;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    std::unique_ptr<ComponentContainer> _componentContainer;
    PhysicsBody* _physicsBody = nullptr;

    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback;
    std::function<void()> _onExitTransitionDidStartCallback;

private:
    friend class Action;
    friend class Component;
    friend class GLProgramState;
    friend class ProtectedNode;

    class PathPattern;
    class TreeWalk;

    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
        adoptChild(child, localZOrder, tag, name, setTag, _children, _reorderChildDirty);
    }
    // Makes `child` a child listed in `list`, whose reorder flag is
    // `listDirty`, unless it would break the tree.
    void adoptChild(Node* child, int localZOrder, int tag, const std::string& name, bool setTag, Vector<Node*>& list,
                    bool& listDirty);
    // Sets the parent pointer, unchecked; `listed` says whether the parent
    // holds this node among its children.
    void assignParent(Node* parent, bool listed);
    // Takes `child` out of the tree, exiting and cleaning it up as asked.
    void detachChild(Node* child, bool doCleanup);
    // The drawing order of siblings: local z-order, then arrival.
    static bool drawsBefore(const Node* a, const Node* b);
    static int nextOrderOfArrival();
    // Whether this node keeps `node` alive: it is `node`, or reaches it
    // through parents and the holders that addHolder names. Holding it the
    // other way round as well would be a cycle.
    bool holds(const Node* node) const;
    // Calls `each` on the walked children as they are now, each only while
    // it is still a child here: the calls may change the tree.
    template <class Each>
    void eachWalkedChild(Each each) {
        Vector<Node*> children = walkedChildren();
        for (Node* child : children)
            if (child->_parent == this) each(child);
    }
    void updateRotationQuat();
    void updateRotation3D();
    void applyNormalizedPosition() const;
    // Matches step `step` of `path` among the children, and the rest below.
    bool enumerateMatches(const PathPattern& path, std::size_t step,
                          const std::function<bool(Node*)>& callback) const;
    // Pointers to this node held outside the child tree (a component's owner,
    // the parent of a node that is not among its parent's children, an
    // action's target): they are cleared when this node goes away.
    void addBackReference(Node** slot);
    void removeBackReference(Node** slot);

    mutable Mat4 _transform;
    mutable Mat4 _baseTransform;
    mutable Mat4 _inverse;
    mutable bool _transformDirty = true;
    mutable bool _combinedDirty = true;
    mutable bool _inverseDirty = true;
    // Counts the changes of _transform, so that the model-view made from it
    // is made again only when it moved.
    mutable uint64_t _transformVersion = 0;
    Mat4 _modelView;
    Mat4 _modelViewParent;
    uint64_t _modelViewVersion = ~uint64_t{0};
    std::unique_ptr<Mat4> _additionalTransform;
    std::vector<Node**> _backReferences;
};

// The old colour-and-opacity node, kept for scripts that still derive from it.
class __NodeRGBA : public Node {};

} // namespace cocos2d
