#pragma once

#include <jsapi.h>

#include <optional>
#include <string>

#include "2d/Component.h"
#include "base/CCDictionary.h"
#include "bridge/callback_holders.h"
#include "ui/EditBox.h"

// Publishes the hand-written `ccui` natives: the widgets' listener setters in
// both forms, the layout parameter's margin and the edit box's delegate.
void js_cocos2dx_ui_manual_registerAll(JSContext* cx, JS::HandleObject global);

// The name under which a widget keeps its CallbacksComponent.
extern const std::string callbacksComponentName;

// The target of a selector-form listener: calls the script function with
// (sender, event type) and the stored `this`. A `this` that is neither an
// object nor null is none: the function runs with `this` undefined.
class JSStudioEventListenerWrapper : public JSCallbackWrapper {
public:
    virtual void forwardEvent(cocos2d::Ref* sender, int eventType);
    // The selector of an engine event type: a member of the wrapper's own
    // type with the selector's parameters, so the engine's call through a
    // member pointer of cocos2d::Ref matches it.
    template <class Event>
    void forward(cocos2d::Ref* sender, Event eventType) {
        forwardEvent(sender, static_cast<int>(eventType));
    }
};

// Keeps a widget's selector-form listeners, one wrapper per listener kind.
// Taken off its widget, it first clears every selector listener it set
// there, so the widget never calls a wrapper that is gone.
class CallbacksComponent : public cocos2d::Component {
public:
    CallbacksComponent();
    ~CallbacksComponent() override;

    cocos2d::__Dictionary* callbacks() const { return _callbacks; }
    void onRemove() override;

private:
    cocos2d::__Dictionary* _callbacks;
};

// Tells a script object of an edit box's editing: calls its
// "editBoxEditingDidBegin", "editBoxEditingDidEnd", "editBoxTextChanged" and
// "editBoxReturn" where it has them. Owned by the edit box's user-object
// slot; it roots the script object for its whole life and clears the edit
// box's delegate pointer when it dies.
class JSB_EditBoxDelegate : public cocos2d::Ref, public cocos2d::ui::EditBoxDelegate, public ScriptHolder {
public:
    JSB_EditBoxDelegate() = default;
    ~JSB_EditBoxDelegate() override;

    void setJSDelegate(JSContext* cx, JS::HandleObject object, cocos2d::ui::EditBox* editBox);
    JSObject* getJSDelegate() const { return _delegateObject ? _delegateObject->get() : nullptr; }

    void editBoxEditingDidBegin(cocos2d::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(cocos2d::ui::EditBox* editBox) override;
    void editBoxTextChanged(cocos2d::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(cocos2d::ui::EditBox* editBox) override;

private:
    void disarm() override { _delegateObject.reset(); }
    void call(cocos2d::ui::EditBox* editBox, const char* method, const std::string* text);

    std::optional<JS::PersistentRootedObject> _delegateObject;
    cocos2d::ui::EditBox* _editBox = nullptr;
};
