// The core classes whose methods are not bound yet: no methods, no static
// functions. A class leaves this list when its bindings are written.
#include "jsb_cocos2dx_auto.h"

namespace {
const JSFunctionSpec none[] = {JS_FS_END};
}  // namespace

#define JSB_UNBOUND(Fragment) const jsb::ClassTables js_cocos2dx_##Fragment##_tables = {none, nullptr};


