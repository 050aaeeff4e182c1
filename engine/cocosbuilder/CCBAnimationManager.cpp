/*
 * Turns a document's keyframes into engine actions and follows them to completion. Sequences, base
 * values, timelines and the root node are filed first; runAnimationsForSequenceIdTweenDuration
 * then builds an action per animated property and starts it, or leaves it with PendingActions
 * while the root is off stage. The root also gets the two channels and a timed completion, which
 * leads to sequenceCompleted and from there possibly back to the runner for a chained sequence.
 * _runSerial links these steps: a completion or chain acts only while the number it remembers is
 * still current.
 */
#include "cocosbuilder/CCBAnimationManager.h"

#include <cmath>
#include <memory>

#include "actions/ActionAppearance.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Console.h"
#include "base/KeepAlive.h"

using namespace cocos2d;

namespace cocosbuilder {

namespace {

// Accepts only the numeric types. Value would also convert strings and booleans, but here those
// count as a wrong value.
bool numberOf(const Value& value, float* out) {
    switch (value.getType()) {
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
        case Value::Type::UNSIGNED:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            *out = value.asFloat();
            // `out` has been written even when the number is NaN or infinite, so callers may use
            // it only after true.
            return std::isfinite(*out);
        default: return false;
    }
}

// A pair of numbers: a position or a scale.
bool pairOf(const Value& value, Vec2* out) {
    if (value.getType() != Value::Type::VECTOR) return false;
    const ValueVector& pair = value.asValueVector();
    // The size is checked before either element is read. When only the second element is bad, `x`
    // has already been changed.
    return pair.size() == 2 && numberOf(pair[0], &out->x) && numberOf(pair[1], &out->y);
}

bool opacityOf(const Value& value, GLubyte* out) {
    float opacity = 0;
    // Checked before the cast, since converting a float outside the byte's range is undefined.
    // Fractions are cut off: 127.9 becomes 127.
    if (!numberOf(value, &opacity) || opacity < 0 || opacity > 255) return false;
    *out = static_cast<GLubyte>(opacity);
    return true;
}

// Sets a property at once; false for a property or value the manager does
// not animate.
bool applyValue(Node* node, const std::string& property, const Value& value) {
    Vec2 pair;
    float number = 0;
    GLubyte opacity = 0;
    // A known property with an unusable value fails its own test, falls through the others and
    // ends at false.
    if (property == "position" && pairOf(value, &pair)) {
        node->setPosition(pair);
    } else if (property == "scale" && pairOf(value, &pair)) {
        node->setScale(pair.x, pair.y);
    } else if (property == "rotation" && numberOf(value, &number)) {
        node->setRotation(number);
    } else if (property == "opacity" && opacityOf(value, &opacity)) {
        node->setOpacity(opacity);
    } else {
        return false;
    }
    return true;
}

// The action taking a property to `value` over `duration`; null for a
// property or value the manager does not animate.
ActionInterval* actionTo(const std::string& property, float duration, const Value& value) {
    // Takes the same properties and value checks as applyValue, so a value that can be set at once
    // can also be animated. Keep the two in step when adding a property.
    Vec2 pair;
    float number = 0;
    GLubyte opacity = 0;
    if (property == "position" && pairOf(value, &pair)) return MoveTo::create(duration, pair);
    if (property == "scale" && pairOf(value, &pair)) return ScaleTo::create(duration, pair.x, pair.y);
    if (property == "rotation" && numberOf(value, &number)) return RotateTo::create(duration, number);
    if (property == "opacity" && opacityOf(value, &opacity)) return FadeTo::create(duration, opacity);
    return nullptr;
}

// A sequence of `actions`; a lone action is paired with a zero delay, none
// gives a zero delay alone.
Sequence* sequenceOf(Vector<FiniteTimeAction*>& actions) {
    // The filler delay is added to the caller's own vector.
    if (actions.empty()) actions.pushBack(DelayTime::create(0.0f));
    return Sequence::create(actions);
}

// A hold on a reference-counted object for as long as an action's function lives.
template <class T>
std::shared_ptr<T> holdForAction(T* object) {
    // One retain is matched by the deleter's one release. Copies of the pointer, such as those
    // made when a lambda is copied, share that single reference.
    object->retain();
    return std::shared_ptr<T>(object, [](T* held) { held->release(); });
}

// The actions of a sequence run while its root is off stage, until the root
// enters. The root's schedule keeps them, which holds no node: the action
// manager would hold each node (and through the root its manager) until it
// is cleaned up, which never comes to a root that is never shown.
class PendingActions {
public:
    static constexpr const char* kKey = "cocosbuilder.pendingSequence";

