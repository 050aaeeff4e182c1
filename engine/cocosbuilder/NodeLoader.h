#pragma once

#include <map>
#include <string>

#include "2d/Layer.h"
#include "2d/Node.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "extension/Control.h"

namespace cocosbuilder {

class CCBReader;
class NodeLoader;
// The properties of one node of a document, as the reader hands them to the
// node's loader (DocumentNode.h).
struct NodeProperties;

// What a document's menu items, call-function keyframes and controls call:
// member functions of the target that resolved their selector names.
using SEL_MenuHandler = void (cocos2d::Ref::*)(cocos2d::Ref* sender);
using SEL_CallFuncN = void (cocos2d::Ref::*)(cocos2d::Node* sender);
using SEL_CallFunc = void (cocos2d::Ref::*)();
using SEL_CCControlHandler = cocos2d::extension::Control::Handler;

// A target of a document's selectors (its root node or the owner) turns
// selector names into its member functions; null where it has none.
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    virtual SEL_MenuHandler resolveMenuItemSelector(cocos2d::Ref* target, const char* selectorName) = 0;
    virtual SEL_CallFuncN onResolveCCBCCCallFuncSelector(cocos2d::Ref* target, const char* selectorName) {
        (void)target;
        (void)selectorName;
        return nullptr;
    }
    virtual SEL_CCControlHandler resolveControlSelector(cocos2d::Ref* target, const char* selectorName) = 0;
    // A copy of this resolver for a reader copied from the one that holds
    // it: a new object whose one reference the caller owns (and releases
    // through its cocos2d::Ref part), or null for a resolver that cannot be
    // copied, which the copy then shares unowned.
    virtual CCBSelectorResolver* cloneResolver() { return nullptr; }
};

// A target of a document's outlets is told of each node named for it;
// false where it does not take the name.
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    virtual bool assignMemberVariable(cocos2d::Ref* target, const char* memberVariableName, cocos2d::Node* node) = 0;
    virtual bool onAssignCCBCustomProperty(cocos2d::Ref* target, const char* memberVariableName,
                                           const cocos2d::Value& value) {
        (void)target;
        (void)memberVariableName;
        (void)value;
        return false;
    }
};

// Told of each node once its properties and children are read.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(cocos2d::Node* node, NodeLoader* nodeLoader) = 0;
};

// Makes the nodes of one class of a document and gives them the class's
// properties. The base makes plain nodes and reads what every node has
// (name, tag, position, size, anchor, scale, rotation, opacity, visibility).
class NodeLoader : public cocos2d::Ref {
public:
    static NodeLoader* create();
    ~NodeLoader() override = default;

    // The node, with its properties; null when it cannot be made or a
    // property is malformed (the reader logs why).
    virtual cocos2d::Node* loadNode(cocos2d::Node* parent, const NodeProperties& properties, CCBReader* reader);

protected:
    virtual cocos2d::Node* createNode(cocos2d::Node* parent, CCBReader* reader);
    // The class's own properties; false for a malformed one.
    virtual bool parseProperties(cocos2d::Node* node, cocos2d::Node* parent, const NodeProperties& properties,
                                 CCBReader* reader);
};

class LayerLoader : public NodeLoader {
public:
    static LayerLoader* create();

protected:
    cocos2d::Node* createNode(cocos2d::Node* parent, CCBReader* reader) override;
};

// The loaders by class name, shared by the readers made on it. It holds
// each loader; registering a name again replaces (and lets go of) the
// earlier loader. The engine's loaders serve "Node", "Layer", "Sprite",
// "Label", "Menu" and "MenuItem"; nothing serves "" until a loader is
// registered for it.
class NodeLoaderLibrary : public cocos2d::Ref {
public:
    static NodeLoaderLibrary* getInstance();
    // A library with the engine's loaders.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();
    // Lets the shared library go (a new one is made on next use).
    static void destroyInstance();
    ~NodeLoaderLibrary() override;

    void registerDefaultNodeLoaders();
    void registerNodeLoader(const char* className, NodeLoader* loader);
    void unregisterNodeLoader(const char* className);
    NodeLoader* getNodeLoader(const char* className) const;
    void purge();
    std::size_t getLoaderCount() const { return _loaders.size(); }

private:
    std::map<std::string, NodeLoader*> _loaders;
};

}  // namespace cocosbuilder
