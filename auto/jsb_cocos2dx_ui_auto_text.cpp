// The text widgets, the text field and its node, rich text and its elements,
// and the layout component.
#include <algorithm>
#include <optional>

#include "class_tables.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "jsb_cocos2dx_ui_auto.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

// --- text widgets ---------------------------------------------------------------

void enableShadow(Text* text, std::optional<Color4B> color, std::optional<Size> offset, std::optional<int> blur) {
    // Each default applies on its own. A call without arguments gives a black shadow, 2 to the
    // right and 2 down (the y axis points up), with blur 0. A call with just a colour keeps the
    // same offset and blur.
    text->enableShadow(color.value_or(Color4B::BLACK), offset.value_or(Size(2, -2)), blur.value_or(0));
}

// The colour has no default, unlike that of enableShadow; a call with the colour alone draws an
// outline of size 1.
void enableOutline(Text* text, const Color4B& color, std::optional<int> size) {
    text->enableOutline(color, size.value_or(1));
}

struct TextTable : jsb::Table<Text, jsb::ui::prefix<"Text">> {
    // init is overloaded in the engine, so jsb::sig picks the form with text, font name and font
    // size; a function pointer carries no default arguments, so that form has all three
    // parameters. disableEffect with an effect switches off that one, and without arguments it
    // switches off the effects as a whole.
    JSB_METHOD_ROWS(
        JSB_METHOD(enableShadow, &enableShadow),
        JSB_METHODS(getFontSize, getString),
        JSB_OVERLOADS(disableEffect, void(LabelEffect), void()),
        JSB_METHODS(getTextColor, setTextVerticalAlignment, setFontName, setTouchScaleChangeEnabled, setString),
        JSB_METHOD(init, jsb::sig<bool(const std::string&, const std::string&, float)>(&Text::init)),
        JSB_METHODS(isTouchScaleChangeEnabled, getFontName, setTextAreaSize, getStringLength, getAutoRenderSize),
        JSB_METHOD(enableOutline, &enableOutline),
        JSB_METHODS(getType, getTextHorizontalAlignment, setFontSize, setTextColor, enableGlow,
                    getTextVerticalAlignment, getTextAreaSize, setTextHorizontalAlignment),
        JSB_CTOR());
    // There is no form with one or two arguments: a script gives text, font name and size
    // together, or nothing and sets them afterwards.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Text*(), Text*(const std::string&, const std::string&, float)),
        JSB_STATIC(createInstance));
};

struct TextAtlasTable : jsb::Table<TextAtlas, jsb::ui::prefix<"TextAtlas">> {
    JSB_METHOD_ROWS(JSB_METHODS(getStringLength, getString, setString, setProperty, adaptRenderers), JSB_CTOR());
    // The full form takes the text, the character map file, the width and height of one item, and
    // the first character of the map. That last one is a string, not a character code.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, TextAtlas*(),
                             TextAtlas*(const std::string&, const std::string&, int, int, const std::string&)),
        JSB_STATIC(createInstance));
};

struct TextBMFontTable : jsb::Table<TextBMFont, jsb::ui::prefix<"TextBMFont">> {
    JSB_METHOD_ROWS(JSB_METHODS(setFntFile, getStringLength, setString, getString), JSB_CTOR());
    // The full form takes the text first and the font file second. Both are strings, so a swapped
    // pair is accepted and the mistake shows only when the font is loaded.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, TextBMFont*(), TextBMFont*(const std::string&, const std::string&)),
        JSB_STATIC(createInstance));
};

// --- text field -------------------------------------------------------------------

