#pragma once

// A module's hand-written rows, in one ordered list per module: each entry
// says where its rows go (a class's prototype, the constructors of the
// namespace's classes, a namespace object, the global) and with which
// attributes, and the entries are defined in list order, so the order in
// which a prototype gets its properties is the list's. The rows are
// JSFunctionSpec rows like the generated ones (JSB_NATIVE), kept next to
// their natives: adding a native to a class touches the native and its row;
// a new group of rows adds one entry here.
//
//   const jsb::HandRows kFooRows[] = {
//       jsb::onPrototype(typeid(Node), kNodeLifeCycle),
//       jsb::onConstructors(kSpriteStatics, jsb::kStaticAttrs),   // {"Sprite", JSB_NATIVE(...)} rows
//       jsb::onObject("cc.math", kMathFunctions, jsb::kStaticAttrs),
//       jsb::registering("cc", js_cocos2dx_EventKeyboard_register),
//   };
//   jsb::defineHandRows(cx, global, kFooRows);
//
// A module with many groups keeps one table of jsb::GroupRow rows per file
// instead, each row naming its group, and its list names the groups:
//
//   const jsb::GroupRow kNodeRows[] = {               // node_natives.cpp
//       {core::NodeLifeCycle, JSB_NATIVE("onEnter", js_cocos2dx_Node_onEnter, 0)},
//       {core::SpriteStatics, JSB_NATIVE("create", js_cocos2dx_Sprite_create, 0), "Sprite"},
//   };
//   jsb::onPrototype(typeid(Node), core::NodeLifeCycle),    // in the module's list
//   jsb::defineHandRows(cx, global, kCoreRows, tablesOfEveryFile);

#include <jsapi.h>

#include <span>
#include <typeinfo>

// A static function on a class of a namespace object.
struct StaticRow {
    const char* className;
    JSFunctionSpec function;
};

namespace jsb {

// A row of a module's file table: its group, which the module's list places,
// the function, and for a static row the class whose constructor gets it.
struct GroupRow {
    int group;
    JSFunctionSpec function;
    const char* className = nullptr;
};
using GroupTable = std::span<const GroupRow>;

}  // namespace jsb

namespace jsb {

inline constexpr unsigned kMethodAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
inline constexpr unsigned kStaticAttrs = JSPROP_READONLY | JSPROP_PERMANENT;
inline constexpr unsigned kPermanentAttrs = JSPROP_PERMANENT;

struct HandRows {
    enum class On { Prototype, Constructors, Object, Register, PrototypeProperties };
    On on;
    const std::type_info* type = nullptr;  // Prototype: the class (its first registration's prototype)
    // Constructors, Object, Register: the object, as a dotted path from the
    // global ("cc", "cc.math", "console"; "" for the global itself), each
    // step made as a plain object when missing.
    const char* path = nullptr;
    const JSFunctionSpec* rows = nullptr;  // Prototype, Object
    const StaticRow* statics = nullptr;    // Constructors (up to a null class name)
    void (*registerOn)(JSContext* cx, JS::HandleObject ns) = nullptr;  // Register
    unsigned attrs = kMethodAttrs;
    const JSPropertySpec* properties = nullptr;  // PrototypeProperties (up to JS_PS_END)
    int group = -1;  // Prototype, Constructors, Object: the group's rows of the module's tables, for `rows`
};

inline HandRows onPrototype(const std::type_info& type, const JSFunctionSpec* rows, unsigned attrs = kMethodAttrs) {
    return {HandRows::On::Prototype, &type, nullptr, rows, nullptr, nullptr, attrs};
}
inline HandRows onConstructors(const StaticRow* rows, unsigned attrs = kStaticAttrs, const char* path = "cc") {
    return {HandRows::On::Constructors, nullptr, path, nullptr, rows, nullptr, attrs};
}
inline HandRows onObject(const char* path, const JSFunctionSpec* rows, unsigned attrs) {
    return {HandRows::On::Object, nullptr, path, rows, nullptr, nullptr, attrs};
}
// The same for the rows of a group of the module's tables.
inline HandRows onPrototype(const std::type_info& type, int group, unsigned attrs = kMethodAttrs) {
    HandRows rows = onPrototype(type, nullptr, attrs);
    rows.group = group;
    return rows;
}
inline HandRows onConstructors(int group, unsigned attrs = kStaticAttrs, const char* path = "cc") {
    HandRows rows = onConstructors(nullptr, attrs, path);
    rows.group = group;
    return rows;
}
inline HandRows onObject(const char* path, int group, unsigned attrs) {
    HandRows rows = onObject(path, nullptr, attrs);
    rows.group = group;
    return rows;
}
// Accessor properties on a class's prototype, with the rows' own flags.
inline HandRows onPrototypeProperties(const std::type_info& type, const JSPropertySpec* properties) {
    HandRows rows{HandRows::On::PrototypeProperties, &type};
    rows.properties = properties;
    return rows;
}
// A hand-written class (or a few) registered on a namespace object.
inline HandRows registering(const char* path, void (*registerOn)(JSContext*, JS::HandleObject)) {
    return {HandRows::On::Register, nullptr, path, nullptr, nullptr, registerOn, 0};
}

// Defines the entries in list order, a group's rows in the order of
// `tables` and of each table. A missing class or prototype leaves its entry
// out.
void defineHandRows(JSContext* cx, JS::HandleObject global, std::span<const HandRows> list,
                    std::span<const GroupTable> tables = {});

}  // namespace jsb

// Publishes `rows` (up to JS_FS_END) on `target` with `attrs` in place of the
// rows' own flags; nothing for a null target.
void defineRows(JSContext* cx, JS::HandleObject target, const JSFunctionSpec* rows, unsigned attrs);
