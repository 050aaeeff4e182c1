/*
 * Lets scripts listen to widget events, read and set layout margins, and give an edit box a
 * delegate object. A listener call with a function and a `this` goes through a wrapper kept in a
 * component on the widget, while a call with a function alone is captured in the widget's own
 * std::function. Events come back through runAsEngineEntry, which supplies the context for the
 * script call. The component must clear the widget's selectors before its wrappers die, and an
 * edit box delegate likewise unhooks itself from its box.
 */
#include "ui_natives.h"

#include <functional>
#include <memory>

#include "host/scripting_core.h"
#include "cocos2d.h"
#include "cocos2d/cocos2d_specifics.h"
#include "bridge/function_wrapper.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/numbers.h"
#include "bridge/object_bridge.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;
using namespace cocos2d::ui;

// The constructor of CallbacksComponent sets this name and setSelector looks it up, so one
// component is found again and shared by every listener kind on a widget.
const std::string callbacksComponentName = "JSB_Callbacks";

namespace {

const char kSourceFile[] = "..\\manual\\ui\\jsb_cocos2dx_ui_manual";

// The engine object of `this`; without one, the logged failure.
template <class T>
T* thisOrFail(JSContext* cx, const JS::CallArgs& args, const char* native, jsb::Where at = jsb::Where::current()) {
    // Callers test the result and return false at once, since the failure has been dealt with
    // here.
    T* self = computedThisNative<T>(cx, args);
    if (!self) (void)jsb::invalidNative(cx, {native, "", kSourceFile}, at);  // the caller returns false
    return self;
}

// --- listeners --------------------------------------------------------------------

// The (sender, event type) arguments that both listener forms call with.
void setEventArguments(JSContext* cx, JS::RootedValueArray<2>& arguments, Ref* sender, int type) {
    // Converting the sender can allocate, so the array has to be rooted by the caller.
    arguments[0].set(native_to_jsval(cx, sender));
    // The event's enum value goes to script as a plain integer: a touch that ended, for example,
    // arrives as 2.
    arguments[1].setInt32(type);
}

// Takes the widget class and the event type out of the type of a selector setter. The primary
// template has no body, so a setter of any other shape fails to compile.
template <class Setter>
struct SelectorSetter;
template <class W, class E>
struct SelectorSetter<void (W::*)(Ref*, void (Ref::*)(Ref*, E))> {
    using Widget = W;
    using Event = E;
};

// Does the same for the std::function setter. It yields just the event type, because Listener
// takes the widget class from the selector setter.
template <class Setter>
struct FunctionSetter;
template <class W, class E>
struct FunctionSetter<void (W::*)(const std::function<void(Ref*, E)>&)> {
    using Event = E;
};

// One listener kind: its native, and what clears its selector listener.
template <jsb::Name Native, jsb::Name Key, auto SetSelector, auto SetFunction>
struct Listener {
    using W = typename SelectorSetter<decltype(SetSelector)>::Widget;
    using OldEvent = typename SelectorSetter<decltype(SetSelector)>::Event;
    using Event = typename FunctionSetter<decltype(SetFunction)>::Event;
    // Names the wrapper in the component's dictionary. Two kinds on one widget need different
    // keys, or setting one listener would release the wrapper the other still uses.
    static constexpr const char* key = Key.text;

    static void clear(Node* owner) {
        // Null for an owner being destroyed: its widget part is gone already.
        if (auto* widget = dynamic_cast<W*>(owner)) (widget->*SetSelector)(nullptr, nullptr);
    }

    // The argument count picks the form: (function, this) installs a selector listener and
    // (function) a std::function listener. Any other count is an error and leaves the widget
    // unchanged.
    static bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        W* widget = thisOrFail<W>(cx, args, Native.text);
        if (!widget) return false;
        if (argc == 2) return setSelector(cx, args, widget);
        if (argc == 1) return setFunction(cx, args, widget);
        return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments");
    }

