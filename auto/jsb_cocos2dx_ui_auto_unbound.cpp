// The UI classes whose methods are not bound yet: no methods, no static
// functions. A class leaves this list when its bindings are written.
#include "jsb_cocos2dx_ui_auto.h"

#define JSB_UI_UNBOUND(Fragment) \
    const jsb::ClassTables js_cocos2dx_ui_##Fragment##_tables = {jsb::kNoFunctions, nullptr};

JSB_UI_UNBOUND(Layout)
JSB_UI_UNBOUND(RelativeBox)
JSB_UI_UNBOUND(VBox)
JSB_UI_UNBOUND(ScrollView)
JSB_UI_UNBOUND(ListView)
JSB_UI_UNBOUND(ScrollViewBar)
JSB_UI_UNBOUND(HBox)
JSB_UI_UNBOUND(PageView)
JSB_UI_UNBOUND(EditBox)
