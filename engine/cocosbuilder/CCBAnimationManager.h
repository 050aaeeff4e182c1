#pragma once

#include <map>
#include <memory>
#include <vector>
#include <string>
#include <unordered_map>

#include "2d/Component.h"
#include "2d/Node.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Map.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "cocosbuilder/CCBSequence.h"
#include "cocosbuilder/NodeLoader.h"

namespace cocosbuilder {

// A pointer to a node that is cleared when the node goes: the owner of a
// component of its own, which is never added to the node.
class NodeWatch {
public:
    NodeWatch() : _watch(new cocos2d::Component()) {}
    ~NodeWatch() { _watch->release(); }
    NodeWatch(const NodeWatch&) = delete;
    NodeWatch& operator=(const NodeWatch&) = delete;
    cocos2d::Node* get() const { return _watch->getOwner(); }
    void set(cocos2d::Node* node) { _watch->setOwner(node); }

private:
    cocos2d::Component* _watch;
};

// The outlet or callback nodes of a document, in the order listed. Each is
// held, but for a node listed while its user object is the manager that
// lists it (the document's root: the reader makes the manager its root's
// user object): that node holds the manager, and is pointed at without a
// hold, as a NodeWatch does, so that a root naming itself is no cycle. Such
// a node leaves the list when it goes.
class ListedNodes {
public:
    ListedNodes() = default;
    ~ListedNodes();
    ListedNodes(const ListedNodes&) = delete;
    ListedNodes& operator=(const ListedNodes&) = delete;
    // `manager` is the one that lists the nodes.
    void add(cocos2d::Node* node, const cocos2d::Ref* manager);
    // The nodes listed that are still there.
    cocos2d::Vector<cocos2d::Node*> nodes() const;

private:
    struct Entry {
        cocos2d::Node* held = nullptr;  // retained
        std::unique_ptr<NodeWatch> watched;
    };
    std::vector<Entry> _entries;
};

// Told when a manager completes a sequence.
class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

// Plays a document's sequences on its nodes, and keeps the document's lists
// of outlet and callback names and nodes.
//
// A sequence runs as engine actions: on each animated node, for each
// property ("position", "scale", "rotation", "opacity") the sequence has a
// timeline of, a cc.Sequence from keyframe to keyframe; a property without
// one goes back to its base value (the node's value in the document). The
// root node runs the sequence's callback and sound channels and, after the
// sequence's duration, its completion: the last completed name is set, the
// delegate and then the completion callback are told, and the chained
// sequence, if any, starts.
//
// The manager holds its outlet and callback nodes, but for those that hold
// it (ListedNodes). It points at its root and animated nodes without
// holding them (each pointer is cleared when its node goes), so that a root
// holding its manager (the reader makes a document's manager its root's
// user object) is no cycle. A running sequence holds its manager until it
// completes or its root stops its actions. A sequence run while the root is
// off stage (the auto-play one as a document is read) sets its first
// keyframes at once, and its actions wait for the root to enter, kept by the
// root's schedule: nothing holds a root that is never shown, which goes with
// its last hold, tree and manager with it.
class CCBAnimationManager : public cocos2d::Ref {
public:
    // The tag of the actions a manager runs, so that the next sequence
    // stops them and nothing else.
    static constexpr int kAnimationTag = 0x0CCB;

    CCBAnimationManager();
    ~CCBAnimationManager() override;
    virtual bool init();

    cocos2d::Vector<CCBSequence*>& getSequences() { return _sequences; }
    void setSequences(const cocos2d::Vector<CCBSequence*>& sequences) { _sequences = sequences; }
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int id) { _autoPlaySequenceId = id; }
    cocos2d::Node* getRootNode() const { return _rootNode.get(); }
    void setRootNode(cocos2d::Node* node);