    static bool setSelector(JSContext* cx, const JS::CallArgs& args, W* widget) {
        // A component of another class under this name stops the call before any listener is
        // touched.
        Component* found = widget->getComponent(callbacksComponentName);
        auto* component = dynamic_cast<CallbacksComponent*>(found);
        if (found && !component)
            return jsb::fail(cx, jsb::quiet(Native.text),
                             "the component \"" + callbacksComponentName + "\" is not the listeners' own");
        if (!component) {
            // The first selector listener on a widget creates the component. The autorelease pool
            // takes over the creating reference, so the widget's reference keeps the component
            // alive, and a failed add leaks nothing.
            component = new CallbacksComponent();
            component->autorelease();
            if (!widget->addComponent(component))
                return jsb::fail(cx, jsb::quiet(Native.text), "the listeners' component cannot be added");
        }
        // Each call makes a fresh wrapper. The dictionary's reference keeps it alive once the pool
        // drains, so a second call with the same kind replaces the first listener.
        auto* wrapper = new JSStudioEventListenerWrapper();
        wrapper->autorelease();
        // Releases the wrapper this one replaces; the widget holds that one
        // only until the setter below, and no script runs in between.
        component->callbacks()->setObject(wrapper, key);
        // The wrapper is filled before the widget learns of it, so no event can reach a half-set
        // wrapper.
        wrapper->setCallbackFunction(args[0]);
        wrapper->setCallbackThis(args[1]);
        (widget->*SetSelector)(wrapper, static_cast<void (Ref::*)(Ref*, OldEvent)>(
                                            &JSStudioEventListenerWrapper::forward<OldEvent>));
        args.rval().setUndefined();
        return true;
    }

    // Needs no component: the lambda owns the wrapper through a shared_ptr. Copies of the
    // std::function therefore share one wrapper, which goes with the last copy.
    static bool setFunction(JSContext* cx, const JS::CallArgs& args, W* widget) {
        // With no `this` argument in this form, the widget's own script object is passed to the
        // wrapper.
        JS::RootedObject thisObj(cx, &args.thisv().toObject());
        auto function = std::make_shared<JSFunctionWrapper>(cx, thisObj, args[0]);
        (widget->*SetFunction)([function](Ref* sender, Event type) {
            if (!function->isArmed()) return;
            // Reports what the function threw on the way out.
            runAsEngineEntry([&](JSContext* cx) {
                JS::RootedValueArray<2> arguments(cx);
                setEventArguments(cx, arguments, sender, static_cast<int>(type));
                // Whatever the listener returns is dropped.
                JS::RootedValue ignored(cx);
                function->invoke(arguments, &ignored);
            });
        });
        args.rval().setUndefined();
        return true;
    }
};

using WidgetTouch =
    Listener<"js_cocos2dx_UIWidget_addTouchEventListener", "widgetTouchEvent",
             static_cast<void (Widget::*)(Ref*, SEL_TouchEvent)>(&Widget::addTouchEventListener),
             static_cast<void (Widget::*)(const Widget::ccWidgetTouchCallback&)>(&Widget::addTouchEventListener)>;
using CheckBoxEvents = Listener<"js_cocos2dx_UICheckBox_addEventListener", "checkBoxEventListener",
                                &CheckBox::addEventListenerCheckBox, &CheckBox::addEventListener>;
using SliderEvents = Listener<"js_cocos2dx_UISlider_addEventListener", "sliderEventListener",
                              &Slider::addEventListenerSlider, &Slider::addEventListener>;
using TextFieldEvents = Listener<"js_cocos2dx_UITextField_addEventListener", "textfieldEventListener",
                                 &TextField::addEventListenerTextField, &TextField::addEventListener>;
using PageViewEvents = Listener<"js_cocos2dx_UIPageView_addEventListener", "pageViewEventListener",
                                &PageView::addEventListenerPageView, &PageView::addEventListener>;
using ScrollViewEvents = Listener<"js_cocos2dx_UIScrollView_addEventListener", "scrollViewEventListener",
                                  &ScrollView::addEventListenerScrollView,
                                  static_cast<void (ScrollView::*)(const ScrollView::ccScrollViewCallback&)>(
                                      &ScrollView::addEventListener)>;
using ListViewEvents = Listener<"js_cocos2dx_UIListView_addEventListener", "listViewEventListener",
                                &ListView::addEventListenerListView,
                                static_cast<void (ListView::*)(const ListView::ccListViewCallback&)>(
                                    &ListView::addEventListener)>;

// A Listener reduced to plain pointers, so that onRemove can loop over kinds that are unrelated
// template types.
struct ListenerKind {
    const char* key;
    void (*clear)(Node* owner);
};

