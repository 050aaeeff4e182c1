// Hand-written natives of the menu classes.
#include "cocos2d/menu_natives.h"

#include "cocos2d.h"
#include "binder/binder.h"
#include "binder/errors.h"
#include "binder/conversions.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// The native of a value's object when it is paired with a T; null for
// anything else (a sprite's or a layer's object, for a menu item).
template <class T>
T* paired(JS::HandleValue value) {
    return value.isObject() ? jsb::pairedNative<T>(&value.toObject()) : nullptr;
}

// The JS object of a new menu item, found or made for the item's dynamic
// class, keeping the script's callback and its target (undefined leaves
// what the object kept). Null when no object can be had.
template <class T>
JSObject* native_to_proxy_with_callback(JSContext* cx, T* item, JS::HandleValue callback, JS::HandleValue target) {
    JSProxyRecord* record = item ? native_to_proxy(cx, item) : nullptr;
    if (!record || !record->obj) return nullptr;
    JS::RootedObject obj(cx, record->obj);
    setCallbackReservedSlots(obj, callback, target);
    return obj;
}

// Argument i when `given`, else undefined.
JS::HandleValue argumentIf(const JS::CallArgs& args, unsigned i, bool given) {
    return given ? args[i] : JS::UndefinedHandleValue;
}

// The creators' common tail: the new item's object, keeping the callback and
// its target; null when there is no item.
template <class T>
bool returnItem(JSContext* cx, const JS::CallArgs& args, T* item, JS::HandleValue callback, JS::HandleValue target) {
    JSObject* obj = native_to_proxy_with_callback(cx, item, callback, target);
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

// No argument: an empty menu; else each argument must be a menu item.
bool js_cocos2dx_CCMenu_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Menu* menu = nullptr;
    if (argc == 0) {
        menu = Menu::create();
    } else {
        Vector<MenuItem*> items;
        for (unsigned i = 0; i < argc; ++i) {
            MenuItem* item = paired<MenuItem>(args[i]);
            if (!item) return jsb::invalidNative(cx, jsb::quiet());
            items.pushBack(item);
        }
        menu = Menu::createWithArray(items);
    }
    args.rval().set(native_to_jsval(cx, menu));
    return true;
}

// Every argument, as engine values, is one count of the layout.
template <void (Menu::*Align)(const ValueVector&)>
bool alignInGroups(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Menu* menu = jsb::thisNative<Menu>(args);
    if (!menu) return jsb::invalidNative(cx, jsb::quiet());
    ValueVector counts;
    if (!jsvals_to_ValueVector(cx, args, &counts)) return false;
    // Reading an object's properties runs its getters, which may free the menu.
    if (!jsb::stillThis(args, menu)) return jsb::invalidNative(cx, jsb::quiet());
    jsb::KeepAlive keep(menu);
    (menu->*Align)(counts);
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_CCMenuItem_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) return jsb::wrongCount(cx, jsb::quiet());
    return returnItem(cx, args, MenuItem::create(), args[0], argumentIf(args, 1, argc == 2));
}

bool js_cocos2dx_CCMenuItemFont_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3)
        return jsb::wrongCount(cx, jsb::quiet(), argc, {1, 2, 3});
    JSUtf8String text(args[0], cx);
    return returnItem(cx, args, MenuItemFont::create(text.get()), argumentIf(args, 1, argc >= 2),
                      argumentIf(args, 2, argc == 3));
}

bool js_cocos2dx_CCMenuItemLabel_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3)
        return jsb::wrongCount(cx, jsb::quiet(), argc, {1, 2, 3});
    Node* label = paired<Node>(args[0]);
    if (!label) return jsb::invalidNative(cx, jsb::quiet());
    return returnItem(cx, args, MenuItemLabel::create(label), argumentIf(args, 1, argc >= 2),
                      argumentIf(args, 2, argc == 3));
}

bool js_cocos2dx_CCMenuItemAtlasFont_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 5) return jsb::wrongCount(cx, jsb::quiet());
    JSUtf8String text(args[0], cx), charMapFile(args[1], cx);
    int32_t numbers[3] = {};
    bool ok = true;
    // All three are read, unless one threw.
    for (unsigned i = 0; i < 3; ++i)
        if (JS_IsExceptionPending(cx) || !jsval_to_int32(cx, args[2 + i], &numbers[i])) ok = false;
    if (!ok) return jsb::argumentError(cx, {"js_cocos2dx_CCMenuItemAtlasFont_create", "", kSourceFile});
    // The start character is the number's low byte.
    MenuItemAtlasFont* item = MenuItemAtlasFont::create(text.get(), charMapFile.get(), numbers[0], numbers[1],
                                                        static_cast<char>(numbers[2]));
    return returnItem(cx, args, item, argumentIf(args, 5, argc >= 6), argumentIf(args, 6, argc == 7));
}