    void addDocumentCallbackNode(cocos2d::Node* node);
    void addDocumentCallbackName(std::string name);
    void addDocumentCallbackControlEvents(cocos2d::extension::Control::EventType events);
    void addDocumentOutletNode(cocos2d::Node* node);
    void addDocumentOutletName(std::string name);
    void setDocumentControllerName(const std::string& name) { _documentControllerName = name; }
    std::string getDocumentControllerName() const { return _documentControllerName; }
    cocos2d::ValueVector& getDocumentCallbackNames() { return _documentCallbackNames; }
    cocos2d::Vector<cocos2d::Node*> getDocumentCallbackNodes() const { return _documentCallbackNodes.nodes(); }
    cocos2d::ValueVector& getDocumentCallbackControlEvents() { return _documentCallbackControlEvents; }
    cocos2d::ValueVector& getDocumentOutletNames() { return _documentOutletNames; }
    cocos2d::Vector<cocos2d::Node*> getDocumentOutletNodes() const { return _documentOutletNodes.nodes(); }
    std::string getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }
    // "<target>:<name>" of each callback keyframe the document has.
    cocos2d::ValueVector& getKeyframeCallbacks() { return _keyframeCallbacks; }

    const cocos2d::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const cocos2d::Size& size) { _rootContainerSize = size; }
    // The size of the container a node was laid out in: the root
    // container's (documents have no containers of their own).
    const cocos2d::Size& getContainerSize(cocos2d::Node* node) const;

    CCBAnimationManagerDelegate* getDelegate() const { return _delegate; }
    void setDelegate(CCBAnimationManagerDelegate* delegate) { _delegate = delegate; }  // not held

    // The value a property returns to when a sequence has no timeline for it.
    void setBaseValue(const cocos2d::Value& value, cocos2d::Node* node, const std::string& propertyName);
    // An object property of a node (a sprite frame, a font), kept with the
    // node's base values.
    void setObject(cocos2d::Ref* object, cocos2d::Node* node, const std::string& propertyName);
    // The timeline of one property of `node` in sequence `sequenceId`.
    void addNodeTimeline(cocos2d::Node* node, int sequenceId, CCBSequenceProperty* timeline);
    // Moves what the manager knows of `from` (its timelines and base values) to `to`.
    void moveAnimationsFromNode(cocos2d::Node* from, cocos2d::Node* to);

    int getSequenceId(const char* sequenceName) const;
    // -1 for a name no sequence has.
    float getSequenceDuration(const char* sequenceName) const;
    // Null while no sequence runs.
    const char* getRunningSequenceName() const;

    // Unknown names and ids are logged and run nothing.
    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration);
    void runAnimationsForSequenceNamed(const char* name);

    // The action of a sequence's callback channel: waits to each keyframe
    // and calls the call-function action set for its "<target>:<name>".
    // Null for a null channel.
    cocos2d::Sequence* actionForCallbackChannel(CCBSequenceProperty* channel);
    // The action of a sound channel: waits to each keyframe and plays its
    // sound effect. Null for a null channel.
    cocos2d::Sequence* actionForSoundChannel(CCBSequenceProperty* channel);
    // The action a callback keyframe "<target>:<name>" runs; held.
    void setCallFunc(cocos2d::CallFunc* callFunc, const std::string& callbackNamed);

    // Called after the delegate whenever a sequence completes; the target is
    // held until replaced or the manager goes.
    void setAnimationCompletedCallback(cocos2d::Ref* target, SEL_CallFunc callback);

    // Logs what the manager holds.
    void debug();

private:
    struct Animated {
        NodeWatch node;
        std::map<int, cocos2d::Map<std::string, CCBSequenceProperty*>> timelines;
        cocos2d::ValueMap baseValues;
        cocos2d::Map<std::string, cocos2d::Ref*> objects;
    };
    // The entry of `node`, made when it has none.
    Animated& animatedEntry(cocos2d::Node* node);
    CCBSequence* sequenceById(int id) const;
    CCBSequence* sequenceByName(const char* name) const;
    // The sequence's action for one property's timeline on `node`.
    cocos2d::ActionInterval* timelineAction(cocos2d::Node* node, const std::string& property,
                                            const CCBSequenceProperty& timeline, float tween);
    void sequenceCompleted(int sequenceId);

    cocos2d::Vector<CCBSequence*> _sequences;
    // In the order the nodes were named; their addresses are stable.
    std::vector<std::unique_ptr<Animated>> _animated;
    // The entries by node. An entry whose node went may still be filed under
    // its address, which a new node can take: a look-up checks the entry's
    // node.
    std::unordered_map<const cocos2d::Node*, Animated*> _animatedByNode;
    int _autoPlaySequenceId = -1;
    NodeWatch _rootNode;
    cocos2d::Size _rootContainerSize;
    CCBAnimationManagerDelegate* _delegate = nullptr;
    CCBSequence* _runningSequence = nullptr;  // held
    // Counts the sequences started, so that a completion of a sequence
    // replaced meanwhile is ignored.
    unsigned _runSerial = 0;
    std::string _lastCompletedSequenceName;
    std::string _documentControllerName;
    cocos2d::ValueVector _documentCallbackNames, _documentCallbackControlEvents, _documentOutletNames,
        _keyframeCallbacks;
    ListedNodes _documentCallbackNodes, _documentOutletNodes;
    cocos2d::Map<std::string, cocos2d::CallFunc*> _keyframeCallFuncs;
    cocos2d::Ref* _completedTarget = nullptr;  // held
    SEL_CallFunc _completedCallback = nullptr;
};

}  // namespace cocosbuilder
