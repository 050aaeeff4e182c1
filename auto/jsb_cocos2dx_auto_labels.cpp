// cc.Label, cc.LabelTTF, cc.LabelBMFont, cc.LabelAtlas and cc.TextFieldTTF.
// Alignments and effects cross as numbers cast without a range check.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// Turns a missing number or enum into zero. The cast is needed because a scoped enum does not
// convert from 0 by itself; for the alignments zero means left and top. A value that is present
// passes through untouched. Sizes and vectors use their own ZERO constants instead.
template <class T>
T orZero(const std::optional<T>& value) {
    return value.value_or(static_cast<T>(0));
}

// Members with default arguments, and the engine's defaults.
Label* createWithBMFont(const std::string& font, const std::string& text, std::optional<TextHAlignment> alignment,
                        std::optional<int> maxLineWidth, std::optional<Vec2> imageOffset) {
    // A call with just font and text becomes (font, text, LEFT, 0, (0, 0)). A line width of 0
    // means that lines are not wrapped. The font comes first here, whereas LabelBMFont below takes
    // the text first.
    return Label::createWithBMFont(font, text, orZero(alignment), orZero(maxLineWidth),
                                   imageOffset.value_or(Vec2::ZERO));
}
Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                            std::optional<Size> dimensions, std::optional<TextHAlignment> hAlignment,
                            std::optional<TextVAlignment> vAlignment) {
    // Zero dimensions let the label take its size from the text, and both alignments fall back to
    // left and top. The font size has no fallback, so three arguments are the minimum.
    return Label::createWithSystemFont(text, font, fontSize, dimensions.value_or(Size::ZERO), orZero(hAlignment),
                                       orZero(vAlignment));
}
// All three parts of the shadow are optional, so a script may call this with no arguments and get
// a hard-edged black shadow.
void enableShadow(Label* label, std::optional<Color4B> color, std::optional<Size> offset, std::optional<int> blur) {
    // The default offset of (2, -2) lies two units right and two down, as y grows upwards.
    // Arguments match by position, so a script that wants to set the blur has to give a colour and
    // an offset before it.
    label->enableShadow(color.value_or(Color4B::BLACK), offset.value_or(Size(2, -2)), orZero(blur));
}
bool setBMFontFilePath(Label* label, const std::string& file, std::optional<Vec2> imageOffset) {
    return label->setBMFontFilePath(file, imageOffset.value_or(Vec2::ZERO));
}
void enableOutline(Label* label, const Color4B& color, std::optional<int> size) {
    // orZero would be wrong here: a missing size goes to the engine as -1, which stays distinct
    // from an explicit 0.
    label->enableOutline(color, size.value_or(-1));
}

struct LabelTable : jsb::Table<Label, "js_cocos2dx_Label"> {
    // disableEffect without arguments removes all effects, and with one it removes just the effect
    // named. Wrappers are given for the members whose trailing arguments may be omitted; the other
    // plain rows bind the engine member itself.
    JSB_METHOD_ROWS(
        JSB_METHOD(isClipMarginEnabled),
        JSB_METHOD(enableShadow, &enableShadow),
        JSB_METHODS(setDimensions, getString, getHeight),
        JSB_OVERLOADS(disableEffect, void(), void(LabelEffect)),
        JSB_METHODS(getTextColor, getBlendFunc, setWidth, getMaxLineWidth, getHorizontalAlignment,
                    setClipMarginEnabled, setString, setSystemFontName),
        JSB_METHOD(setBMFontFilePath, &setBMFontFilePath),
        JSB_METHODS(setLineHeight, setSystemFontSize, getLineSpacing, updateContent, getStringLength,
                    setLineBreakWithoutSpace, getStringNumLines),
        JSB_METHOD(enableOutline, &enableOutline),
        JSB_METHODS(getAdditionalKerning, removeAllChildrenWithCleanup),
        // A texture first: null passes a null texture; a string or a number
        // reaches the file form.
        JSB_OVERLOADS(setCharMap, bool(Texture2D*, int, int, int), bool(const std::string&, int, int, int),
                      bool(const std::string&)),
        JSB_METHODS(getDimensions, setMaxLineWidth, getSystemFontName, setVerticalAlignment, setLineSpacing,
                    getLineHeight, getTTFConfig, getVerticalAlignment, setTextColor, setHeight, getWidth, enableGlow,
                    getLetter, setAdditionalKerning, getSystemFontSize, setBlendFunc, getTextAlignment,
                    getBMFontFilePath, setHorizontalAlignment),
        // One number keeps the vertical alignment.
        JSB_OVERLOADS(setAlignment, void(TextHAlignment, TextVAlignment), void(TextHAlignment)),
        JSB_METHOD(requestSystemFontRefresh),
        JSB_CTOR());

