#pragma once

// Hand-written natives of the menu classes: the creators with their script
// callbacks, the variadic menu and toggle creators, the column and row
// alignments and cc.MenuItem.prototype.setCallback, in the groups the manual
// registration defines them in.

#include "2d/MenuItem.h"
#include "cocos2d_specifics.h"
#include "object_vectors.h"

// The menu item of a script value: the native of an object paired with a
// menu item; null for anything else (a sprite's or a layer's object too).
cocos2d::MenuItem* pairedMenuItem(JS::HandleValue value);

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

namespace jsb {

// The items of a menu: an array whose elements are menu items. An element
// paired with another class ends the call as an object without a native
// object would; other elements are left out, as for any engine vector.
struct MenuItemList {
    cocos2d::Vector<cocos2d::MenuItem*> items;
};

template <>
struct Arg<MenuItemList> {
    using Storage = MenuItemList;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        bool otherClass = false;
        if (!jsval_to_refvector(call.cx, v, &out.items, &otherClass)) return Conv::Failed;
        return otherClass ? Conv::InvalidObject : Conv::Ok;
    }
    static const Storage& pass(Storage& s) { return s; }
};

}  // namespace jsb

// cc.Menu.prototype: alignItemsInRows and alignItemsInColumns.
extern const JSFunctionSpec kMenuFunctions[];
// cc.MenuItem.prototype.setCallback.
extern const JSFunctionSpec kMenuItemFunctions[];
// cc.Menu._create, the items' create functions and cc.MenuItemToggle._create.
extern const StaticRow kMenuStatics[];