struct TextFieldTable : jsb::Table<TextField, jsb::ui::prefix<"TextField">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setAttachWithIME, getFontSize, getString, setPasswordStyleText, getDeleteBackward, getTextColor,
                    getPlaceHolder, getAttachWithIME, setFontName, getInsertText, setInsertText, setString,
                    getDetachWithIME, setTextVerticalAlignment, didNotSelectSelf, getFontName, setTextAreaSize,
                    attachWithIME, getStringLength, getAutoRenderSize, setPasswordEnabled, getPlaceHolderColor,
                    getPasswordStyleText, setMaxLengthEnabled, isPasswordEnabled, setDeleteBackward,
                    getTextHorizontalAlignment, setFontSize, setPlaceHolder),
        // The four-component colour first: a missing alpha reads as 0.
        JSB_OVERLOADS(setPlaceHolderColor, void(const Color4B&), void(const Color3B&)),
        JSB_METHODS(setTextHorizontalAlignment, setTextColor, getMaxLength, isMaxLengthEnabled, setDetachWithIME,
                    getTextVerticalAlignment, setTouchAreaEnabled, setMaxLength, setTouchSize, getTouchSize),
        JSB_CTOR());
    // The font size is an int here, whereas Text::create takes a float.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, TextField*(), TextField*(const std::string&, const std::string&, int)),
        JSB_STATIC(createInstance));
};

// A byte count as jsval_to_size_t reads it, never more than the bytes of the
// text it goes with: the engine reads that many.
using ByteCount = jsb::ReadWith<std::size_t, jsval_to_size_t>;
// The smaller number wins: for "abc", a count of 10 gives 3 and a count of 2 gives 2, while an
// empty text always gives 0. Bytes are not characters. In UTF-8 "é" takes two bytes, so a count of
// 1 would cut it in half.
std::size_t bytesWithin(const std::string& text, const ByteCount& count) { return std::min(count.value, text.size()); }

// Through the field's input side and its delegate side, so that overrides run.
void insertText(UICCTextField* field, const std::string& text, const ByteCount& count) {
    // The engine gets a bare pointer and a length. The pointer belongs to the string parameter and
    // holds only as long as that string does, so the length must come from the same string.
    field->insertText(text.c_str(), bytesWithin(text, count));
}
bool onTextFieldInsertText(UICCTextField* field, TextFieldTTF* sender, const std::string& text,
                           const ByteCount& count) {
    // The cast picks the delegate base of the field. The method is virtual, so an override in the
    // field's own class still runs, and the bool it returns goes back to the script unchanged.
    return static_cast<TextFieldDelegate*>(field)->onTextFieldInsertText(sender, text.c_str(), bytesWithin(text, count));
}
bool onTextFieldDeleteBackward(UICCTextField* field, TextFieldTTF* sender, const std::string& text,
                               const ByteCount& count) {
    // The clamp matters here as well, though text is being removed: the delegate receives the
    // pointer and count of the deleted text and may read that many bytes. For a deleted "a" with a
    // count of 4 it is told 1.
    return static_cast<TextFieldDelegate*>(field)->onTextFieldDeleteBackward(sender, text.c_str(),
                                                                             bytesWithin(text, count));
}

struct UICCTextFieldTable : jsb::CreateTable<UICCTextField, jsb::ui::prefix<"UICCTextField">> {
    // The attach and detach callbacks take no text, so they are bound straight to the delegate's
    // members. The insert and delete callbacks and insertText go through the functions above,
    // because their byte count has to be limited first.
    JSB_METHOD_ROWS(
        JSB_METHOD(onTextFieldAttachWithIME, &TextFieldDelegate::onTextFieldAttachWithIME),
        JSB_METHODS(setPasswordText, setAttachWithIME, getDeleteBackward, getAttachWithIME),
        JSB_METHOD(onTextFieldDeleteBackward, &onTextFieldDeleteBackward),
        JSB_METHODS(getInsertText, deleteBackward, setInsertText, getDetachWithIME, getCharCount, closeIME,
                    setPasswordEnabled, setMaxLengthEnabled, isPasswordEnabled),
        JSB_METHOD(insertText, &insertText),
        JSB_METHOD(setPasswordStyleText),
        JSB_METHOD(onTextFieldInsertText, &onTextFieldInsertText),
        JSB_METHOD(onTextFieldDetachWithIME, &TextFieldDelegate::onTextFieldDetachWithIME),
        JSB_METHODS(getMaxLength, isMaxLengthEnabled, openIME, setDetachWithIME, setMaxLength, setDeleteBackward));
};

// --- rich text ----------------------------------------------------------------------

