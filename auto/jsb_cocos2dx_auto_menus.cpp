// cc.Menu and the menu items.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "cocos2d/menu_natives.h"

using namespace cocos2d;

namespace {

// An object paired with another class among the items is refused, not
// handed to the menu as an item.
bool initWithArray(Menu* menu, const jsb::MenuItemList& items) { return menu->initWithArray(items.items); }

// The start character is an int32 of which the engine takes the low byte.
bool initWithString(MenuItemAtlasFont* item, const std::string& value, const std::string& charMapFile, int itemWidth,
                    int itemHeight, int startCharMap, const ccMenuCallback& callback) {
    return item->initWithString(value, charMapFile, itemWidth, itemHeight, static_cast<char>(startCharMap), callback);
}

struct MenuTable : jsb::Table<Menu, "js_cocos2dx_Menu"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithArray, &initWithArray),
        JSB_METHOD(setEnabled),
        JSB_METHOD(alignItemsVertically),
        JSB_METHOD(isEnabled),
        JSB_METHOD(alignItemsHorizontallyWithPadding),
        JSB_METHOD(alignItemsVerticallyWithPadding),
        JSB_METHOD(alignItemsHorizontally),
        JS_FS_END,
    };
};

struct MenuItemTable : jsb::Table<MenuItem, "js_cocos2dx_MenuItem"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setEnabled),
        JSB_METHOD(activate),
        JSB_METHOD(initWithCallback),
        JSB_METHOD(isEnabled),
        JSB_METHOD(selected),
        JSB_METHOD(isSelected),
        JSB_METHOD(unselected),
        JSB_METHOD(rect),
        JS_FS_END,
    };
};

struct MenuItemLabelTable : jsb::Table<MenuItemLabel, "js_cocos2dx_MenuItemLabel"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setLabel),
        JSB_METHOD(getDisabledColor),
        JSB_METHOD(setString),
        JSB_METHOD(initWithLabel),
        JSB_METHOD(setDisabledColor),
        JSB_METHOD(getLabel),
        JS_FS_END,
    };
};

struct MenuItemAtlasFontTable : jsb::Table<MenuItemAtlasFont, "js_cocos2dx_MenuItemAtlasFont"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithString, &initWithString),
        JS_FS_END,
    };
};

// The prototype's font accessors are the item's own; the statics of the same
// names, the class-wide font.
struct MenuItemFontTable : jsb::Table<MenuItemFont, "js_cocos2dx_MenuItemFont"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD_AS("setFontName", setFontNameObj),
        JSB_METHOD_AS("getFontSize", getFontSizeObj),
        JSB_METHOD_AS("setFontSize", setFontSizeObj),
        JSB_METHOD(initWithString),
        JSB_METHOD_AS("getFontName", getFontNameObj),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(setFontName),
        JSB_STATIC(getFontSize),
        JSB_STATIC(getFontName),
        JSB_STATIC(setFontSize),
        JS_FS_END,
    };
};

struct MenuItemSpriteTable : jsb::Table<MenuItemSprite, "js_cocos2dx_MenuItemSprite"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setEnabled),
        JSB_METHOD(selected),
        JSB_METHOD(setNormalImage),
        JSB_METHOD(setDisabledImage),
        JSB_METHOD(initWithNormalSprite),
        JSB_METHOD(setSelectedImage),
        JSB_METHOD(getDisabledImage),
        JSB_METHOD(getSelectedImage),
        JSB_METHOD(getNormalImage),
        JSB_METHOD(unselected),
        JS_FS_END,
    };
};

struct MenuItemImageTable : jsb::Table<MenuItemImage, "js_cocos2dx_MenuItemImage"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setDisabledSpriteFrame),
        JSB_METHOD(setSelectedSpriteFrame),
        JSB_METHOD(setNormalSpriteFrame),
        JSB_METHOD(init),
        JSB_METHOD(initWithNormalImage),
        JS_FS_END,
    };
};

struct MenuItemToggleTable : jsb::Table<MenuItemToggle, "js_cocos2dx_MenuItemToggle"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setSubItems),
        JSB_METHOD(initWithItem),
        JSB_METHOD(getSelectedIndex),
        JSB_METHOD(addSubItem),
        JSB_METHOD(getSelectedItem),
        JSB_METHOD(setSelectedIndex),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Menu, MenuItem, MenuItemLabel, MenuItemAtlasFont, MenuItemFont, MenuItemSprite,
                 MenuItemImage, MenuItemToggle)
