// The terrain classes of the 3d module: the height-map terrain and the cube
// texture. Their rows come with the terrain.
#include "jsb_cocos2dx_3d_auto.h"

namespace {

struct TerrainTable : jsb::Table<cocos2d::Terrain, jsb::module3d::prefix<"Terrain">> {};
struct TextureCubeTable : jsb::Table<cocos2d::TextureCube, jsb::module3d::prefix<"TextureCube">> {};

}  // namespace

const jsb::ClassTables js_cocos2dx_3d_Terrain_tables = jsb::tablesOf<TerrainTable>();
const jsb::ClassTables js_cocos2dx_3d_TextureCube_tables = jsb::tablesOf<TextureCubeTable>();