struct RichElementTable : jsb::Table<RichElement, jsb::ui::prefix<"RichElement">> {
    // The common base offers no create: its table derives from Table and has no static rows, while
    // the three concrete elements below use CreateTable.
    JSB_METHOD_ROWS(JSB_METHOD(init), JSB_CTOR());
};

struct RichElementTextTable : jsb::CreateTable<RichElementText, jsb::ui::prefix<"RichElementText">> {
    // RichElementText declares its own init with a longer parameter list, which in C++ hides the
    // one of RichElement. It therefore needs a row of its own, as do the image and custom-node
    // elements below.
    JSB_METHOD_ROWS(JSB_METHOD(init), JSB_CTOR());
};

struct RichElementImageTable : jsb::CreateTable<RichElementImage, jsb::ui::prefix<"RichElementImage">> {
    JSB_METHOD_ROWS(JSB_METHOD(init), JSB_CTOR());
};

struct RichElementCustomNodeTable : jsb::CreateTable<RichElementCustomNode, jsb::ui::prefix<"RichElementCustomNode">> {
    JSB_METHOD_ROWS(JSB_METHOD(init), JSB_CTOR());
};

struct RichTextTable : jsb::CreateTable<RichText, jsb::ui::prefix<"RichText">> {
    // The element form has to stay ahead of the index form. A script's 0 is a number and not null,
    // so removeElement(0) goes to the index form and removes the first element.
    JSB_METHOD_ROWS(
        JSB_METHODS(insertElement, pushBackElement, setVerticalSpace, formatText),
        // An element (or null), else an index.
        JSB_OVERLOADS(removeElement, void(RichElement*), void(int)),
        JSB_CTOR());
};

// --- layout component ------------------------------------------------------------------

struct LayoutComponentTable : jsb::Table<LayoutComponent, jsb::ui::prefix<"LayoutComponent">> {
    // The two rows with a reader name the argument it applies to, counted from 0, so the index
    // must follow if the parameter list changes. setAnchorPosition and setPosition use
    // jsval_to_Point this way; setPercentContentSize stays in a plain row and keeps the standard
    // reading.
    JSB_METHOD_ROWS(
        JSB_METHODS(setStretchWidthEnabled, setPercentWidth, getAnchorPosition, setPositionPercentXEnabled,
                    setStretchHeightEnabled, setActiveEnabled, getRightMargin, getSize),
        // Positions keep NaN components; the percent content size refuses them.
        JSB_METHOD_READING(setAnchorPosition, 0, jsval_to_Point),
        JSB_METHODS(refreshLayout, isPercentWidthEnabled, setVerticalEdge, getTopMargin, setSizeWidth,
                    getPercentContentSize, getVerticalEdge, setPercentWidthEnabled, isStretchWidthEnabled,
                    setLeftMargin, getSizeWidth, setPositionPercentYEnabled, getSizeHeight, getPositionPercentY,
                    getPositionPercentX, setTopMargin, getPercentHeight, getUsingPercentContentSize,
                    setPositionPercentY, setPositionPercentX, setRightMargin, isPositionPercentYEnabled,
                    setPercentHeight, setPercentOnlyEnabled, setHorizontalEdge),
        JSB_METHOD_READING(setPosition, 0, jsval_to_Point),
        JSB_METHODS(setUsingPercentContentSize, getLeftMargin, getPosition, setSizeHeight, isPositionPercentXEnabled,
                    getBottomMargin, setPercentHeightEnabled, setPercentContentSize, isPercentHeightEnabled,
                    getPercentWidth, getHorizontalEdge, isStretchHeightEnabled, setBottomMargin, setSize),
        JSB_CTOR());
    // bindLayoutComponent takes a node and returns that node's layout component, adding one if it
    // has none; create makes a component that is not yet attached to a node.
    JSB_STATIC_ROWS(JSB_STATICS(create, bindLayoutComponent));
};

}  // namespace

// Each name here pairs with the type above that is called by that name plus Table, so adding or
// renaming a class means changing both places.
JSB_CLASS_TABLES(js_cocos2dx_ui, Text, TextAtlas, TextBMFont, TextField, UICCTextField, RichElement, RichElementText,
                 RichElementImage, RichElementCustomNode, RichText, LayoutComponent)
