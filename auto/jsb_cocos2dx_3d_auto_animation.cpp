// The animation classes of the 3d module: 3D actions and their clips. Their
// rows come with the clips.
#include "jsb_cocos2dx_3d_auto.h"

namespace {

struct Animate3DTable : jsb::Table<cocos2d::Animate3D, jsb::module3d::prefix<"Animate3D">> {};
struct Animation3DTable : jsb::Table<cocos2d::Animation3D, jsb::module3d::prefix<"Animation3D">> {};

}  // namespace

const jsb::ClassTables js_cocos2dx_3d_Animate3D_tables = jsb::tablesOf<Animate3DTable>();
const jsb::ClassTables js_cocos2dx_3d_Animation3D_tables = jsb::tablesOf<Animation3DTable>();
