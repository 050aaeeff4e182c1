// The UI classes whose methods are not bound yet: no methods, no static
// functions. A class leaves this list when its bindings are written.
#include "jsb_cocos2dx_ui_auto.h"

#define JSB_UI_UNBOUND(Fragment) \
    const jsb::ClassTables js_cocos2dx_ui_##Fragment##_tables = {jsb::kNoFunctions, nullptr};