template <class... L>
constexpr ListenerKind kListenerKinds[] = {{L::key, &L::clear}...};
// Every Listener whose native is published has to be listed. A kind left out would keep its
// selector on the widget after the component is removed, aimed at a released wrapper.
constexpr auto& kAllListenerKinds = kListenerKinds<WidgetTouch, CheckBoxEvents, SliderEvents, TextFieldEvents,
                                                   PageViewEvents, ScrollViewEvents, ListViewEvents>;

// --- margins ---------------------------------------------------------------------

const char kSetMargin[] = "js_cocos2dx_LayoutParameter_setMargin";
// The order is that of the Margin constructor and of the sides arrays, so index 0 is left and
// index 3 is bottom in both directions.
const char* const kMarginSides[] = {"left", "top", "right", "bottom"};

// A side of the object form: numbers as they are, undefined, null and false
// as 0, true as 1, anything else through ToNumber.
bool readSide(JSContext* cx, JS::HandleObject margin, const char* side, double* out) {
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, margin, side, &value)) return false;
    // A side the script left out reads as undefined, which ToNumber would turn into NaN. With this
    // branch {left: 5, top: true} gives 5, 1, 0, 0.
    if (value.isNullOrUndefined() || value.isBoolean()) {
        *out = value.isTrue() ? 1.0 : 0.0;
        return true;
    }
    return jsb::readNumber(cx, value, out);
}

// Accepts one object or four numbers. All sides are read into locals before the parameter is
// touched, so a failure halfway leaves the old margin in place.
bool js_cocos2dx_LayoutParameter_setMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    LayoutParameter* parameter = thisOrFail<LayoutParameter>(cx, args, kSetMargin);
    if (!parameter) return false;
    double sides[4];
    if (argc == 1) {
        // Neither form fails with a script error here: the call ends.
        if (!args[0].isObject()) return jsb::endScript(cx, jsb::quiet(kSetMargin), "the margin is not an object");
        // Reading a side may run a getter, and with it a garbage collection, so the object stays
        // rooted through the loop.
        JS::RootedObject margin(cx, &args[0].toObject());
        for (int i = 0; i < 4; ++i)
            if (!readSide(cx, margin, kMarginSides[i], &sides[i]))
                return jsb::endScript(cx, jsb::quiet(kSetMargin),
                                      std::string("reading \"") + kMarginSides[i] + "\" of the margin failed");
    } else if (argc == 4) {
        // A conversion that throws leaves its exception for the script.
        for (int i = 0; i < 4; ++i)
            if (!jsb::readNumber(cx, args[i], &sides[i])) return false;
    } else {
        return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments");
    }
    // Reading the sides can run script that frees the parameter.
    if (!jsb::stillThis(args, parameter)) return jsb::invalidNative(cx, {kSetMargin, "", kSourceFile});
    // Narrowing to float loses precision: a side set to 0.1 is read back by getMargin as about
    // 0.1000000015.
    parameter->setMargin(Margin(static_cast<float>(sides[0]), static_cast<float>(sides[1]),
                                static_cast<float>(sides[2]), static_cast<float>(sides[3])));
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_LayoutParameter_getMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    LayoutParameter* parameter =
        thisOrFail<LayoutParameter>(cx, args, "js_cocos2dx_LayoutParameter_getMargin");
    if (!parameter) return false;
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments");
    // This refers to the parameter's own margin, so the sides are copied out before any script
    // object is made.
    const Margin& margin = parameter->getMargin();
    const float sides[] = {margin.left, margin.top, margin.right, margin.bottom};
    // Each call returns a new object, so changing it in script does not move the widget; the
    // script has to pass it to setMargin.
    JS::RootedObject result(cx, JS_NewPlainObject(cx));
    if (!result) return false;
    for (int i = 0; i < 4; ++i)
        if (!JS_DefineProperty(cx, result, kMarginSides[i], static_cast<double>(sides[i]),
                               JSPROP_ENUMERATE | JSPROP_PERMANENT))
            return false;
    args.rval().setObject(*result);
    return true;
}

// --- the edit box's delegate -------------------------------------------------------

