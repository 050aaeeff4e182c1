#pragma once

#include <jsapi.h>

#include <optional>
#include <string>

#include "binder/binder.h"
#include "module_registration.h"
#include "ui/Widget.h"

// The UI module: its widget classes on `ccui`.
#define JSB_MODULE_ID js_cocos2dx_ui
#define JSB_MODULE_CLASSES "ui_classes.inc"
#define JSB_MODULE_NAMESPACE ui
#define JSB_UI_CLASS JSB_CLASS
#include "declare_module.inc"
#undef JSB_UI_CLASS

namespace jsb::ui {

// An image loader with the resource type as an optional last argument (a
// file, LOCAL, when left out).
template <auto Load>
auto withResType(typename MemberSignature<decltype(Load)>::Self* self, const std::string& file,
                 std::optional<cocos2d::ui::Widget::TextureResType> type) {
    return (self->*Load)(file, type.value_or(cocos2d::ui::Widget::TextureResType::LOCAL));
}

}  // namespace jsb::ui
