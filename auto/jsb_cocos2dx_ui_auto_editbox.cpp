// ccui.EditBox.
#include <optional>

#include "class_tables.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "jsb_cocos2dx_ui_auto.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

using ResType = Widget::TextureResType;

// The image forms take a local file when the resource type is left out.
EditBox* createWithImage(const Size& size, const std::string& image, std::optional<ResType> type) {
    return EditBox::create(size, image, type.value_or(ResType::LOCAL));
}

bool initWithImage(EditBox* box, const Size& size, const std::string& image, std::optional<ResType> type) {
    return box->initWithSizeAndBackgroundSprite(size, image, type.value_or(ResType::LOCAL));
}

using SpriteCreate = EditBox*(const Size&, Scale9Sprite*, Scale9Sprite*, Scale9Sprite*);

EditBox* createWithSprite(const Size& size, Scale9Sprite* normal) {
    return EditBox::create(size, normal, nullptr, nullptr);
}

EditBox* createWithSprites(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed) {
    return EditBox::create(size, normal, pressed, nullptr);
}

struct EditBoxTable : jsb::Table<EditBox, jsb::ui::prefix<"EditBox">> {
    JSB_METHOD_ROWS(
        JSB_METHOD_AS("getString", getText),
        JSB_METHODS(setFontSize, setPlaceholderFontName, getPlaceHolder, setFontName),
        JSB_METHOD_AS("setString", setText),
        JSB_METHODS(setPlaceholderFontSize, setInputMode),
        // Any object reads as four components, so the three-component form
        // is only reached by what no colour reader takes.
        JSB_OVERLOADS(setPlaceholderFontColor, void(const Color4B&), void(const Color3B&)),
        JSB_OVERLOADS(setFontColor, void(const Color4B&), void(const Color3B&)),
        JSB_METHOD(setPlaceholderFont),
        // The sprite form first: null is a sprite, not a file name.
        JSB_OVERLOADS_OF("initWithSizeAndBackgroundSprite", initWithSizeAndBackgroundSprite,
                         jsb::sig<bool(const Size&, Scale9Sprite*)>(&EditBox::initWithSizeAndBackgroundSprite),
                         &initWithImage),
        JSB_METHODS(setPlaceHolder, setReturnType, setInputFlag, getMaxLength, setMaxLength, setFont),
        JSB_CTOR());
    JSB_STATIC_ROWS(
        // The file form first: a file name is no sprite.
        JSB_STATIC_OVERLOADS_OF("create", create, &createWithImage, &createWithSprite, &createWithSprites,
                                jsb::sig<SpriteCreate>(&EditBox::create)));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_ui, EditBox)