bool js_cocos2dx_CCEditBox_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EditBox* editBox = thisOrFail<EditBox>(cx, args, "js_cocos2dx_CCEditBox_setDelegate");
    if (!editBox) return false;
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(), argc, {1});
    // Set early because both ways out below succeed with undefined.
    args.rval().setUndefined();
    if (!args[0].isObject()) {
        // No script delegate: the one set before goes, and nothing is rooted.
        editBox->setDelegate(nullptr);
        // The user object slot is cleared just when it holds a delegate made here; a user object
        // of another class stays.
        if (dynamic_cast<JSB_EditBoxDelegate*>(editBox->getUserObject())) editBox->setUserObject(nullptr);
        return true;
    }
    JS::RootedObject object(cx, &args[0].toObject());
    // Starts with one reference, held by this function. The slot adds a second, and the release at
    // the end leaves the slot's as the one that counts.
    auto* delegate = new JSB_EditBoxDelegate();
    delegate->setJSDelegate(cx, object, editBox);
    // The slot owns the delegate; the one it replaces clears the box's
    // pointer as it dies.
    editBox->setUserObject(delegate);
    // Comes after the slot change, because a replaced delegate that dies there resets the box's
    // pointer to null.
    editBox->setDelegate(delegate);
    delegate->release();
    return true;
}

// --- registration ------------------------------------------------------------------

template <class L>
constexpr JSFunctionSpec listenerRow(const char* name) {
    // The 2 is the function's `length` as script sees it and does not limit the arguments; the
    // native checks the count itself.
    return JS_FN(name, L::native, 2, 0);
}

constexpr JSFunctionSpec kWidgetFunctions[] = {listenerRow<WidgetTouch>("addTouchEventListener"), JS_FS_END};
constexpr JSFunctionSpec kCheckBoxFunctions[] = {listenerRow<CheckBoxEvents>("addEventListener"), JS_FS_END};
constexpr JSFunctionSpec kSliderFunctions[] = {listenerRow<SliderEvents>("addEventListener"), JS_FS_END};
constexpr JSFunctionSpec kTextFieldFunctions[] = {listenerRow<TextFieldEvents>("addEventListener"), JS_FS_END};
constexpr JSFunctionSpec kPageViewFunctions[] = {listenerRow<PageViewEvents>("addEventListener"), JS_FS_END};
constexpr JSFunctionSpec kScrollViewFunctions[] = {listenerRow<ScrollViewEvents>("addEventListener"), JS_FS_END};
// A ListView is also a ScrollView, so it needs a row of its own to reach the ListView setters and
// event values.
constexpr JSFunctionSpec kListViewFunctions[] = {listenerRow<ListViewEvents>("addEventListener"), JS_FS_END};
// setMargin reports a length of 1, yet it takes four arguments as well.
constexpr JSFunctionSpec kLayoutParameterFunctions[] = {
    JS_FN("setMargin", js_cocos2dx_LayoutParameter_setMargin, 1, 0),
    JS_FN("getMargin", js_cocos2dx_LayoutParameter_getMargin, 0, 0),
    JS_FS_END};
constexpr JSFunctionSpec kEditBoxFunctions[] = {JS_FN("setDelegate", js_cocos2dx_CCEditBox_setDelegate, 1, 0),
                                                JS_FS_END};

}  // namespace

// --- the callback holders ------------------------------------------------------------

void JSStudioEventListenerWrapper::forwardEvent(Ref* sender, int eventType) {
    if (!isArmed()) return;
    // Reports what the function threw on the way out, as the function form
    // does: nothing stays pending once the engine has delivered the event.
    runAsEngineEntry([&](JSContext* cx) {
        // Rooted locals keep the function and its `this` alive even if the listener installs
        // another one while it runs. With no function stored, the event is dropped silently.
        JS::RootedValue function(cx, getCallbackFunction());
        if (function.isNullOrUndefined()) return;
        JS::RootedValue thisValue(cx, getCallbackThis());
        // An object or null is passed on as `this`. Any other value, such as the number 5, becomes
        // undefined.
        if (!thisValue.isObject() && !thisValue.isNull()) thisValue.setUndefined();
        JS::RootedValueArray<2> arguments(cx);
        setEventArguments(cx, arguments, sender, eventType);
        // The result of the call is not checked here: an exception stays pending until
        // runAsEngineEntry reports it.
        JS::RootedValue ignored(cx);
        JS::Call(cx, thisValue, function, arguments, &ignored);
    });
}