    explicit PendingActions(Node* root) { _root.set(root); }
    void add(Node* node, Action* action) {
        // A NodeWatch cannot be copied or moved, so the vector stores it through a pointer.
        // `action` must not be null: pushBack would drop it, and each later action would be paired
        // with the wrong node.
        _nodes.push_back(std::make_unique<NodeWatch>());
        _nodes.back()->set(node);
        _actions.pushBack(action);
    }
    // Runs them once the root is on stage (a script may resume it before).
    void startWhenEntered(const std::shared_ptr<PendingActions>& self) {
        // The scheduled function captures `self`, which makes the root's schedule the owner of the
        // pending actions once the caller's pointer is gone.
        _root.get()->schedule([self](float) {
            Node* root = self->_root.get();
            // While the root is off stage the function stays scheduled, and the test is made again
            // on the next call.
            if (!root || !root->isRunning()) return;
            // Unscheduling drops this function and what it captured.
            const std::shared_ptr<PendingActions> pending = self;
            KeepAlive keepRoot(root);
            root->unschedule(kKey);
            // A node that went while the actions waited reads as null here, and its action is
            // skipped.
            for (std::size_t i = 0; i < pending->_nodes.size(); ++i)
                if (Node* node = pending->_nodes[i]->get())
                    node->runAction(pending->_actions.at(static_cast<std::ptrdiff_t>(i)));
        }, kKey);
    }

private:
    NodeWatch _root;
    // Entry i belongs with entry i of `_actions`.
    std::vector<std::unique_ptr<NodeWatch>> _nodes;
    Vector<Action*> _actions;
};

}  // namespace

ListedNodes::~ListedNodes() {
    for (Entry& entry : _entries) safeRelease(entry.held);
}

void ListedNodes::add(Node* node, const Ref* manager) {
    Entry& entry = _entries.emplace_back();
    // Decided once, when the node is listed: changing its user object later does not turn a held
    // entry into a watched one.
    if (node->getUserObject() == manager) {
        entry.watched = std::make_unique<NodeWatch>();
        entry.watched->set(node);
    } else {
        node->retain();
        entry.held = node;
    }
}

Vector<Node*> ListedNodes::nodes() const {
    // The result is a snapshot with references of its own, so it stays usable if the list changes.
    Vector<Node*> nodes;
    for (const Entry& entry : _entries)
        if (Node* node = entry.held ? entry.held : entry.watched->get()) nodes.pushBack(node);
    return nodes;
}

// A virtual call from a constructor reaches this class's init(), not an override in a subclass.
CCBAnimationManager::CCBAnimationManager() { init(); }

CCBAnimationManager::~CCBAnimationManager() {
    safeRelease(_runningSequence);
    safeRelease(_completedTarget);
}

bool CCBAnimationManager::init() { return true; }

void CCBAnimationManager::addDocumentCallbackNode(Node* node) {
    if (node) _documentCallbackNodes.add(node, this);
}
void CCBAnimationManager::addDocumentCallbackName(std::string name) { _documentCallbackNames.emplace_back(name); }
void CCBAnimationManager::addDocumentCallbackControlEvents(extension::Control::EventType events) {
    _documentCallbackControlEvents.emplace_back(static_cast<int>(events));
}
void CCBAnimationManager::addDocumentOutletNode(Node* node) {
    if (node) _documentOutletNodes.add(node, this);
}
void CCBAnimationManager::addDocumentOutletName(std::string name) { _documentOutletNames.emplace_back(name); }

const Size& CCBAnimationManager::getContainerSize(Node*) const { return _rootContainerSize; }

void CCBAnimationManager::setRootNode(Node* node) { _rootNode.set(node); }

CCBAnimationManager::Animated& CCBAnimationManager::animatedEntry(Node* node) {
    // A reference to the map's slot, which is created null for an unknown address, so that the
    // assignment below files the new entry.
    Animated*& filed = _animatedByNode[node];
    // An entry whose node has gone no longer matches, so a new node at the same address gets a
    // fresh entry. The old one stays in `_animated`, where a run skips it.
    if (filed && filed->node.get() == node) return *filed;
    _animated.push_back(std::make_unique<Animated>());
    _animated.back()->node.set(node);
    filed = _animated.back().get();
    return *filed;
}

void CCBAnimationManager::setBaseValue(const Value& value, Node* node, const std::string& propertyName) {
    if (node) animatedEntry(node).baseValues[propertyName] = value;
}

void CCBAnimationManager::setObject(Ref* object, Node* node, const std::string& propertyName) {
    if (node && object) animatedEntry(node).objects.insert(propertyName, object);
}

void CCBAnimationManager::addNodeTimeline(Node* node, int sequenceId, CCBSequenceProperty* timeline) {
    if (node && timeline) animatedEntry(node).timelines[sequenceId].insert(timeline->getName(), timeline);
}

// Replaces whatever `to` had instead of merging it. If `from` has no entry, `to` is left as it
// was.
void CCBAnimationManager::moveAnimationsFromNode(Node* from, Node* to) {
    if (!from || !to || from == to) return;
    for (auto it = _animated.begin(); it != _animated.end(); ++it) {
        if ((*it)->node.get() != from) continue;
        // The entry is taken out and unfiled before animatedEntry(to) is called, as that may grow
        // `_animated`. The erase invalidates `it`, so the function must return rather than
        // continue the loop.
        std::unique_ptr<Animated> moved = std::move(*it);
        _animated.erase(it);
        _animatedByNode.erase(from);
        Animated& target = animatedEntry(to);
        target.timelines = std::move(moved->timelines);
        target.baseValues = std::move(moved->baseValues);
        target.objects = std::move(moved->objects);
        return;
    }
}

CCBSequence* CCBAnimationManager::sequenceById(int id) const {
    for (CCBSequence* sequence : _sequences)
        if (sequence->getSequenceId() == id) return sequence;
    return nullptr;
}

CCBSequence* CCBAnimationManager::sequenceByName(const char* name) const {
    if (!name) return nullptr;
    for (CCBSequence* sequence : _sequences)
        if (std::string(sequence->getName()) == name) return sequence;
    return nullptr;
}

int CCBAnimationManager::getSequenceId(const char* sequenceName) const {
    CCBSequence* sequence = sequenceByName(sequenceName);
    return sequence ? sequence->getSequenceId() : -1;
}

float CCBAnimationManager::getSequenceDuration(const char* sequenceName) const {
    CCBSequence* sequence = sequenceByName(sequenceName);
    return sequence ? sequence->getDuration() : -1.0f;
}

const char* CCBAnimationManager::getRunningSequenceName() const {
    return _runningSequence ? _runningSequence->getName() : nullptr;
}

// With keyframes at 0.5, 1.25 and 2.0 and no tween, the first value is set at once, followed by a
// 0.5 delay and two moves of 0.75 each. With a tween of 0.2, a move to the first value precedes
// all that, and the action lasts 2.2.
ActionInterval* CCBAnimationManager::timelineAction(Node* node, const std::string& property,
                                                    const CCBSequenceProperty& timeline, float tween) {
    const Vector<CCBKeyframe*>& keyframes = timeline.getKeyframes();
    if (keyframes.empty()) return nullptr;
    Vector<FiniteTimeAction*> steps;
    CCBKeyframe* first = keyframes.at(0);
    if (tween > 0) {
        if (ActionInterval* to = actionTo(property, tween, first->getValue())) steps.pushBack(to);
    } else {
        applyValue(node, property, first->getValue());
    }
    if (first->getTime() > 0) steps.pushBack(DelayTime::create(first->getTime()));
    for (std::ptrdiff_t i = 1; i < keyframes.size(); ++i) {
        // Keyframe times are absolute, while actions need lengths. Equal or backward times would
        // give a span of zero or less, which becomes an instant step.
        const float span = keyframes.at(i)->getTime() - keyframes.at(i - 1)->getTime();
        if (ActionInterval* to = actionTo(property, span > 0 ? span : 0.0f, keyframes.at(i)->getValue()))
            steps.pushBack(to);
    }
    // Non-null even without steps. For a lone keyframe at time 0 and no tween, the value has
    // already been set, and the zero delay returned keeps the caller from putting the base value
    // over it.
    return sequenceOf(steps);
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration) {
    CCBSequence* sequence = sequenceById(sequenceId);
    if (!sequence) {
        log("cocosbuilder: no sequence has the id %d", sequenceId);
        return;
    }
    Node* root = _rootNode.get();
    if (!root) {
        log("cocosbuilder: sequence %d cannot run without a root node", sequenceId);
        return;
    }
    // Written as a negation so that NaN becomes 0 as well as negative durations.
    if (!(tweenDuration > 0)) tweenDuration = 0;
    // Stopping the previous run's actions can drop the hold that its completion has on this
    // manager, and perhaps the last one.
    KeepAlive keep(this);
    KeepAlive keepRoot(root);
    // Discards an earlier run still waiting for the root to enter; otherwise both runs would start
    // together.
    root->unschedule(PendingActions::kKey);
    // A null `pending` means the root is on stage and actions start directly.
    std::shared_ptr<PendingActions> pending = root->isRunning() ? nullptr : std::make_shared<PendingActions>(root);
    auto start = [&pending](Node* node, Action* action) {
        action->setTag(kAnimationTag);
        if (pending)
            pending->add(node, action);
        else
            node->runAction(action);
    };
    // The nodes first: the root's actions include the completion.
    // A node's actions may free nodes named later (a call-function of the
    // document's own): each pointer is read when it is reached.
    for (std::size_t i = 0; i < _animated.size(); ++i) {
        // Refers to the entry on the heap, not to the vector's slot, so it survives `_animated`
        // growing during the loop.
        const Animated& animated = *_animated[i];
        Node* node = animated.node.get();
        if (!node) continue;
        node->stopAllActionsByTag(kAnimationTag);
        auto timelines = animated.timelines.find(sequenceId);
        // The base values drive the loop: a timeline is played only for a property that also has a
        // base value.
        for (const auto& [property, base] : animated.baseValues) {
            ActionInterval* action = nullptr;
            if (timelines != animated.timelines.end()) {
                if (CCBSequenceProperty* timeline = timelines->second.at(property))
                    action = timelineAction(node, property, *timeline, tweenDuration);
            }
            // Reached with null when this sequence has no timeline for the property or the
            // timeline has no keyframes. The property then returns to its base value, gradually if
            // a tween was asked for.
            if (!action) {
                if (tweenDuration > 0)
                    action = actionTo(property, tweenDuration, base);
                else
                    applyValue(node, property, base);
            }
            if (action) start(node, action);
        }
    }
    root->stopAllActionsByTag(kAnimationTag);
    retainAssign(_runningSequence, sequence);
    // The completion keeps this number. If run 1 is replaced by run 2, a late completion of run 1
    // compares 1 with 2 and does nothing.
    const unsigned serial = ++_runSerial;
    for (Sequence* channel :
         {actionForCallbackChannel(sequence->getCallbackChannel()), actionForSoundChannel(sequence->getSoundChannel())}) {
        if (channel) start(root, channel);
    }
    // Captured by the completion's function, so the hold on the manager ends when that action is
    // destroyed, whether it ran or was stopped.
    auto self = holdForAction(this);
    Vector<FiniteTimeAction*> completion{
        DelayTime::create(sequence->getDuration()),
        CallFunc::create([self, serial, sequenceId] {
            if (self->_runSerial == serial) self->sequenceCompleted(sequenceId);
        })};
    start(root, Sequence::create(completion));
    // Comes last, when each action has been added.
    if (pending) pending->startWhenEntered(pending);
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration) {
    CCBSequence* sequence = sequenceByName(name);
    if (!sequence) {
        log("cocosbuilder: no sequence is named \"%s\"", name ? name : "");
        return;
    }
    runAnimationsForSequenceIdTweenDuration(sequence->getSequenceId(), tweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* name) {
    runAnimationsForSequenceNamedTweenDuration(name, 0);
}

void CCBAnimationManager::sequenceCompleted(int sequenceId) {
    KeepAlive keep(this);
    CCBSequence* sequence = _runningSequence;
    if (!sequence || sequence->getSequenceId() != sequenceId) return;
    // The manager gives up its own hold below, but the chained id is still read after that.
    KeepAlive keepSequence(sequence);
    _lastCompletedSequenceName = sequence->getName();
    safeRelease(_runningSequence);
    const int chained = sequence->getChainedSequenceId();
    // Remembered before the callbacks, since either of them may start a sequence and so advance
    // the counter.
    const unsigned serial = _runSerial;
    if (_delegate) _delegate->completedAnimationSequenceNamed(_lastCompletedSequenceName.c_str());
    if (_completedTarget && _completedCallback) {
        // The callback may set another target, which would release this one while its method is
        // still running.
        KeepAlive keepTarget(_completedTarget);
        (_completedTarget->*_completedCallback)();
    }
    // Unless a callback started another sequence.
    if (chained >= 0 && _runSerial == serial) runAnimationsForSequenceIdTweenDuration(chained, 0);
}

Sequence* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    if (!channel) return nullptr;
    Vector<FiniteTimeAction*> steps;
    float last = 0;
    auto self = holdForAction(this);
    for (CCBKeyframe* keyframe : channel->getKeyframes()) {
        // Waits are the gaps between keyframes: times 0.5, 0.5 and 2.0 give a delay of 0.5, none,
        // and 1.5.
        const float wait = keyframe->getTime() - last;
        last = keyframe->getTime();
        if (wait > 0) steps.pushBack(DelayTime::create(wait));
        const Value& value = keyframe->getValue();
        std::string key;
        // The keyframe lists the name before the target, the reverse of the key: "onHit" and "1"
        // give "1:onHit".
        if (value.getType() == Value::Type::VECTOR && value.asValueVector().size() == 2)
            key = value.asValueVector()[1].asString() + ":" + value.asValueVector()[0].asString();
        // The key is looked up when the keyframe is reached, so a call-function set or removed
        // after the sequence started still counts.
        steps.pushBack(CallFunc::create([self, key] {
            if (CallFunc* callFunc = self->_keyframeCallFuncs.at(key)) {
                // Executing it may replace or remove its own entry in the map.
                KeepAlive keep(callFunc);
                callFunc->execute();
            }
        }));
    }
    return sequenceOf(steps);
}

Sequence* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    if (!channel) return nullptr;
    Vector<FiniteTimeAction*> steps;
    float last = 0;
    for (CCBKeyframe* keyframe : channel->getKeyframes()) {
        const float wait = keyframe->getTime() - last;
        last = keyframe->getTime();
        if (wait > 0) steps.pushBack(DelayTime::create(wait));
        const Value& value = keyframe->getValue();
        // The wait has been added already, so skipping a malformed keyframe leaves later sounds on
        // time: with a bad one at 1.0 and a good one at 1.5, the delays are 1.0 and 0.5.
        if (value.getType() != Value::Type::VECTOR || value.asValueVector().size() != 4) continue;
        const ValueVector& sound = value.asValueVector();
        std::string file = sound[0].asString();
        const float pitch = sound[1].asFloat(), pan = sound[2].asFloat(), gain = sound[3].asFloat();
        // Captures copies of the values alone, so a sound step holds neither the manager nor the
        // keyframe.
        steps.pushBack(CallFunc::create([file, pitch, pan, gain] {
            CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(file.c_str(), false, pitch, pan, gain);
        }));
    }
    return sequenceOf(steps);
}

// A null `callFunc` removes the entry, after which keyframes with that key call nothing.
void CCBAnimationManager::setCallFunc(CallFunc* callFunc, const std::string& callbackNamed) {
    if (callFunc)
        _keyframeCallFuncs.insert(callbackNamed, callFunc);
    else
        _keyframeCallFuncs.erase(callbackNamed);
}

// Completion needs both a target and a callback, so passing null for either turns the notice off.
void CCBAnimationManager::setAnimationCompletedCallback(Ref* target, SEL_CallFunc callback) {
    retainAssign(_completedTarget, target);
    _completedCallback = callback;
}

// The node count includes entries whose node has gone, as those are not removed from `_animated`.
void CCBAnimationManager::debug() {
    log("cocosbuilder: animation manager %p: %zu sequences, %zu animated nodes, auto-play %d, running %s",
        static_cast<void*>(this), static_cast<std::size_t>(_sequences.size()),
        _animated.size(), _autoPlaySequenceId,
        _runningSequence ? _runningSequence->getName() : "none");
}

}  // namespace cocosbuilder
