// The scene parts of the 3d module: attachment nodes, bundles, billboards,
// sky boxes and the sprite cache.
#include "class_tables.h"
#include "jsb_cocos2dx_3d_auto.h"

#include <optional>

#include "bridge/proxy_tables.h"

using cocos2d::AttachNode;
using cocos2d::BillBoard;
using cocos2d::Bundle3D;
using cocos2d::MaterialDatas;
using cocos2d::MeshDatas;
using cocos2d::NodeDatas;
using cocos2d::Rect;
using cocos2d::Skybox;
using cocos2d::Sprite3DCache;
using cocos2d::Texture2D;
using cocos2d::TextureCube;

namespace {

struct AttachNodeTable : jsb::CreateTable<AttachNode, jsb::module3d::prefix<"AttachNode">> {};

struct Sprite3DCacheTable : jsb::Table<Sprite3DCache, jsb::module3d::prefix<"Sprite3DCache">> {
    JSB_METHOD_ROWS(JSB_METHODS(removeSprite3DData, removeAllSprite3DData));
    // destroyInstance: the cache unpairs its JS object as it goes.
    JSB_STATIC_ROWS(JSB_STATICS(destroyInstance, getInstance));
};

using FaceNames = bool(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&);

struct SkyboxTable : jsb::Table<Skybox, jsb::module3d::prefix<"Skybox">> {
    JSB_METHOD_ROWS(JSB_METHOD(reload), JSB_METHOD(init, jsb::sig<FaceNames>(&Skybox::init)), JSB_METHOD(setTexture));
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Skybox*(),
                             Skybox*(const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&)));
};

// A bundle's JS object owns it: destroying it hands the native over first,
// so that later calls on the object find none and its collection deletes
// nothing a second time.
void destroyBundle(Bundle3D* bundle) {
    if (!bundle) return;
    removeProxy(findProxyByNative(bundle));
    Bundle3D::destroyBundle(bundle);
}

// The engine's records have no script form: these convert what they can and
// fail (see the header's no-conversion types).
bool loadObj(MeshDatas& meshdatas, MaterialDatas& materialdatas, NodeDatas& nodedatas, const std::string& fullPath,
             std::optional<std::string> mtlBasePath) {
    return Bundle3D::loadObj(meshdatas, materialdatas, nodedatas, fullPath,
                             mtlBasePath ? mtlBasePath->c_str() : nullptr);
}

struct Bundle3DTable : jsb::Table<Bundle3D, jsb::module3d::prefix<"Bundle3D">> {
    JSB_METHOD_ROWS(JSB_METHODS(load, loadSkinData, clear, loadMaterials, loadMeshDatas, loadNodes, loadAnimationData));
    JSB_STATIC_ROWS(JSB_STATIC(createBundle), JSB_STATIC(destroyBundle, &destroyBundle), JSB_STATIC(loadObj, &loadObj));
};

// The create forms by argument count: none and one number give the mode
// form; one string (a number reads as its text first) the file form with
// mode 0; two the file form with a mode, else with a rectangle; three all.
using Mode = BillBoard::Mode;
BillBoard* createDefault() { return BillBoard::create(Mode::VIEW_POINT_ORIENTED); }
BillBoard* createWithFile(const std::string& file) { return BillBoard::create(file, Mode::VIEW_POINT_ORIENTED); }
BillBoard* createWithMode(Mode mode) { return BillBoard::create(mode); }
BillBoard* createWithFileMode(const std::string& file, Mode mode) { return BillBoard::create(file, mode); }
BillBoard* createWithRect(const std::string& file, const Rect& rect) {
    return BillBoard::create(file, rect, Mode::VIEW_POINT_ORIENTED);
}
BillBoard* createWithRectMode(const std::string& file, const Rect& rect, Mode mode) {
    return BillBoard::create(file, rect, mode);
}
BillBoard* createWithTexture(Texture2D* texture, std::optional<Mode> mode) {
    return BillBoard::createWithTexture(texture, mode.value_or(Mode::VIEW_POINT_ORIENTED));
}

struct BillBoardTable : jsb::Table<BillBoard, jsb::module3d::prefix<"BillBoard">> {
    JSB_METHOD_ROWS(JSB_METHODS(getMode, setMode));
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("create", create, &createDefault, &createWithFile, &createWithMode,
                                &createWithFileMode, &createWithRect, &createWithRectMode),
        JSB_STATIC(createWithTexture, &createWithTexture));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_3d, AttachNode, Sprite3DCache, Skybox, Bundle3D, BillBoard)