// The dictionary comes from create() autoreleased, so the component retains it for its whole life
// and releases it in the destructor.
CallbacksComponent::CallbacksComponent() : _callbacks(__Dictionary::create()) {
    setName(callbacksComponentName);
    _callbacks->retain();
}

// Letting the dictionary go also drops its references to the wrappers, which is why onRemove takes
// them off the widget beforehand.
CallbacksComponent::~CallbacksComponent() { _callbacks->release(); }

// Clears the kinds that have an entry in the dictionary and leaves the others alone. A component
// holding just "checkBoxEventListener" resets the check box selector and does not disturb a touch
// listener set elsewhere.
void CallbacksComponent::onRemove() {
    if (_owner)
        for (const ListenerKind& kind : kAllListenerKinds)
            if (_callbacks->objectForKey(kind.key)) kind.clear(_owner);
    Component::onRemove();
}

// The comparison matters when a replaced delegate outlives its replacement, as when it is held
// during its own callback. The box then points at the new delegate, which must not be cleared.
JSB_EditBoxDelegate::~JSB_EditBoxDelegate() {
    // The box is whole here: it lets its user object go before it dies.
    if (_editBox && _editBox->getDelegate() == this) _editBox->setDelegate(nullptr);
}

void JSB_EditBoxDelegate::setJSDelegate(JSContext* cx, JS::HandleObject object, EditBox* editBox) {
    // Rooted paired or not: the pairing may go while the box still calls.
    _delegateObject.emplace(cx, object);
    // Remembered so that the destructor can find the box and detach from it.
    _editBox = editBox;
}

// All four delegate events end up here. The script's method gets the box's script object first
// and, when `text` is given, the text second. If the box has no script object, the event is
// dropped.
void JSB_EditBoxDelegate::call(EditBox* editBox, const char* method, const std::string* text) {
    JSProxyRecord* record = findProxyByNative(static_cast<void*>(editBox));
    if (!_delegateObject || !record || !record->obj) return;
    // The script may replace this delegate while it runs.
    KeepAlive hold(this);
    runAsEngineEntry([&](JSContext* cx) {
        JS::RootedValueArray<2> arguments(cx);
        arguments[0].setObject(*record->obj);
        // Counts the slots in use: 1 for begin, end and return, and 2 for a text change. The
        // second slot stays undefined when unused and is not passed.
        unsigned count = 1;
        if (text) arguments[count++].set(std_string_to_jsval(cx, *text));
        // The script's delegate object, not the edit box, is the owner on which the method is
        // called.
        JS::RootedValue owner(cx, JS::ObjectValue(**_delegateObject));
        ScriptingCore::getInstance()->callFunctionOnOwner(owner, method, count, arguments.begin());
    });
}

void JSB_EditBoxDelegate::editBoxEditingDidBegin(EditBox* editBox) { call(editBox, "editBoxEditingDidBegin", nullptr); }

void JSB_EditBoxDelegate::editBoxEditingDidEnd(EditBox* editBox) { call(editBox, "editBoxEditingDidEnd", nullptr); }

// Passing the address of the text is enough, because the script call finishes before this method
// returns.
void JSB_EditBoxDelegate::editBoxTextChanged(EditBox* editBox, const std::string& text) {
    call(editBox, "editBoxTextChanged", &text);
}

void JSB_EditBoxDelegate::editBoxReturn(EditBox* editBox) { call(editBox, "editBoxReturn", nullptr); }

// The UI module's hand-written rows, in the order they are defined.
static const jsb::HandRows kUiRows[] = {
    jsb::onPrototype(typeid(Widget), kWidgetFunctions),
    jsb::onPrototype(typeid(CheckBox), kCheckBoxFunctions),
    jsb::onPrototype(typeid(Slider), kSliderFunctions),
    jsb::onPrototype(typeid(TextField), kTextFieldFunctions),
    jsb::onPrototype(typeid(PageView), kPageViewFunctions),
    jsb::onPrototype(typeid(ScrollView), kScrollViewFunctions),
    jsb::onPrototype(typeid(ListView), kListViewFunctions),
    jsb::onPrototype(typeid(LayoutParameter), kLayoutParameterFunctions),
    jsb::onPrototype(typeid(EditBox), kEditBoxFunctions),
};

void js_cocos2dx_ui_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    jsb::defineHandRows(cx, global, kUiRows);
}
