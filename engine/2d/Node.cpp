#include "2d/Node.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <re2/re2.h>

#include "2d/Component.h"
#include "2d/ComponentContainer.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/Scene.h"
#include "3d/Camera.h"
#include "actions/ActionManager.h"
#include "base/Console.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "base/Touch.h"
#include "physics/PhysicsBody.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"

namespace cocos2d {

namespace {

// Codes of the node life-cycle events sent to the script engine.
enum NodeEventCode {
    kNodeOnEnter = 0,
    kNodeOnExit = 1,
    kNodeOnEnterTransitionDidFinish = 2,
    kNodeOnExitTransitionDidStart = 3,
    kNodeOnCleanup = 4,
};

// Who does a life-cycle event's work at this call of Node's hook.
enum class NodeEventRoute {
    // Node's own hook, nothing else: its work is a step of the walk, and the
    // walk goes on to the children when the hook returns.
    Engine,
    // A script override's super call: the children are done before it
    // returns to the script, as the override's code after the call expects.
    SuperCall,
    // A script override took the event; its super call does the work.
    Script,
};

// Offers a life-cycle event to the script engine. A script override's super
// call arrives with the inside-script-call flag set.
NodeEventRoute routeNodeEvent(Node* node, int code) {
    ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine();
    if (!engine) return NodeEventRoute::Engine;
    if (engine->isInsideScriptCall()) {
        engine->setInsideScriptCall(false);
        return NodeEventRoute::SuperCall;
    }
    int eventCode = code;
    ScriptEventObjectData data{node, &eventCode};
    EngineScriptEvent event{kNodeEvent, &data};
    return engine->dispatchScriptEvent(&event) != 0 ? NodeEventRoute::Script : NodeEventRoute::Engine;
}

// Siblings are ordered by arrival within a z-order; the counter is shared by
// every node.
int s_globalOrderOfArrival = 1;

// Names longer than this never match a pattern.
constexpr std::size_t kMaxMatchedNameLength = 1024;

} // namespace

bool Node::drawsBefore(const Node* a, const Node* b) {
    return a->_localZOrder < b->_localZOrder ||
           (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
}

int Node::nextOrderOfArrival() {
    if (s_globalOrderOfArrival == INT_MAX) s_globalOrderOfArrival = 1;
    return s_globalOrderOfArrival++;
}

// A name pattern compiled once per enumeration, one expression per step,
// matched by RE2: in time linear in the name, with a bounded stack, and
// without back-references.
class Node::PathPattern {
public:
    // Splits `path` at each '/'.
    explicit PathPattern(const std::string& path) {
        RE2::Options options;
        options.set_log_errors(false);
        std::size_t start = 0;
        while (true) {
            std::size_t slash = path.find('/', start);
            auto step = std::make_unique<RE2>(path.substr(start, slash == std::string::npos ? slash : slash - start),
                                              options);
            if (!step->ok()) {
                _refusal = step->error();
                _steps.clear();
                return;
            }
            _steps.push_back(std::move(step));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }

    bool valid() const { return !_steps.empty(); }
    // Why a pattern that is not valid was refused.
    const std::string& refusal() const { return _refusal; }
    std::size_t steps() const { return _steps.size(); }

    bool matches(std::size_t step, const std::string& name) const {
        return name.size() <= kMaxMatchedNameLength && RE2::FullMatch(name, *_steps[step]);
    }

private:
    std::vector<std::unique_ptr<RE2>> _steps;
    std::string _refusal;
};

// A walk down a subtree that keeps its place on the heap rather than on the
// native stack, so that a chain of nodes of any depth is walked in a bounded
// stack. The walk calls each node's virtual hook (a subclass's override
// included) as that node's step; the base hook, finding itself the walk's
// step, does the node's own work only and tells the walk whether its children
// follow, which ones, and what they get. Called outside a walk's step, a hook
// starts a walk of its own subtree.
// Whether the camera visiting now (if any) draws `node`: its flag is in the
// node's camera mask.
static bool seenByVisitingCamera(const Node* node) {
    const Camera* camera = Camera::getVisitingCamera();
    return !camera || (node->getCameraMask() & static_cast<unsigned short>(camera->getCameraFlag())) != 0;
}

class Node::TreeWalk {
public:
    enum Kind {
        kEnter,
        kExit,
        kEnterTransitionDidFinish,
        kExitTransitionDidStart,
        kCleanup,
        kOpacity,
        kColor,
        kCameraMask,
        kTransform,
        kVisit,
    };

    struct Step {
        Step(Node* n, Kind k) : node(n), kind(k), outer(current) {}
        Node* node;
        Kind kind;
        Step* outer;
        // Held until its children are done, unless it is being destroyed
        // (its hooks run from its destructor, which outlasts the walk).
        bool held = false;
        void hold() {
            held = node->getReferenceCount() > 0;
            if (held) node->retain();
        }
        void letGo() {
            if (held) node->release();
            held = false;
        }
        // Set by the node's own work: its children follow, these ones.
        bool descend = false;
        Vector<Node*> children;
        // What the children get.
        GLubyte opacity = 255;
        Color3B color = Color3B::WHITE;
        Mat4 transform;
    };

    // The step the innermost walk is taking for `node` as a walk of `kind`.
    static Step* stepOf(const Node* node, Kind kind) {
        return current && current->node == node && current->kind == kind ? current : nullptr;
    }

    // Walks the subtree of `root` depth first, each node before its
    // children: `call(node, parentStep)` calls the node's hook. For the root
    // (parentStep null) that is Node's own hook, which started the walk: an
    // override that called it has done its part already.
    template <class Call>
    static void run(Node* root, Kind kind, Call call) {
        Step step(root, kind);
        step.hold();
        current = &step;
        call(root, nullptr);
        current = step.outer;
        if (step.descend) descend(step, call);
        step.letGo();
    }

    // Walks what lies below `top`, whose own work is done: its children and
    // theirs, each through `call(node, parentStep)`. Only the children that
    // are still the parent's when their turn comes are walked; a walk of
    // kEnter skips running ones.
    template <class Call>
    static void descend(Step& top, Call call) {
        const Kind kind = top.kind;
        top.descend = false;
        struct Level {
            Step* step;
            std::ptrdiff_t next;
        };
        // A deque keeps the steps in place while it grows.
        std::deque<Step> below;
        std::vector<Level> levels{{&top, 0}};
        while (!levels.empty()) {
            Step* parent = levels.back().step;
            Node* child = parent->children.at(levels.back().next++);
            if (!child) {
                if (parent != &top) {
                    parent->letGo();
                    below.pop_back();
                }
                levels.pop_back();
                continue;
            }
            if (child->_parent != parent->node || (kind == kEnter && child->_running)) continue;
            Step step(child, kind);
            step.hold();
            current = &step;
            call(child, parent);
            current = step.outer;
            if (!step.descend) {
                step.letGo();
                continue;
            }
            step.descend = false;
            below.push_back(std::move(step));
            levels.push_back({&below.back(), 0});
        }
    }

    // Visits the subtree of `root`: each node's visit hook, then, when it
    // goes on to its children, its negative z-order children, its own draw,
    // and the rest, between a push and a pop of the model-view matrix.
    static void visit(Node* root, Renderer* renderer, const Mat4& transform, uint32_t flags) {
        Director* director = Director::getInstanceIfAlive();
        struct Level {
            Step step;
            // The node's own list, read in place; else step.children holds
            // a copy. Read by index each time: what draw does to the list
            // cannot leave a dangling pointer behind.
            const Vector<Node*>* live = nullptr;
            std::ptrdiff_t next = 0;
            bool drawn = false;
            Node* child() const { return live ? live->at(next) : step.children.at(next); }
        };
        std::vector<Level> levels;
        auto stepInto = [&](Node* node, const Mat4& parentTransform) {
            Step step(node, kVisit);
            step.hold();
            current = &step;
            if (node == root)
                node->Node::visit(renderer, parentTransform, flags);
            else
                node->visit(renderer, parentTransform, flags);
            current = step.outer;
            if (!step.descend) {
                step.letGo();
                return;
            }
            if (director) {
                director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
                director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, step.transform);
            }
            node->sortAllChildren();
            // Copying the list would retain and release every child once
            // more a frame: a pass over all the nodes twice, which costs
            // dearly once they no longer fit in the cache.
            const Vector<Node*>* live = node->childrenInPlace();
            if (!live) step.children = node->walkedChildren();
            levels.push_back(Level{std::move(step), live});
        };
        stepInto(root, transform);
        while (!levels.empty()) {
            Level& level = levels.back();
            Node* node = level.step.node;
            Node* child = level.child();
            if (!level.drawn && (!child || child->_localZOrder >= 0)) {
                level.drawn = true;
                if (seenByVisitingCamera(node)) node->draw(renderer, level.step.transform, flags);
                continue;
            }
            if (!child) {
                node->visitEnd(renderer);
                if (director) director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
                level.step.letGo();
                levels.pop_back();
                continue;
            }
            ++level.next;
            if (child->_parent != node) continue;
            const Mat4 parentTransform = level.step.transform;
            stepInto(child, parentTransform);
        }
    }

private:
    static inline Step* current = nullptr;
};

namespace {

// Children let go by dying nodes wait here for their release, so that a
// deep chain is freed one node at a time instead of a destructor per level
// on the stack. Non-null while the outermost destructor drains it.
std::vector<Node*>* releaseQueue = nullptr;

}  // namespace

void Node::releaseInTurn(std::vector<Node*>&& nodes) {
    if (releaseQueue) {
        releaseQueue->insert(releaseQueue->end(), nodes.begin(), nodes.end());
        return;
    }
    std::vector<Node*> queue(std::move(nodes));
    releaseQueue = &queue;
    while (!queue.empty()) {
        Node* node = queue.back();
        queue.pop_back();
        node->release();
    }
    releaseQueue = nullptr;
}

Node* Node::create() {
    Node* node = new Node();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() {
    Director* director = Director::getInstance();
    setScheduler(director->getScheduler());
    setActionManager(director->getActionManager());
    setEventDispatcher(director->getEventDispatcher());
}

Node::~Node() {
    // The dispatcher keeps listeners by node: none may outlive it.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    // First: the user object may still point back at this node.
    safeRelease(_userObject);
    safeRelease(_glProgramState);
    safeRelease(_glProgram);
    safeRelease(_physicsBody);
    // The components' hooks may reach scripts, which may reach this node's
    // children: until they are done, the children still point here.
    removeAllComponents();
    _componentContainer.reset();
    for (Node* child : _children) child->_parent = nullptr;
    for (Node** slot : _backReferences) *slot = nullptr;
    _backReferences.clear();
    stopAllActions();
    unscheduleAllCallbacks();
    if (_parent) _parent->removeBackReference(&_parent);
    safeRelease(_actionManager);
    safeRelease(_scheduler);
    safeRelease(_eventDispatcher);
    // The children's references move to the release queue; none reaches
    // zero here.
    releaseInTurn(_children);
}

bool Node::init() { return true; }

std::string Node::getDescription() const { return "<Node | Tag = " + std::to_string(_tag) + ">"; }

// Children, parent and scene.

void Node::addChild(Node* child) {
    if (!child) return;
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, "", true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::adoptChild(Node* child, int localZOrder, int tag, const std::string& name, bool setTag,
                      Vector<Node*>& list, bool& listDirty) {
    // A node has one parent and the tree no cycles. A node without
    // references is being destroyed: the hooks its destructor runs may reach
    // it, but it may neither be held again nor take children it would drop.
    if (!child || getReferenceCount() == 0 || child->getReferenceCount() == 0) return;
    // A node that no other node points at as its parent is an ancestor of
    // itself alone: adding such a leaf costs nothing however deep the
    // parent is.
    if (child->_parent || child == this || (child->isSomeNodesParent() && child->holds(this))) return;
    child->retain();
    listDirty = true;
    child->_setLocalZOrder(localZOrder);
    // Listed and pointing at its parent together, before anything below can
    // reach the tree.
    list.pushBack(child);
    child->assignParent(this, true);
    if (setTag)
        child->setTag(tag);
    else
        child->setName(name);
    child->_orderOfArrival = nextOrderOfArrival();
    if (_running) {
        child->onEnter();
        // A child added from within an onEnter gets its transition-finished
        // call from the parent's own pass, not twice.
        if (_isTransitionFinished && child->_parent == this) child->onEnterTransitionDidFinish();
    }
    if (_cascadeColorEnabled) updateCascadeColor();
    if (_cascadeOpacityEnabled) updateCascadeOpacity();
    child->release();
}

Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const {
    if (name.empty() || !callback) return;
    std::size_t length = name.length();
    if (length > kMaxEnumeratePatternLength) {
        log("enumerateChildren: a name of %zu characters matches nothing (at most %zu are taken)", length,
            kMaxEnumeratePatternLength);
        return;
    }
    std::size_t start = 0;
    std::size_t subLength = length;
    bool searchRecursively = false;
    if (length > 2 && name[0] == '/' && name[1] == '/') {
        searchRecursively = true;
        start = 2;
        subLength -= 2;
    }
    bool searchFromParent = false;
    if (subLength > 3 && name.compare(length - 3, 3, "/..") == 0) {
        searchFromParent = true;
        subLength -= 3;
    }
    std::string pattern = name.substr(start, subLength);
    if (searchFromParent) pattern.insert(0, "[[:alnum:]]+/");
    PathPattern path(pattern);
    if (!path.valid()) {
        log("enumerateChildren: \"%s\" matches nothing: %s", name.c_str(), path.refusal().c_str());
        return;
    }
    if (enumerateMatches(path, 0, callback) || !searchRecursively) return;
    // Then from each descendant, each before its own descendants, without
    // recursing: a tree may be deeper than the stack.
    Vector<Node*> pending;
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) pending.pushBack(*it);
    while (!pending.empty()) {
        Node* node = pending.back();
        node->retain();
        pending.popBack();
        bool found = node->enumerateMatches(path, 0, callback);
        // The children as the callback left them.
        if (!found)
            for (auto it = node->_children.rbegin(); it != node->_children.rend(); ++it) pending.pushBack(*it);
        node->release();
        if (found) return;
    }
}

bool Node::enumerateMatches(const PathPattern& path, std::size_t step,
                            const std::function<bool(Node*)>& callback) const {
    bool lastStep = step + 1 == path.steps();
    // A copy: the callback may change the tree.
    Vector<Node*> children(_children);
    for (Node* child : children) {
        if (!path.matches(step, child->_name)) continue;
        if (lastStep ? callback(child) : child->enumerateMatches(path, step + 1, callback)) return true;
    }
    return false;
}

namespace {
// Held node -> a node that holds it without it being a child.
std::unordered_multimap<const Node*, const Node*> s_otherHolders;
}  // namespace

void Node::addHolder(const Node* held, const Node* holder) { s_otherHolders.emplace(held, holder); }

void Node::removeHolder(const Node* held, const Node* holder) {
    auto [first, last] = s_otherHolders.equal_range(held);
    for (auto it = first; it != last; ++it)
        if (it->second == holder) {
            s_otherHolders.erase(it);
            return;
        }
}

bool Node::holds(const Node* node) const {
    // Up from `node`: its parents, and whatever else holds each of them.
    std::vector<const Node*> pending{node};
    while (!pending.empty()) {
        const Node* p = pending.back();
        pending.pop_back();
        for (; p; p = p->_parent) {
            if (p == this) return true;
            if (s_otherHolders.empty()) continue;
            auto [first, last] = s_otherHolders.equal_range(p);
            for (auto it = first; it != last; ++it) pending.push_back(it->second);
        }
    }
    return false;
}

void Node::setParent(Node* parent) {
    // Neither end may be one being destroyed: its back references are
    // cleared only once.
    if (getReferenceCount() == 0 || (parent && parent->getReferenceCount() == 0)) return;
    if (parent == _parent) return;
    // Changing the pointer alone would leave the node among the old parent's
    // children: a tree walk could then meet it twice, or loop.
    if (_parent && _parent->listsChild(this)) return;
    if (parent && holds(parent)) return;
    // The new parent does not hold this node: were it to, the node's parent
    // would be that parent already.
    assignParent(parent, false);
}

void Node::assignParent(Node* parent, bool listed) {
    if (_parent) _parent->removeBackReference(&_parent);
    _parent = parent;
    // A parent that does not hold this node among its children cannot clear
    // this pointer when it goes away unless it is told about it.
    if (_parent && !listed) _parent->addBackReference(&_parent);
    markTransformDirty();
}

Scene* Node::getScene() const {
    if (!_parent) return nullptr;
    const Node* root = _parent;
    while (root->_parent) root = root->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || !_children.contains(child)) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool doCleanup) {
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    // The calls above may have moved the child already.
    if (child->_parent == this) {
        child->assignParent(nullptr, false);
        _children.eraseObject(child);
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    Vector<Node*> children(_children);
    for (Node* child : children) {
        if (child->_parent != this) continue;
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
    }
    // Detached only now: while the calls above run, each child is still
    // listed here and points here, so nothing can list it twice.
    for (Node* child : children)
        if (child->_parent == this) child->assignParent(nullptr, false);
    // Children added meanwhile stay.
    Vector<Node*> kept;
    for (Node* child : _children)
        if (child->_parent == this) kept.pushBack(child);
    // The list is right before the detached children are let go: the last
    // reference's hooks may reach it.
    Vector<Node*> detached(std::move(_children));
    _children = std::move(kept);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || !_children.contains(child)) return;
    _reorderChildDirty = true;
    child->_orderOfArrival = nextOrderOfArrival();
    child->_setLocalZOrder(localZOrder);
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    std::stable_sort(_children.begin(), _children.end(), &Node::drawsBefore);
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder == _localZOrder) return;
    _setLocalZOrder(localZOrder);
    if (_parent) _parent->reorderChild(this, localZOrder);
}

void Node::addBackReference(Node** slot) { _backReferences.push_back(slot); }

void Node::removeBackReference(Node** slot) {
    auto found = std::find(_backReferences.begin(), _backReferences.end(), slot);
    if (found == _backReferences.end()) return;
    *found = _backReferences.back();
    _backReferences.pop_back();
}

// Position, rotation, scale, skew, anchor and size.

void Node::markTransformDirty() { _transformDirty = _combinedDirty = _inverseDirty = true; }

void Node::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void Node::setPosition(float x, float y) {
    _usingNormalizedPosition = false;
    if (_position.x == x && _position.y == y) return;
    _position.set(x, y);
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setPositionX(float x) { setPosition(x, _position.y); }

void Node::setPositionY(float y) { setPosition(_position.x, y); }

void Node::setPositionZ(float z) {
    if (_positionZ == z) return;
    _positionZ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

void Node::setNormalizedPosition(const Vec2& position) {
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    markTransformDirty();
}

void Node::applyNormalizedPosition() const {
    if (!_usingNormalizedPosition || !_parent) return;
    const Size& size = _parent->getContentSize();
    Vec2 position(_normalizedPosition.x * size.width, _normalizedPosition.y * size.height);
    if (position == _position) return;
    _position = position;
    _transformDirty = _combinedDirty = _inverseDirty = true;
}

void Node::setRotation(float rotation) {
    if (_rotationZ_X == rotation && _rotationZ_Y == rotation) return;
    _rotationZ_X = _rotationZ_Y = rotation;
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotationSkewX(float rotationX) {
    if (_rotationZ_X == rotationX) return;
    _rotationZ_X = rotationX;
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotationSkewY(float rotationY) {
    if (_rotationZ_Y == rotationY) return;
    _rotationZ_Y = rotationY;
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation) {
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    _rotationZ_X = _rotationZ_Y = rotation.z;
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotationQuat(const Quaternion& quat) {
    _rotationQuat = quat;
    updateRotation3D();
    markTransformDirty();
}

// The quaternion of the Euler angles, x applied first, then y, then z (z
// clockwise in degrees). While the z rotation is split into different x and
// y skews, the quaternion holds only the x and y rotations and the transform
// applies the split z rotation itself.
void Node::updateRotationQuat() {
    float halfX = CC_DEGREES_TO_RADIANS(_rotationX / 2.0f);
    float halfY = CC_DEGREES_TO_RADIANS(_rotationY / 2.0f);
    float halfZ = _rotationZ_X == _rotationZ_Y ? -CC_DEGREES_TO_RADIANS(_rotationZ_X / 2.0f) : 0.0f;
    float cx = std::cos(halfX), sx = std::sin(halfX);
    float cy = std::cos(halfY), sy = std::sin(halfY);
    float cz = std::cos(halfZ), sz = std::sin(halfZ);
    _rotationQuat.x = sx * cy * cz - cx * sy * sz;
    _rotationQuat.y = cx * sy * cz + sx * cy * sz;
    _rotationQuat.z = cx * cy * sz - sx * sy * cz;
    _rotationQuat.w = cx * cy * cz + sx * sy * sz;
}

// The Euler angles of the quaternion, the inverse of updateRotationQuat.
void Node::updateRotation3D() {
    float x = _rotationQuat.x, y = _rotationQuat.y, z = _rotationQuat.z, w = _rotationQuat.w;
    float rotationX = std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y));
    float rotationY = std::asin(clampf(2.0f * (w * y - z * x), -1.0f, 1.0f));
    float rotationZ = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z));
    _rotationX = CC_RADIANS_TO_DEGREES(rotationX);
    _rotationY = CC_RADIANS_TO_DEGREES(rotationY);
    _rotationZ_X = _rotationZ_Y = -CC_RADIANS_TO_DEGREES(rotationZ);
}

void Node::setScale(float scale) {
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale) return;
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    if (_scaleX == scaleX && _scaleY == scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    if (_scaleX == scaleX) return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (_scaleY == scaleY) return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    if (_scaleZ == scaleZ) return;
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setSkewX(float skewX) {
    if (_skewX == skewX) return;
    _skewX = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY) {
    if (_skewY == skewY) return;
    _skewY = skewY;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchorPoint) {
    if (anchorPoint == _anchorPoint) return;
    _anchorPoint = anchorPoint;
    _anchorPointInPoints.set(_contentSize.width * anchorPoint.x, _contentSize.height * anchorPoint.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize) {
    if (contentSize.width == _contentSize.width && contentSize.height == _contentSize.height) return;
    _contentSize = contentSize;
    _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

Rect Node::getBoundingBox() const {
    Rect rect(0, 0, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

// Transforms.

// Translation to the position, rotation, scale, skew, then the anchor point
// to the origin: T * R * S * K * A, applied right to left to node points.
const Mat4& Node::getNodeToParentTransform() const {
    applyNormalizedPosition();
    if (_transformDirty) {
        float x = _position.x, y = _position.y;
        if (_ignoreAnchorPointForPosition) {
            x += _anchorPointInPoints.x;
            y += _anchorPointInPoints.y;
        }
        Mat4 transform;
        Mat4::createTranslation(x, y, _positionZ, &transform);
        Mat4 rotation;
        Mat4::createRotation(_rotationQuat, &rotation);
        if (_rotationZ_X != _rotationZ_Y) {
            float radiansX = -CC_DEGREES_TO_RADIANS(_rotationZ_X);
            float radiansY = -CC_DEGREES_TO_RADIANS(_rotationZ_Y);
            Mat4 split(std::cos(radiansY), -std::sin(radiansX), 0, 0,  //
                       std::sin(radiansY), std::cos(radiansX), 0, 0,   //
                       0, 0, 1, 0,                                     //
                       0, 0, 0, 1);
            rotation = split * rotation;
        }
        transform.multiply(rotation);
        transform.scale(_scaleX, _scaleY, _scaleZ);
        if (_skewX != 0.0f || _skewY != 0.0f) {
            Mat4 skew(1, std::tan(CC_DEGREES_TO_RADIANS(_skewX)), 0, 0,  //
                      std::tan(CC_DEGREES_TO_RADIANS(_skewY)), 1, 0, 0,  //
                      0, 0, 1, 0,                                        //
                      0, 0, 0, 1);
            transform.multiply(skew);
        }
        transform.translate(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0);
        _baseTransform = transform;
        _transformDirty = false;
        _combinedDirty = true;
    }
    if (_combinedDirty) {
        _transform = _additionalTransform ? _baseTransform * *_additionalTransform : _baseTransform;
        ++_transformVersion;
        _combinedDirty = false;
        _inverseDirty = true;
    }
    return _transform;
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 transform(getNodeToParentTransform());
    for (const Node* p = _parent; p && p != ancestor; p = p->_parent)
        transform = p->getNodeToParentTransform() * transform;
    return transform;
}

static AffineTransform affineOf(const Mat4& matrix) {
    AffineTransform affine;
    GLToCGAffine(matrix.m, &affine);
    return affine;
}

AffineTransform Node::getNodeToParentAffineTransform() const { return affineOf(getNodeToParentTransform()); }

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
    return affineOf(getNodeToParentTransform(ancestor));
}

void Node::setNodeToParentTransform(const Mat4& transform) {
    _baseTransform = transform;
    _transformDirty = false;
    _combinedDirty = _inverseDirty = true;
}

const Mat4& Node::getParentToNodeTransform() const {
    const Mat4& transform = getNodeToParentTransform();
    if (_inverseDirty) {
        _inverse = transform.getInversed();
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const { return affineOf(getParentToNodeTransform()); }

Mat4 Node::getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }

AffineTransform Node::getNodeToWorldAffineTransform() const { return affineOf(getNodeToWorldTransform()); }

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const { return affineOf(getWorldToNodeTransform()); }

void Node::setAdditionalTransform(Mat4* additionalTransform) {
    if (additionalTransform)
        _additionalTransform = std::make_unique<Mat4>(*additionalTransform);
    else
        _additionalTransform.reset();
    _combinedDirty = _inverseDirty = true;
}

void Node::setAdditionalTransform(const AffineTransform& additionalTransform) {
    Mat4 matrix;
    CGAffineToGL(additionalTransform, matrix.m);
    setAdditionalTransform(&matrix);
}

void Node::updateTransform() {
    TreeWalk::Step* step = TreeWalk::stepOf(this, TreeWalk::kTransform);
    if (!step)
        return TreeWalk::run(this, TreeWalk::kTransform, [](Node* n, const TreeWalk::Step* parent) {
            parent ? n->updateTransform() : n->Node::updateTransform();
        });
    step->children = walkedChildren();
    step->descend = true;
}

// Coordinate conversion.

static Vec2 transformPoint(const Mat4& transform, const Vec2& point) {
    Vec3 result;
    transform.transformPoint(Vec3(point.x, point.y, 0), &result);
    return Vec2(result.x, result.y);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return transformPoint(getWorldToNodeTransform(), worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return transformPoint(getNodeToWorldTransform(), nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpaceAR(touch->getLocation());
}

// Colour and opacity.

void Node::setOpacity(GLubyte opacity) {
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(GLubyte parentOpacity) {
    TreeWalk::Step* step = TreeWalk::stepOf(this, TreeWalk::kOpacity);
    if (!step)
        return TreeWalk::run(this, TreeWalk::kOpacity, [parentOpacity](Node* n, const TreeWalk::Step* parent) {
            parent ? n->updateDisplayedOpacity(parent->opacity) : n->Node::updateDisplayedOpacity(parentOpacity);
        });
    _displayedOpacity = static_cast<GLubyte>(_realOpacity * parentOpacity / 255.0);
    updateColor();
    if (!_cascadeOpacityEnabled) return;
    step->opacity = _displayedOpacity;
    step->children = walkedChildren();
    step->descend = true;
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    GLubyte parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    eachWalkedChild([&](Node* child) { child->updateDisplayedOpacity(255); });
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    TreeWalk::Step* step = TreeWalk::stepOf(this, TreeWalk::kColor);
    if (!step)
        return TreeWalk::run(this, TreeWalk::kColor, [parentColor](Node* n, const TreeWalk::Step* parent) {
            parent ? n->updateDisplayedColor(parent->color) : n->Node::updateDisplayedColor(parentColor);
        });
    _displayedColor.r = static_cast<GLubyte>(_realColor.r * parentColor.r / 255.0);
    _displayedColor.g = static_cast<GLubyte>(_realColor.g * parentColor.g / 255.0);
    _displayedColor.b = static_cast<GLubyte>(_realColor.b * parentColor.b / 255.0);
    updateColor();
    if (!_cascadeColorEnabled) return;
    step->color = _displayedColor;
    step->children = walkedChildren();
    step->descend = true;
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    _displayedColor = _realColor;
    eachWalkedChild([&](Node* child) { child->updateDisplayedColor(Color3B::WHITE); });
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    TreeWalk::Step* step = TreeWalk::stepOf(this, TreeWalk::kCameraMask);
    if (!step)
        return TreeWalk::run(this, TreeWalk::kCameraMask, [mask, applyChildren](Node* n, const TreeWalk::Step* parent) {
            parent ? n->setCameraMask(mask, true) : n->Node::setCameraMask(mask, applyChildren);
        });
    _cameraMask = mask;
    if (!applyChildren) return;
    step->children = walkedChildren();
    step->descend = true;
}

void Node::setGLProgram(GLProgram* program) {
    if (program == _glProgram) return;
    if (program) program->retain();
    safeRelease(_glProgram);
    _glProgram = program;
}

void Node::setGLProgramState(GLProgramState* state) {
    if (state == _glProgramState) return;
    if (state) state->retain();
    safeRelease(_glProgramState);
    _glProgramState = state;
}

// Drawing.

static Renderer* directorsRenderer() {
    Director* director = Director::getInstanceIfAlive();
    return director ? director->getRenderer() : nullptr;
}

RenderMaterial Node::drawMaterial(const char* defaultProgram, Texture2D* texture, const BlendFunc& blend) const {
    RenderMaterial material;
    if (_glProgramState) {
        material.state = _glProgramState;
        material.program = _glProgramState->getGLProgram();
    } else {
        material.program = _glProgram ? _glProgram : GLProgramCache::getInstance()->programFor(defaultProgram);
    }
    material.texture = texture;
    material.blend = blend;
    return material;
}

void Node::beginBoxClip(bool clips, Renderer* renderer, const Mat4& parentTransform, float w, float h,
                        std::vector<int>& layers) {
    int layer = -1;
    if (clips && drawsInto(renderer)) {
        layer = renderer->pushStencilLayer();
        if (layer >= 0) {
            // The box marks the stencil; what follows draws only inside it.
            renderer->beginClip(_globalZOrder, layer, false, 1.0f);
            const Color4B white = Color4B::WHITE;
            V3F_C4B_T2F_Quad quad;
            quad.bl = {Vec3(0, 0, 0), white, Tex2F()};
            quad.br = {Vec3(w, 0, 0), white, Tex2F()};
            quad.tl = {Vec3(0, h, 0), white, Tex2F()};
            quad.tr = {Vec3(w, h, 0), white, Tex2F()};
            renderer->addQuads(_globalZOrder,
                               drawMaterial(GLProgram::SHADER_NAME_POSITION_COLOR, nullptr,
                                            BlendFunc::ALPHA_PREMULTIPLIED),
                               &quad, 1, modelViewTransform(parentTransform));
            renderer->beginClipContent();
        }
    }
    layers.push_back(layer);
}

void Node::endBoxClip(Renderer* renderer, std::vector<int>& layers) {
    if (layers.empty()) return;
    const int layer = layers.back();
    layers.pop_back();
    if (layer < 0) return;
    renderer->endClip();
    renderer->popStencilLayer();
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)renderer;
    (void)transform;
    (void)flags;
}

void Node::draw() { draw(directorsRenderer(), getNodeToWorldTransform(), 1); }

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    TreeWalk::Step* step = TreeWalk::stepOf(this, TreeWalk::kVisit);
    if (!step) return TreeWalk::visit(this, renderer, parentTransform, parentFlags);
    if (!_visible) return;
    step->transform = modelViewTransform(parentTransform);
    step->descend = true;
}

const Mat4& Node::modelViewTransform(const Mat4& parentTransform) {
    const Mat4& local = getNodeToParentTransform();
    // Multiplied again only when the node or its parent's transform moved.
    if (_modelViewVersion != _transformVersion || !(parentTransform == _modelViewParent)) {
        _modelView = parentTransform * local;
        _modelViewParent = parentTransform;
        _modelViewVersion = _transformVersion;
    }
    return _modelView;
}

void Node::visit() {
    Director* director = Director::getInstanceIfAlive();
    visit(directorsRenderer(),
          director ? director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW) : Mat4::IDENTITY, 1);
}

void Node::setUserObject(Ref* userObject) {
    if (userObject == _userObject) return;
    if (userObject) userObject->retain();
    safeRelease(_userObject);
    _userObject = userObject;
}

// Life cycle.

// A life-cycle hook called outside a walk's step starts a walk of the
// subtree with that hook. Inside, the event goes to a script override if the
// node has one; its super call comes back here.
#define NODE_WALK_OR_STEP(hook, kind, code)                                                      \
    auto call = [](Node* n, const TreeWalk::Step* parent) { parent ? n->hook() : n->Node::hook(); }; \
    TreeWalk::Step* step = TreeWalk::stepOf(this, TreeWalk::kind);                              \
    if (!step) return TreeWalk::run(this, TreeWalk::kind, call);                                 \
    const NodeEventRoute route = routeNodeEvent(this, code);                                     \
    if (route == NodeEventRoute::Script) return

// The node's own work is done: these children follow, at once when a
// script's super call has to find them done.
#define NODE_STEP_DONE(followers)                                           \
    step->children = followers;                                             \
    step->descend = true;                                                   \
    if (route == NodeEventRoute::SuperCall) TreeWalk::descend(*step, call)

void Node::onEnter() {
    NODE_WALK_OR_STEP(onEnter, kEnter, kNodeOnEnter);
    // The children at the start: those added from the calls below are
    // entered as they are added.
    Vector<Node*> children(walkedChildren());
    _isTransitionFinished = false;
    _running = true;
    if (_onEnterCallback) {
        std::function<void()> callback = _onEnterCallback;
        callback();
    }
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->onEnter();
    resume();
    NODE_STEP_DONE(std::move(children));
}

void Node::onEnterTransitionDidFinish() {
    NODE_WALK_OR_STEP(onEnterTransitionDidFinish, kEnterTransitionDidFinish, kNodeOnEnterTransitionDidFinish);
    if (_onEnterTransitionDidFinishCallback) {
        std::function<void()> callback = _onEnterTransitionDidFinishCallback;
        callback();
    }
    _isTransitionFinished = true;
    NODE_STEP_DONE(walkedChildren());
}

void Node::onExitTransitionDidStart() {
    NODE_WALK_OR_STEP(onExitTransitionDidStart, kExitTransitionDidStart, kNodeOnExitTransitionDidStart);
    if (_onExitTransitionDidStartCallback) {
        std::function<void()> callback = _onExitTransitionDidStartCallback;
        callback();
    }
    NODE_STEP_DONE(walkedChildren());
}

void Node::onExit() {
    NODE_WALK_OR_STEP(onExit, kExit, kNodeOnExit);
    if (_onExitCallback) {
        std::function<void()> callback = _onExitCallback;
        callback();
    }
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->onExit();
    pause();
    _running = false;
    NODE_STEP_DONE(walkedChildren());
}

void Node::cleanup() {
    NODE_WALK_OR_STEP(cleanup, kCleanup, kNodeOnCleanup);
    stopAllActions();
    unscheduleAllCallbacks();
    NODE_STEP_DONE(walkedChildren());
}

#undef NODE_STEP_DONE
#undef NODE_WALK_OR_STEP

// Services.

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher || dispatcher == _eventDispatcher) return;
    // The node's listeners stay with the dispatcher they were added to,
    // which would otherwise keep them past the node.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    dispatcher->retain();
    safeRelease(_eventDispatcher);
    _eventDispatcher = dispatcher;
}

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) return;
    // The node's schedules stay with the scheduler they were made on.
    unscheduleAllCallbacks();
    scheduler->retain();
    safeRelease(_scheduler);
    _scheduler = scheduler;
}

void Node::setActionManager(ActionManager* actionManager) {
    if (!actionManager || actionManager == _actionManager) return;
    // The node's actions stay with the manager they were run on.
    if (_actionManager) stopAllActions();
    actionManager->retain();
    safeRelease(_actionManager);
    _actionManager = actionManager;
}

// Actions.

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }

void Node::stopActionsByFlags(unsigned int flags) { _actionManager->removeActionsByFlags(flags, this); }

Action* Node::getActionByTag(int tag) { return _actionManager->getActionByTag(tag, this); }

std::ptrdiff_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// Scheduling.

bool Node::isScheduled(const std::string& key) const {
    return _scheduler && _scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    if (_scheduler) _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    if (_scheduler) _scheduler->schedule(callback, this, 0.0f, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    if (_scheduler) _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    if (_scheduler) _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    if (_scheduler) _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    if (_scheduler) _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

void Node::resume() {
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this);
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
}

void Node::pause() {
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this);
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
}

void Node::update(float delta) {
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->visit(delta);
}

// Components.

Component* Node::getComponent(const std::string& name) {
    return _componentContainer ? _componentContainer->get(name) : nullptr;
}

bool Node::addComponent(Component* component) {
    if (!component) return false;
    if (!_componentContainer) _componentContainer = std::make_unique<ComponentContainer>(this);
    scheduleUpdate();
    return _componentContainer->add(component);
}

bool Node::removeComponent(const std::string& name) {
    return _componentContainer && _componentContainer->remove(name);
}

bool Node::removeComponent(Component* component) {
    return _componentContainer && _componentContainer->remove(component);
}

void Node::removeAllComponents() {
    if (_componentContainer) _componentContainer->removeAll();
}

void Node::setPhysicsBody(Component* physicsBody) {
    auto* body = dynamic_cast<PhysicsBody*>(physicsBody);
    if (physicsBody && !body) return;
    if (body == _physicsBody) return;
    if (body) body->retain();
    safeRelease(_physicsBody);
    _physicsBody = body;
}

} // namespace cocos2d
