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
    // The cast keeps the low eight bits: 65 stays 65 ('A'), and 321, which is 256 + 65, becomes 65
    // as well. Where char is signed, 200 arrives as -56.
    return item->initWithString(value, charMapFile, itemWidth, itemHeight, static_cast<char>(startCharMap), callback);
}

struct MenuTable : jsb::Table<Menu, "js_cocos2dx_Menu"> {
    // initWithArray names the function above explicitly, since the bare form of a row binds the
    // engine's own member and would skip the check on the items.
    JSB_METHOD_ROWS(
        JSB_METHOD(initWithArray, &initWithArray),
        JSB_METHODS(setEnabled, alignItemsVertically, isEnabled, alignItemsHorizontallyWithPadding,
                    alignItemsVerticallyWithPadding, alignItemsHorizontally));
};

struct MenuItemTable : jsb::Table<MenuItem, "js_cocos2dx_MenuItem"> {
    // activate runs the callback only while the item is enabled. rect is in the parent's
    // coordinates: an item of 40 by 20 at (100, 50) with a centred anchor gives an origin of (80,
    // 40).
    JSB_METHOD_ROWS(
        JSB_METHODS(setEnabled, activate, initWithCallback, isEnabled, selected, isSelected, unselected, rect));
};

struct MenuItemLabelTable : jsb::Table<MenuItemLabel, "js_cocos2dx_MenuItemLabel"> {
    JSB_METHOD_ROWS(JSB_METHODS(setLabel, getDisabledColor, setString, initWithLabel, setDisabledColor, getLabel));
};

struct MenuItemAtlasFontTable : jsb::Table<MenuItemAtlasFont, "js_cocos2dx_MenuItemAtlasFont"> {
    // Goes through the function above because the engine's member takes a char, not the integer a
    // script passes.
    JSB_METHOD_ROWS(JSB_METHOD(initWithString, &initWithString));
};

// The prototype's font accessors are the item's own; the statics of the same
// names, the class-wide font.
struct MenuItemFontTable : jsb::Table<MenuItemFont, "js_cocos2dx_MenuItemFont"> {
    // The engine's plain names are the static functions, so the item's versions need the renaming
    // rows. On an item, setFontSize(40) rebuilds that item's label alone.
    JSB_METHOD_ROWS(
        JSB_METHOD_AS("setFontName", setFontNameObj),
        JSB_METHOD_AS("getFontSize", getFontSizeObj),
        JSB_METHOD_AS("setFontSize", setFontSizeObj),
        JSB_METHOD(initWithString),
        JSB_METHOD_AS("getFontName", getFontNameObj));
    // These set what later items start with; items that already exist keep their font.
    JSB_STATIC_ROWS(JSB_STATICS(setFontName, getFontSize, getFontName, setFontSize));
};

struct MenuItemSpriteTable : jsb::Table<MenuItemSprite, "js_cocos2dx_MenuItemSprite"> {
    // The item's own setEnabled, selected and unselected also switch which of the three images is
    // visible. A disabled item without a disabled image shows the normal one.
    JSB_METHOD_ROWS(
        JSB_METHODS(setEnabled, selected, setNormalImage, setDisabledImage, initWithNormalSprite, setSelectedImage,
                    getDisabledImage, getSelectedImage, getNormalImage, unselected));
};

struct MenuItemImageTable : jsb::Table<MenuItemImage, "js_cocos2dx_MenuItemImage"> {
    // The sprite frame setters wrap the frame in a new sprite and hand it to the matching image
    // setter of MenuItemSprite.
    JSB_METHOD_ROWS(
        JSB_METHODS(setDisabledSpriteFrame, setSelectedSpriteFrame, setNormalSpriteFrame, init, initWithNormalImage));
};

struct MenuItemToggleTable : jsb::Table<MenuItemToggle, "js_cocos2dx_MenuItemToggle"> {
    // Activating a toggle steps to the next sub-item and wraps round: with three sub-items, index
    // 2 is followed by 0. activate needs no row here, because it is virtual and the row of
    // MenuItem reaches the toggle's version.
    JSB_METHOD_ROWS(
        JSB_METHODS(setSubItems, initWithItem, getSelectedIndex, addSubItem, getSelectedItem, setSelectedIndex));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Menu, MenuItem, MenuItemLabel, MenuItemAtlasFont, MenuItemFont, MenuItemSprite,
                 MenuItemImage, MenuItemToggle)
