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
    text->enableShadow(color.value_or(Color4B::BLACK), offset.value_or(Size(2, -2)), blur.value_or(0));
}

void enableOutline(Text* text, const Color4B& color, std::optional<int> size) {
    text->enableOutline(color, size.value_or(1));
}

struct TextTable : jsb::Table<Text, jsb::ui::prefix<"Text">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(enableShadow, &enableShadow),
        JSB_METHOD(getFontSize),
        JSB_METHOD(getString),
        JSB_OVERLOADS(disableEffect, void(LabelEffect), void()),
        JSB_METHOD(getTextColor),
        JSB_METHOD(setTextVerticalAlignment),
        JSB_METHOD(setFontName),
        JSB_METHOD(setTouchScaleChangeEnabled),
        JSB_METHOD(setString),
        JSB_METHOD(init, jsb::sig<bool(const std::string&, const std::string&, float)>(&Text::init)),
        JSB_METHOD(isTouchScaleChangeEnabled),
        JSB_METHOD(getFontName),
        JSB_METHOD(setTextAreaSize),
        JSB_METHOD(getStringLength),
        JSB_METHOD(getAutoRenderSize),
        JSB_METHOD(enableOutline, &enableOutline),
        JSB_METHOD(getType),
        JSB_METHOD(getTextHorizontalAlignment),
        JSB_METHOD(setFontSize),
        JSB_METHOD(setTextColor),
        JSB_METHOD(enableGlow),
        JSB_METHOD(getTextVerticalAlignment),
        JSB_METHOD(getTextAreaSize),
        JSB_METHOD(setTextHorizontalAlignment),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Text*(), Text*(const std::string&, const std::string&, float)),
        JSB_STATIC(createInstance),
        JS_FS_END};
};

struct TextAtlasTable : jsb::Table<TextAtlas, jsb::ui::prefix<"TextAtlas">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getStringLength),
        JSB_METHOD(getString),
        JSB_METHOD(setString),
        JSB_METHOD(setProperty),
        JSB_METHOD(adaptRenderers),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, TextAtlas*(),
                             TextAtlas*(const std::string&, const std::string&, int, int, const std::string&)),
        JSB_STATIC(createInstance),
        JS_FS_END};
};

struct TextBMFontTable : jsb::Table<TextBMFont, jsb::ui::prefix<"TextBMFont">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setFntFile),
        JSB_METHOD(getStringLength),
        JSB_METHOD(setString),
        JSB_METHOD(getString),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, TextBMFont*(), TextBMFont*(const std::string&, const std::string&)),
        JSB_STATIC(createInstance),
        JS_FS_END};
};

// --- text field -------------------------------------------------------------------

struct TextFieldTable : jsb::Table<TextField, jsb::ui::prefix<"TextField">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAttachWithIME),
        JSB_METHOD(getFontSize),
        JSB_METHOD(getString),
        JSB_METHOD(setPasswordStyleText),
        JSB_METHOD(getDeleteBackward),
        JSB_METHOD(getTextColor),
        JSB_METHOD(getPlaceHolder),
        JSB_METHOD(getAttachWithIME),
        JSB_METHOD(setFontName),
        JSB_METHOD(getInsertText),
        JSB_METHOD(setInsertText),
        JSB_METHOD(setString),
        JSB_METHOD(getDetachWithIME),
        JSB_METHOD(setTextVerticalAlignment),
        JSB_METHOD(didNotSelectSelf),
        JSB_METHOD(getFontName),
        JSB_METHOD(setTextAreaSize),
        JSB_METHOD(attachWithIME),
        JSB_METHOD(getStringLength),
        JSB_METHOD(getAutoRenderSize),
        JSB_METHOD(setPasswordEnabled),
        JSB_METHOD(getPlaceHolderColor),
        JSB_METHOD(getPasswordStyleText),
        JSB_METHOD(setMaxLengthEnabled),
        JSB_METHOD(isPasswordEnabled),
        JSB_METHOD(setDeleteBackward),
        JSB_METHOD(getTextHorizontalAlignment),
        JSB_METHOD(setFontSize),
        JSB_METHOD(setPlaceHolder),
        // The four-component colour first: a missing alpha reads as 0.
        JSB_OVERLOADS(setPlaceHolderColor, void(const Color4B&), void(const Color3B&)),
        JSB_METHOD(setTextHorizontalAlignment),
        JSB_METHOD(setTextColor),
        JSB_METHOD(getMaxLength),
        JSB_METHOD(isMaxLengthEnabled),
        JSB_METHOD(setDetachWithIME),
        JSB_METHOD(getTextVerticalAlignment),
        JSB_METHOD(setTouchAreaEnabled),
        JSB_METHOD(setMaxLength),
        JSB_METHOD(setTouchSize),
        JSB_METHOD(getTouchSize),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, TextField*(), TextField*(const std::string&, const std::string&, int)),
        JSB_STATIC(createInstance),
        JS_FS_END};
};