    // createWithCharMap lists its forms in the same order as setCharMap: with four arguments the
    // texture form is tried before the file form, and with one argument the file form is the
    // single candidate.
    JSB_STATIC_ROWS(
        JSB_STATIC(createWithBMFont, &createWithBMFont),
        JSB_STATIC(create),
        JSB_STATIC_OVERLOADS(createWithCharMap, Label*(Texture2D*, int, int, int),
                             Label*(const std::string&, int, int, int), Label*(const std::string&)),
        JSB_STATIC(createWithSystemFont, &createWithSystemFont));
};

// The static create centres the text where initWithString leaves it left.
LabelTTF* createTTF(const std::string& text, const std::string& font, float fontSize, std::optional<Size> dimensions,
                    std::optional<TextHAlignment> hAlignment, std::optional<TextVAlignment> vAlignment) {
    // The horizontal fallback is CENTER, while the vertical one is still zero, meaning top. A call
    // with ("Hi", "Arial", 20) thus becomes ("Hi", "Arial", 20, (0, 0), CENTER, TOP).
    return LabelTTF::create(text, font, fontSize, dimensions.value_or(Size::ZERO),
                            hAlignment.value_or(TextHAlignment::CENTER), orZero(vAlignment));
}
// The name carries TTF because the bitmap font label further down needs its own initWithString
// wrapper; if both shared one name, taking its address in a table row would be ambiguous.
bool initTTFWithString(LabelTTF* label, const std::string& text, const std::string& font, float fontSize,
                       std::optional<Size> dimensions, std::optional<TextHAlignment> hAlignment,
                       std::optional<TextVAlignment> vAlignment) {
    // The same three arguments that createTTF centres come out left-aligned here, so replacing one
    // call by the other moves the text unless the alignment is given.
    return label->initWithString(text, font, fontSize, dimensions.value_or(Size::ZERO), orZero(hAlignment),
                                 orZero(vAlignment));
}
// Unlike the Label wrapper, offset, opacity and blur are all required here and there is no colour.
// It cannot be called enableShadow, since that name is already taken in this namespace and its
// address would become ambiguous.
void enableTTFShadow(LabelTTF* label, const Size& offset, float opacity, float blur, std::optional<bool> update) {
    label->enableShadow(offset, opacity, blur, update.value_or(true));
}
void setFontFillColor(LabelTTF* label, const Color3B& color, std::optional<bool> update) {
    // In this wrapper and the other LabelTTF effect wrappers, a missing update flag is passed on
    // as true.
    label->setFontFillColor(color, update.value_or(true));
}
void enableStroke(LabelTTF* label, const Color3B& color, float size, std::optional<bool> update) {
    label->enableStroke(color, size, update.value_or(true));
}
void disableShadow(LabelTTF* label, std::optional<bool> update) { label->disableShadow(update.value_or(true)); }
void disableStroke(LabelTTF* label, std::optional<bool> update) { label->disableStroke(update.value_or(true)); }

struct LabelTTFTable : jsb::Table<LabelTTF, "js_cocos2dx_LabelTTF"> {
    // enableShadow and initWithString keep the engine's names for scripts, though their wrappers
    // have longer ones. The disable rows also go through wrappers, so a script can call them with
    // no arguments at all.
    JSB_METHOD_ROWS(
        JSB_METHOD(enableShadow, &enableTTFShadow),
        JSB_METHODS(setDimensions, getFontSize, getString, setFlippedY, setFlippedX, setTextDefinition, setFontName,
                    getHorizontalAlignment, initWithStringAndTextDefinition, setString),
        JSB_METHOD(initWithString, &initTTFWithString),
        JSB_METHOD(setFontFillColor, &setFontFillColor),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(enableStroke, &enableStroke),
        JSB_METHODS(getDimensions, setVerticalAlignment, setFontSize, getVerticalAlignment, getTextDefinition,
                    setBlendFunc, getFontName, setHorizontalAlignment),
        JSB_METHOD(disableShadow, &disableShadow),
        JSB_METHOD(disableStroke, &disableStroke),
        JSB_CTOR());

    // jsb::sig picks the form without arguments out of the overloaded engine member, whose bare
    // address would be ambiguous. Together with createTTF the accepted counts are zero and three
    // to six, so one or two arguments match neither form.
    JSB_STATIC_ROWS(
        // Every failure of either form, a failed conversion too, is a count
        // failure.
        JSB_STATIC_OVERLOADS_OF("create", create, jsb::sig<LabelTTF*()>(&LabelTTF::create), &createTTF),
        JSB_STATIC(createWithFontDefinition));
};

