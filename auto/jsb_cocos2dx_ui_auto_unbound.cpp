// The UI classes whose methods are not bound yet: no methods, no static
// functions. A class leaves this list when its bindings are written.
#include "jsb_cocos2dx_ui_auto.h"

#define JSB_UI_UNBOUND(Fragment) \
    const jsb::ClassTables js_cocos2dx_ui_##Fragment##_tables = {jsb::kNoFunctions, nullptr};

JSB_UI_UNBOUND(AbstractCheckButton)
JSB_UI_UNBOUND(CheckBox)
JSB_UI_UNBOUND(TextAtlas)
JSB_UI_UNBOUND(TextBMFont)
JSB_UI_UNBOUND(LoadingBar)
JSB_UI_UNBOUND(TextField)
JSB_UI_UNBOUND(RichText)
JSB_UI_UNBOUND(Scale9Sprite)
JSB_UI_UNBOUND(RichElement)
JSB_UI_UNBOUND(RichElementCustomNode)
JSB_UI_UNBOUND(Slider)
JSB_UI_UNBOUND(RadioButtonGroup)
JSB_UI_UNBOUND(LayoutComponent)
JSB_UI_UNBOUND(Button)
JSB_UI_UNBOUND(RadioButton)
JSB_UI_UNBOUND(ImageView)
JSB_UI_UNBOUND(RichElementText)
JSB_UI_UNBOUND(EditBox)
JSB_UI_UNBOUND(Text)
JSB_UI_UNBOUND(RichElementImage)
JSB_UI_UNBOUND(UICCTextField)
