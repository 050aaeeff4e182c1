// The scene parts of the 3d module: attachment nodes, bundles, billboards,
// sky boxes and the sprite cache. Their rows come with their engine side.
#include "jsb_cocos2dx_3d_auto.h"

namespace {

struct AttachNodeTable : jsb::Table<cocos2d::AttachNode, jsb::module3d::prefix<"AttachNode">> {};
struct Sprite3DCacheTable : jsb::Table<cocos2d::Sprite3DCache, jsb::module3d::prefix<"Sprite3DCache">> {};
struct SkyboxTable : jsb::Table<cocos2d::Skybox, jsb::module3d::prefix<"Skybox">> {};
struct Bundle3DTable : jsb::Table<cocos2d::Bundle3D, jsb::module3d::prefix<"Bundle3D">> {};
struct BillBoardTable : jsb::Table<cocos2d::BillBoard, jsb::module3d::prefix<"BillBoard">> {};

}  // namespace

const jsb::ClassTables js_cocos2dx_3d_AttachNode_tables = jsb::tablesOf<AttachNodeTable>();
const jsb::ClassTables js_cocos2dx_3d_Sprite3DCache_tables = jsb::tablesOf<Sprite3DCacheTable>();
const jsb::ClassTables js_cocos2dx_3d_Skybox_tables = jsb::tablesOf<SkyboxTable>();
const jsb::ClassTables js_cocos2dx_3d_Bundle3D_tables = jsb::tablesOf<Bundle3DTable>();
const jsb::ClassTables js_cocos2dx_3d_BillBoard_tables = jsb::tablesOf<BillBoardTable>();
