#pragma once

#include <jsapi.h>

#include <cstddef>
#include <map>
#include <memory>

#include "base/Ref.h"
#include "extension/Control.h"
#include "host/script_holder.h"

class JSFunctionWrapper;

// The script side of one registration made with cc.Control's
// addTargetWithActionForControlEvents: for each event of its mask on its
// control, which holds it, it calls the script function with the target
// object as `this` and (sender object, event) as arguments.
//
// A table finds the registrations of a target object again, for the
// duplicate test and for removal. It is keyed by the target object's key
// (JSScheduleWrapper::keyedTargetFor; null for a null target), never by an
// object's address, and a registration leaves it when it is removed, freed
// or disarmed (runtime shutdown), so a restart finds it empty.
class JSB_ControlButtonTarget : public cocos2d::Ref, public ScriptHolder {
public:
    // A registration on `control` (compared, never called) of the function
    // with key `functionKey` for `targetKey`'s object, listed in the table
    // behind those of the same target.
    JSB_ControlButtonTarget(const cocos2d::extension::Control* control, void* targetKey, void* functionKey,
                            int mask);
    ~JSB_ControlButtonTarget() override;

    // Holds a new wrapper of the function with `target` as its `this`, in
    // place of the one held.
    void setJSCallback(JSContext* cx, JS::HandleValue function, JS::HandleObject target);
    // The control's action. A sender without a JS object is logged, and
    // nothing is called; what the function throws is reported.
    void forwardControlEvent(cocos2d::Ref* sender, cocos2d::extension::Control::EventType event);

    int getEventsMask() const { return _mask; }
    bool isListed() const { return _listed; }

    // The listed registration on `control` of that function for that target
    // with exactly `mask`, the first of them; null when there is none.
    static JSB_ControlButtonTarget* find(const cocos2d::extension::Control* control, void* targetKey,
                                         void* functionKey, int mask);
    // Leaves the table.
    void unlist();
    static std::size_t listedCount();

private:
    using Table = std::multimap<void*, JSB_ControlButtonTarget*>;
    static Table& table();
    void disarm() override { unlist(); }

    std::unique_ptr<JSFunctionWrapper> _callback;
    int _mask = 1;
    const cocos2d::extension::Control* _control;
    void* _functionKey;
    Table::iterator _entry;
    bool _listed = false;
};

// addTargetWithActionForControlEvents and removeTargetWithActionForControlEvents,
// for the prototype of cc.Control.
extern const JSFunctionSpec kControlTargetFunctions[];
