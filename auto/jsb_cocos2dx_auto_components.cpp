// cc.Component, cc.ComponentJS and cc.ComponentContainer: what a node carries
// beside its children.
#include "2d/Component.h"
#include "2d/ComponentContainer.h"
#include "2d/Node.h"
#include "class_tables.h"
#include "cocos2d/component_natives.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

struct ComponentTable : jsb::CreateTable<Component, "js_cocos2dx_Component"> {
    JSB_METHOD_ROWS(JSB_METHODS(setEnabled, setName, isEnabled, getOwner, init, setOwner, getName));
};

// Its ctor reads the script path as `new` does, but its messages carry the
// engine's older prefix.
constexpr JSNative js_cocos2dx_ComponentJS_ctor =
    jsb::ctorNamed<"js_cocos2dx_ComponentJS_ctor", "js_cocos2d_ComponentJS_ctor", ComponentJS, const std::string&>;

struct ComponentJSTable : jsb::CreateTable<ComponentJS, "js_cocos2dx_ComponentJS"> {
    JSB_METHOD_ROWS(JSB_NATIVE("ctor", js_cocos2dx_ComponentJS_ctor, 0));
};

// An object is a component, anything else a name.
struct ComponentContainerTable : jsb::Table<ComponentContainer, "js_cocos2dx_ComponentContainer"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(visit),
        JSB_OVERLOADS(remove, bool(Component*), bool(const std::string&)),
        JSB_METHODS(removeAll, add, isEmpty),
        JSB_METHOD_AS("getComponent", get));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Component, ComponentJS, ComponentContainer)
