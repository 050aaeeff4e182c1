#pragma once

#include <memory>
#include <string>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "cocosbuilder/CCBAnimationManager.h"
#include "cocosbuilder/NodeLoader.h"

namespace cocosbuilder {

// Reads builder documents (the host's own JSON format, docs/file-formats.md) into node
// trees. A reader is made on a node-loader library (the shared one by
// default) with an optional member-variable assigner, selector resolver and
// node-loader listener, which it does not hold. Each document read gets an
// animation manager of its own, which becomes the reader's and its root
// node's user object (the root keeps it); the owner's
// outlet and callback names and nodes add up in the reader.
//
// A document that cannot be read (missing, too large, malformed, naming a
// class no loader serves) is named in one log line with why, and the read
// returns null with the reader unchanged.
class CCBReader : public cocos2d::Ref {
public:
    // Documents larger than this are refused before they are read.
    static constexpr std::size_t kMaxDocumentBytes = 16u << 20;
    // Node trees deeper than this are refused.
    static constexpr int kMaxDepth = 64;

    CCBReader();
    // A reader on the same library, assigner and listener, with a copy of
    // the resolver where it can be copied (cloneResolver), and the same root
    // path; the documents read and the owner's lists start empty.
    CCBReader(const CCBReader& other);
    // A null library reads with the shared one.
    explicit CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner = nullptr,
                       CCBSelectorResolver* resolver = nullptr, NodeLoaderListener* listener = nullptr);
    ~CCBReader() override;

    // Multiplies the positions and sizes read from documents.
    static void setResolutionScale(float scale);
    static float getResolutionScale();

    // Prefixed to the file names given to the reads.
    void setCCBRootPath(const char* rootPath);
    const std::string& getCCBRootPath() const { return _rootPath; }

    // The document's root node; its container is `parentSize` (the window's
    // size when not given). The owner, when given, gets the document's owner
    // outlets and callbacks.
    cocos2d::Node* readNodeGraphFromFile(const char* fileName);
    cocos2d::Node* readNodeGraphFromFile(const char* fileName, cocos2d::Ref* owner);
    cocos2d::Node* readNodeGraphFromFile(const char* fileName, cocos2d::Ref* owner, const cocos2d::Size& parentSize);
    // The same root node in a new scene.
    cocos2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName);
    cocos2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName, cocos2d::Ref* owner);
    cocos2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName, cocos2d::Ref* owner,
                                                     const cocos2d::Size& parentSize);

    CCBAnimationManager* getAnimationManager() const { return _animationManager; }
    void setAnimationManager(CCBAnimationManager* manager) { cocos2d::retainAssign(_animationManager, manager); }
    // The root node of each document read, and its manager, in read order.
    cocos2d::Vector<cocos2d::Node*>& getNodesWithAnimationManagers() { return _nodesWithAnimationManagers; }
    cocos2d::Vector<CCBAnimationManager*>& getAnimationManagersForNodes() { return _animationManagersForNodes; }

    cocos2d::Ref* getOwner() const { return _owner; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return _library; }
    CCBMemberVariableAssigner* getMemberVariableAssigner() const { return _assigner; }
    CCBSelectorResolver* getSelectorResolver() const { return _resolver; }
    NodeLoaderListener* getNodeLoaderListener() const { return _listener; }

    void addOwnerOutletName(std::string name) { _ownerOutletNames.emplace_back(name); }
    void addOwnerOutletNode(cocos2d::Node* node);
    void addOwnerCallbackName(std::string name) { _ownerCallbackNames.emplace_back(name); }
    void addOwnerCallbackNode(cocos2d::Node* node);
    void addOwnerCallbackControlEvents(cocos2d::extension::Control::EventType events);
    // To the reader's animation manager, when it has one.
    void addDocumentCallbackControlEvents(cocos2d::extension::Control::EventType events);
    cocos2d::ValueVector getOwnerOutletNames() const { return _ownerOutletNames; }
    cocos2d::Vector<cocos2d::Node*>& getOwnerOutletNodes() { return _ownerOutletNodes; }
    cocos2d::ValueVector getOwnerCallbackNames() const { return _ownerCallbackNames; }
    cocos2d::Vector<cocos2d::Node*>& getOwnerCallbackNodes() { return _ownerCallbackNodes; }
    cocos2d::ValueVector& getOwnerCallbackControlEvents() { return _ownerCallbackControlEvents; }

    // While a document is read (from its loaders and listener): the next
    // string of its "strings" list, empty when none is left; and the
    // callback or sound channel of its sequence with `sequence`'s id, read
    // into `sequence`. Outside a read: empty and false.
    std::string readUTF8();
    bool readCallbackKeyframesForSeq(CCBSequence* sequence);
    bool readSoundKeyframesForSeq(CCBSequence* sequence);

    struct Reading;

private:
    cocos2d::Node* readDocument(const char* fileName, cocos2d::Ref* owner, const cocos2d::Size* parentSize);

    NodeLoaderLibrary* _library = nullptr;  // held
    CCBMemberVariableAssigner* _assigner = nullptr;
    CCBSelectorResolver* _resolver = nullptr;
    // A resolver this reader cloned, and so releases.
    cocos2d::Ref* _ownedResolver = nullptr;
    NodeLoaderListener* _listener = nullptr;
    std::string _rootPath;
    CCBAnimationManager* _animationManager = nullptr;  // held
    cocos2d::Ref* _owner = nullptr;                    // held while reading
    cocos2d::Vector<cocos2d::Node*> _nodesWithAnimationManagers;
    cocos2d::Vector<CCBAnimationManager*> _animationManagersForNodes;
    cocos2d::ValueVector _ownerOutletNames, _ownerCallbackNames, _ownerCallbackControlEvents;
    cocos2d::Vector<cocos2d::Node*> _ownerOutletNodes, _ownerCallbackNodes;
    Reading* _reading = nullptr;
};

}  // namespace cocosbuilder
