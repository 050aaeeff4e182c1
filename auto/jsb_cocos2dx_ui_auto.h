#pragma once

#include <jsapi.h>

#include <optional>
#include <string>

#include "jsb_binder.h"
#include "ui/Widget.h"

// Publishes the generated UI widget classes in `ccui`.
void js_cocos2dx_ui_registerAll(JSContext* cx, JS::HandleObject global);

namespace jsb::ui {

// The source file the module's first log lines name.
inline constexpr char kSourceFile[] = "..\\auto\\jsb_cocos2dx_ui_auto";
inline constexpr Name kModule{"js_cocos2dx_ui", kSourceFile};
// The native-name prefix of a UI class: js_cocos2dx_ui_<Class>, in the
// module's source file.
template <Name ClassName>
inline constexpr auto prefix = joined(kModule, ClassName);

// An image loader with the resource type as an optional last argument (a
// file, LOCAL, when left out).
template <auto Load>
auto withResType(typename MemberSignature<decltype(Load)>::Self* self, const std::string& file,
                 std::optional<cocos2d::ui::Widget::TextureResType> type) {
    return (self->*Load)(file, type.value_or(cocos2d::ui::Widget::TextureResType::LOCAL));
}

}  // namespace jsb::ui

// One registration function per UI class, and the tables of its methods and
// static functions (defined with the class's bindings).
#define JSB_UI_CLASS(order, jsName, Fragment, ...)                                  \
    void js_cocos2dx_ui_##Fragment##_register(JSContext* cx, JS::HandleObject ns); \
    extern const jsb::ClassTables js_cocos2dx_ui_##Fragment##_tables;
#include "ui_classes.inc"
#undef JSB_UI_CLASS
