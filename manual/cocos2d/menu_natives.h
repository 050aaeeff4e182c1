#pragma once

// Hand-written natives of the menu classes: the creators with their script
// callbacks, the variadic menu and toggle creators, the column and row
// alignments and cc.MenuItem.prototype.setCallback, in the groups the manual
// registration defines them in.

#include "2d/MenuItem.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/object_vectors.h"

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