// (normal, selected [, disabled] [, callback [, target]]): a function third
// is the callback, and there is no disabled image.
bool js_cocos2dx_CCMenuItemSprite_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 2 || argc > 5) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments. Expecting: 2 <= args <= 5");
    Node* normal = paired<Node>(args[0]);
    Node* selected = paired<Node>(args[1]);
    if (!normal || !selected) return jsb::invalidNative(cx, jsb::quiet());
    Node* disabled = nullptr;
    JS::RootedValue callback(cx), target(cx);
    if (argc >= 3 && args[2].isObject() && JS_ObjectIsFunction(&args[2].toObject())) {
        callback = args[2];
        target = argumentIf(args, 3, argc == 4);
    } else if (argc >= 3) {
        disabled = paired<Node>(args[2]);
        if (!disabled) return jsb::invalidNative(cx, jsb::quiet());
        callback = argumentIf(args, 3, argc >= 4);
        target = argumentIf(args, 4, argc == 5);
    }
    return returnItem(cx, args, MenuItemSprite::create(normal, selected, disabled), callback, target);
}

// A toggle of every argument, each a menu item; the first is selected.
bool js_cocos2dx_CCMenuItemToggle_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) return jsb::wrongCount(cx, jsb::quiet());
    MenuItemToggle* toggle = MenuItemToggle::create();
    for (unsigned i = 0; i < argc; ++i) {
        MenuItem* item = paired<MenuItem>(args[i]);
        if (!item) return jsb::invalidNative(cx, jsb::quiet());
        toggle->addSubItem(item);
    }
    toggle->setSelectedIndex(0);
    args.rval().set(native_to_jsval(cx, toggle));
    return true;
}

// (function [, target]): the target is the second argument when it is an
// object, else `this`; anything but a function clears the callback.
bool js_cocos2dx_MenuItem_setCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_cocos2dx_MenuItem_setCallback";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    MenuItem* item = computedThisNative<MenuItem>(cx, args, &thisObj);
    if (!item) return jsb::invalidNative(cx, {native, "js_cocos2dx_MenuItem_setCallback", kSourceFile});
    if (argc < 1 || argc > 2)
        return jsb::wrongCount(cx, jsb::quiet("js_cocos2dx_MenuItem_setCallback"), argc, {1});
    JS::RootedValue target(cx, argc == 2 && args[1].isObject() ? args[1] : JS::ObjectValue(*thisObj));
    // The binder's callback rule, with the target as the function's `this`.
    jsb::Call call{cx, target};
    ccMenuCallback callback;
    jsb::Arg<ccMenuCallback>::from(call, args[0], callback);
    item->setCallback(callback);
    args.rval().setUndefined();
    return true;
}

constexpr JSNative js_cocos2dx_CCMenu_alignItemsInRows = alignInGroups<&Menu::alignItemsInRowsWithArray>;
constexpr JSNative js_cocos2dx_CCMenu_alignItemsInColumns = alignInGroups<&Menu::alignItemsInColumnsWithArray>;

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kMenuRowArray[] = {
    {core::MenuFunctions, JSB_NATIVE("alignItemsInRows", js_cocos2dx_CCMenu_alignItemsInRows, 1)},
    {core::MenuFunctions, JSB_NATIVE("alignItemsInColumns", js_cocos2dx_CCMenu_alignItemsInColumns, 1)},
    {core::MenuItemFunctions, JSB_NATIVE("setCallback", js_cocos2dx_MenuItem_setCallback, 2)},
    {core::MenuStatics, JSB_NATIVE("_create", js_cocos2dx_CCMenu_create, 0), "Menu"},
    {core::MenuStatics, JSB_NATIVE("create", js_cocos2dx_CCMenuItem_create, 1), "MenuItem"},
    {core::MenuStatics, JSB_NATIVE("create", js_cocos2dx_CCMenuItemSprite_create, 1), "MenuItemSprite"},
    {core::MenuStatics, JSB_NATIVE("create", js_cocos2dx_CCMenuItemLabel_create, 1), "MenuItemLabel"},
    {core::MenuStatics, JSB_NATIVE("create", js_cocos2dx_CCMenuItemAtlasFont_create, 1), "MenuItemAtlasFont"},
    {core::MenuStatics, JSB_NATIVE("create", js_cocos2dx_CCMenuItemFont_create, 1), "MenuItemFont"},
    {core::MenuStatics, JSB_NATIVE("_create", js_cocos2dx_CCMenuItemToggle_create, 1), "MenuItemToggle"},
};

}  // namespace

const jsb::GroupTable kMenuRows = kMenuRowArray;