// Text comes first and the font file second, the reverse of createWithBMFont; both are strings, so
// swapping them is not caught by a type check.
LabelBMFont* createBMFont(const std::string& text, const std::string& font, std::optional<float> width,
                          std::optional<TextHAlignment> alignment, std::optional<Vec2> imageOffset) {
    // With two arguments the engine receives width 0, left alignment and a zero image offset. A
    // width of 0 leaves the lines unwrapped.
    return LabelBMFont::create(text, font, orZero(width), orZero(alignment), imageOffset.value_or(Vec2::ZERO));
}
bool initBMFontWithString(LabelBMFont* label, const std::string& text, const std::string& font,
                          std::optional<float> width, std::optional<TextHAlignment> alignment,
                          std::optional<Vec2> imageOffset) {
    // The fallbacks equal those of createBMFont, so creating and re-initialising a bitmap font
    // label lay the text out alike, which is not so for LabelTTF.
    return label->initWithString(text, font, orZero(width), orZero(alignment), imageOffset.value_or(Vec2::ZERO));
}
void setFntFile(LabelBMFont* label, const std::string& file, std::optional<Vec2> imageOffset) {
    // The offset shifts where the glyphs are read from within the image, for fonts packed into a
    // larger atlas; zero suits an image that holds just the font.
    label->setFntFile(file, imageOffset.value_or(Vec2::ZERO));
}

struct LabelBMFontTable : jsb::Table<LabelBMFont, "js_cocos2dx_LabelBMFont"> {
    // setAlignment has a single form here, whereas Label also accepts a vertical alignment as a
    // second argument.
    JSB_METHOD_ROWS(
        JSB_METHODS(setLineBreakWithoutSpace, getBlendFunc, getLetter, getString, setBlendFunc, setString),
        JSB_METHOD(initWithString, &initBMFontWithString),
        JSB_METHOD(getFntFile),
        JSB_METHOD(setFntFile, &setFntFile),
        JSB_METHODS(setAlignment, setWidth),
        JSB_CTOR());

    // Zero arguments reach the engine's own create, and two to five reach createBMFont. A single
    // argument matches neither, so text without a font file is rejected.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("create", create, jsb::sig<LabelBMFont*()>(&LabelBMFont::create), &createBMFont));
};

struct LabelAtlasTable : jsb::Table<LabelAtlas, "js_cocos2dx_LabelAtlas"> {
    // In the five-argument forms the numbers are the cell width, the cell height and the code of
    // the first character in the image. With ("12", file, 16, 24, 48) the map starts at "0", so
    // "1" is drawn from the second 16 by 24 cell.
    JSB_METHOD_ROWS(
        JSB_METHOD(setString),
        // Five arguments: an image file second, else a texture.
        JSB_OVERLOADS(initWithString, bool(const std::string&, const std::string&),
                      bool(const std::string&, const std::string&, int, int, int),
                      bool(const std::string&, Texture2D*, int, int, int)),
        JSB_METHOD(getString),
        JSB_CTOR());

    // Scripts see this as _create although the engine member is create. It accepts zero, two or
    // five arguments and has no texture form, so a label built from a texture has to go through
    // initWithString.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("_create", create, jsb::sig<LabelAtlas*()>(&LabelAtlas::create),
                                jsb::sig<LabelAtlas*(const std::string&, const std::string&)>(&LabelAtlas::create),
                                jsb::sig<LabelAtlas*(const std::string&, const std::string&, int, int, int)>(
                                    &LabelAtlas::create)));
};

struct TextFieldTTFTable : jsb::Table<TextFieldTTF, "js_cocos2dx_TextFieldTTF"> {
    // initWithPlaceHolder chooses by count: three arguments are placeholder, font and size, and
    // five put the dimensions and alignment between placeholder and font. attachWithIME opens the
    // keyboard for this field and detachWithIME closes it, so they belong together.
    JSB_METHOD_ROWS(
        JSB_METHODS(getCharCount, setSecureTextEntry, getColorSpaceHolder),
        JSB_OVERLOADS(initWithPlaceHolder, bool(const std::string&, const std::string&, float),
                      bool(const std::string&, const Size&, TextHAlignment, const std::string&, float)),
        // Four components first: an object without "a" is taken by it.
        JSB_OVERLOADS(setColorSpaceHolder, void(const Color4B&), void(const Color3B&)),
        JSB_METHODS(detachWithIME, setPlaceHolder, isSecureTextEntry, getPlaceHolder, attachWithIME),
        JSB_CTOR());

    // The engine's factory has another name, and each jsb::sig spells out the whole type to select
    // one of its overloads. Three or five arguments are accepted, as in initWithPlaceHolder;
    // unlike the create of the other labels, there is no form without arguments.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF(
            "create", textFieldWithPlaceHolder,
            jsb::sig<TextFieldTTF*(const std::string&, const std::string&, float)>(&TextFieldTTF::textFieldWithPlaceHolder),
            jsb::sig<TextFieldTTF*(const std::string&, const Size&, TextHAlignment, const std::string&, float)>(
                &TextFieldTTF::textFieldWithPlaceHolder)));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Label, LabelTTF, LabelBMFont, LabelAtlas, TextFieldTTF)
