#pragma once

#include <jsapi.h>

#include <optional>
#include <string>

#include "2d/Layer.h"
#include "bridge/callback_holders.h"
#include "cocosbuilder/CocosBuilder.h"
#include "host/script_holder.h"

// Publishes the CocosBuilder reader natives: cc._Reader.create and
// loadScene, the reader's "load" and the animation manager's
// "setCompletedAnimationCallback".
void js_cocos2dx_builder_manual_registerAll(JSContext* cx, JS::HandleObject global);

// The source file the hand-written builder natives' log lines name.
inline constexpr char kBuilderManualSource[] = "..\\manual\\cocosbuilder\\js_bindings_ccbreader";

// A script value kept for a native object: rooted while it is set, dropped
// (undefined again) when the runtime goes.
class ScriptValueRoot : public ScriptHolder {
public:
    ScriptValueRoot() = default;
    ~ScriptValueRoot() override = default;
    // Nothing while no runtime runs.
    void set(JS::HandleValue value);
    JS::Value get() const { return _value ? _value->get() : JS::UndefinedValue(); }

protected:
    void disarm() override { _value.reset(); }

private:
    std::optional<JS::PersistentRootedValue> _value;
};

// The node a document's nodes of the class "" become: a layer that resolves
// every menu and control selector to a forwarder calling the method of its
// JS owner named by the selector (colons removed), and takes every member
// variable. One proxy keeps one name: the last one it resolved serves every
// handler invoked on it.
//
// Nothing in the host sets the owner: it stays undefined, and a forwarder
// whose owner is not an object calls nothing.
class CCBScriptCallbackProxy : public cocos2d::Layer,
                               public cocosbuilder::CCBSelectorResolver,
                               public cocosbuilder::CCBMemberVariableAssigner {
public:
    // An initialised, autoreleased proxy; null when it cannot be made.
    static CCBScriptCallbackProxy* create();
    CCBScriptCallbackProxy() = default;
    ~CCBScriptCallbackProxy() override = default;

    virtual void nodeLoaded(cocos2d::Node* node, cocosbuilder::NodeLoader* loader);
    // A new proxy (not initialised, not autoreleased: its one reference is
    // the caller's) with a copy of this one's owner and an empty name.
    cocosbuilder::CCBSelectorResolver* cloneResolver() override;

    cocosbuilder::SEL_MenuHandler resolveMenuItemSelector(cocos2d::Ref* target, const char* selectorName) override;
    cocosbuilder::SEL_CCControlHandler resolveControlSelector(cocos2d::Ref* target,
                                                              const char* selectorName) override;
    bool assignMemberVariable(cocos2d::Ref* target, const char* memberVariableName, cocos2d::Node* node) override;

    void forwardMenuItemCallback(cocos2d::Ref* sender);
    void forwardControlCallback(cocos2d::Ref* sender, cocos2d::extension::Control::EventType event);

    // The name as given (colons kept).
    void setCallbackName(const char* name);
    const std::string& getCallbackName() const { return _callbackName; }
    void setJSOwner(JS::HandleValue owner) { _owner.set(owner); }
    JS::Value getJSOwner() const { return _owner.get(); }

private:
    // Calls the owner's method named by the callback name.
    void forward();

    std::string _callbackName;
    ScriptValueRoot _owner;
};

// The node loader of the class "": makes callback proxies.
class JSLayerLoader : public cocosbuilder::LayerLoader {
public:
    // Autoreleased; null when it cannot be made.
    static JSLayerLoader* create();

protected:
    cocos2d::Node* createNode(cocos2d::Node* parent, cocosbuilder::CCBReader* reader) override;
};

// The completion callback of an animation manager: calls the script function
// with the this-object, when both are set.
class JSCCBAnimationWrapper : public JSCallbackWrapper {
public:
    void forwardAnimationCompleted();
};