// A byte count as jsval_to_size_t reads it, never more than the bytes of the
// text it goes with: the engine reads that many.
using ByteCount = jsb::ReadWith<std::size_t, jsval_to_size_t>;
std::size_t bytesWithin(const std::string& text, const ByteCount& count) { return std::min(count.value, text.size()); }

// Through the field's input side and its delegate side, so that overrides run.
void insertText(UICCTextField* field, const std::string& text, const ByteCount& count) {
    field->insertText(text.c_str(), bytesWithin(text, count));
}
bool onTextFieldInsertText(UICCTextField* field, TextFieldTTF* sender, const std::string& text,
                           const ByteCount& count) {
    return static_cast<TextFieldDelegate*>(field)->onTextFieldInsertText(sender, text.c_str(), bytesWithin(text, count));
}
bool onTextFieldDeleteBackward(UICCTextField* field, TextFieldTTF* sender, const std::string& text,
                               const ByteCount& count) {
    return static_cast<TextFieldDelegate*>(field)->onTextFieldDeleteBackward(sender, text.c_str(),
                                                                             bytesWithin(text, count));
}

struct UICCTextFieldTable : jsb::CreateTable<UICCTextField, jsb::ui::prefix<"UICCTextField">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(onTextFieldAttachWithIME, &TextFieldDelegate::onTextFieldAttachWithIME),
        JSB_METHOD(setPasswordText),
        JSB_METHOD(setAttachWithIME),
        JSB_METHOD(getDeleteBackward),
        JSB_METHOD(getAttachWithIME),
        JSB_METHOD(onTextFieldDeleteBackward, &onTextFieldDeleteBackward),
        JSB_METHOD(getInsertText),
        JSB_METHOD(deleteBackward),
        JSB_METHOD(setInsertText),
        JSB_METHOD(getDetachWithIME),
        JSB_METHOD(getCharCount),
        JSB_METHOD(closeIME),
        JSB_METHOD(setPasswordEnabled),
        JSB_METHOD(setMaxLengthEnabled),
        JSB_METHOD(isPasswordEnabled),
        JSB_METHOD(insertText, &insertText),
        JSB_METHOD(setPasswordStyleText),
        JSB_METHOD(onTextFieldInsertText, &onTextFieldInsertText),
        JSB_METHOD(onTextFieldDetachWithIME, &TextFieldDelegate::onTextFieldDetachWithIME),
        JSB_METHOD(getMaxLength),
        JSB_METHOD(isMaxLengthEnabled),
        JSB_METHOD(openIME),
        JSB_METHOD(setDetachWithIME),
        JSB_METHOD(setMaxLength),
        JSB_METHOD(setDeleteBackward),
        JS_FS_END};
};

// --- rich text ----------------------------------------------------------------------

struct RichElementTable : jsb::Table<RichElement, jsb::ui::prefix<"RichElement">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(init), JSB_CTOR(), JS_FS_END};
};

struct RichElementTextTable : jsb::CreateTable<RichElementText, jsb::ui::prefix<"RichElementText">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(init), JSB_CTOR(), JS_FS_END};
};

struct RichElementImageTable : jsb::CreateTable<RichElementImage, jsb::ui::prefix<"RichElementImage">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(init), JSB_CTOR(), JS_FS_END};
};

struct RichElementCustomNodeTable : jsb::CreateTable<RichElementCustomNode, jsb::ui::prefix<"RichElementCustomNode">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(init), JSB_CTOR(), JS_FS_END};
};

struct RichTextTable : jsb::CreateTable<RichText, jsb::ui::prefix<"RichText">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(insertElement),
        JSB_METHOD(pushBackElement),
        JSB_METHOD(setVerticalSpace),
        JSB_METHOD(formatText),
        // An element (or null), else an index.
        JSB_OVERLOADS(removeElement, void(RichElement*), void(int)),
        JSB_CTOR(),
        JS_FS_END};
};

// --- layout component ------------------------------------------------------------------

struct LayoutComponentTable : jsb::Table<LayoutComponent, jsb::ui::prefix<"LayoutComponent">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setStretchWidthEnabled),
        JSB_METHOD(setPercentWidth),
        JSB_METHOD(getAnchorPosition),
        JSB_METHOD(setPositionPercentXEnabled),
        JSB_METHOD(setStretchHeightEnabled),
        JSB_METHOD(setActiveEnabled),
        JSB_METHOD(getRightMargin),
        JSB_METHOD(getSize),
        // Positions keep NaN components; the percent content size refuses them.
        JSB_METHOD_READING(setAnchorPosition, 0, jsval_to_Point),
        JSB_METHOD(refreshLayout),
        JSB_METHOD(isPercentWidthEnabled),
        JSB_METHOD(setVerticalEdge),
        JSB_METHOD(getTopMargin),
        JSB_METHOD(setSizeWidth),
        JSB_METHOD(getPercentContentSize),
        JSB_METHOD(getVerticalEdge),
        JSB_METHOD(setPercentWidthEnabled),
        JSB_METHOD(isStretchWidthEnabled),
        JSB_METHOD(setLeftMargin),
        JSB_METHOD(getSizeWidth),
        JSB_METHOD(setPositionPercentYEnabled),
        JSB_METHOD(getSizeHeight),
        JSB_METHOD(getPositionPercentY),
        JSB_METHOD(getPositionPercentX),
        JSB_METHOD(setTopMargin),
        JSB_METHOD(getPercentHeight),
        JSB_METHOD(getUsingPercentContentSize),
        JSB_METHOD(setPositionPercentY),
        JSB_METHOD(setPositionPercentX),
        JSB_METHOD(setRightMargin),
        JSB_METHOD(isPositionPercentYEnabled),
        JSB_METHOD(setPercentHeight),
        JSB_METHOD(setPercentOnlyEnabled),
        JSB_METHOD(setHorizontalEdge),
        JSB_METHOD_READING(setPosition, 0, jsval_to_Point),
        JSB_METHOD(setUsingPercentContentSize),
        JSB_METHOD(getLeftMargin),
        JSB_METHOD(getPosition),
        JSB_METHOD(setSizeHeight),
        JSB_METHOD(isPositionPercentXEnabled),
        JSB_METHOD(getBottomMargin),
        JSB_METHOD(setPercentHeightEnabled),
        JSB_METHOD(setPercentContentSize),
        JSB_METHOD(isPercentHeightEnabled),
        JSB_METHOD(getPercentWidth),
        JSB_METHOD(getHorizontalEdge),
        JSB_METHOD(isStretchHeightEnabled),
        JSB_METHOD(setBottomMargin),
        JSB_METHOD(setSize),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(bindLayoutComponent),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_ui, Text, TextAtlas, TextBMFont, TextField, UICCTextField, RichElement, RichElementText,
                 RichElementImage, RichElementCustomNode, RichText, LayoutComponent)
