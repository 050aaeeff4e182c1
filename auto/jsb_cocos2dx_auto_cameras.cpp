// cc.Camera and the camera background brushes: none, depth, colour (with a
// depth) and sky box.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// The engine's default up vector when the script gives none.
void lookAt(Camera* camera, const Vec3& target, std::optional<Vec3> up) {
    camera->lookAt(target, up.value_or(Vec3::UNIT_Y));
}

CameraBackgroundDepthBrush* createDepthBrush(std::optional<float> depth) {
    return CameraBackgroundBrush::createDepthBrush(depth.value_or(1.0f));
}

struct CameraTable : jsb::Table<Camera, "js_cocos2dx_Camera"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getDepth),  // a signed byte has no script form: null
        JSB_METHOD(getViewProjectionMatrix),
        JSB_METHOD(applyViewport),
        JSB_METHOD(setBackgroundBrush),
        JSB_METHOD(lookAt, &lookAt),
        JSB_METHOD(apply),
        JSB_METHOD(getBackgroundBrush),
        JSB_METHOD(getProjectionMatrix),
        JSB_METHOD(getDepthInView),
        JSB_METHOD(clearBackground),
        JSB_METHOD(setAdditionalProjection),
        JSB_METHOD(setViewport),  // the viewport record has no script form: always fails
        JSB_METHOD(initDefault),
        JSB_METHOD(getCameraFlag),
        JSB_METHOD(getType),
        JSB_METHOD(initOrthographic),
        JSB_METHOD(getRenderOrder),
        JSB_METHOD(setDepth),
        JSB_METHOD(setScene),
        JSB_METHOD(projectGL),
        JSB_METHOD(getViewMatrix),
        JSB_METHOD(getNearPlane),
        JSB_METHOD(project),
        JSB_METHOD(setCameraFlag),
        JSB_METHOD(getFarPlane),
        JSB_METHOD(applyFrameBufferObject),
        JSB_METHOD(setFrameBufferObject),
        JSB_METHOD(isViewProjectionUpdated),
        JSB_METHOD(initPerspective),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(createOrthographic),
        JSB_STATIC(getVisitingCamera),
        JSB_STATIC(create),
        JSB_STATIC(createPerspective),
        JSB_STATIC(getDefaultViewport),  // null
        JSB_STATIC(setDefaultViewport),  // always fails
        JSB_STATIC(getDefaultCamera),
        JS_FS_END,
    };
};

struct CameraBackgroundBrushTable : jsb::Table<CameraBackgroundBrush, "js_cocos2dx_CameraBackgroundBrush"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getBrushType),
        JSB_METHOD(drawBackground),
        JSB_METHOD(init),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(createSkyboxBrush),
        JSB_STATIC(createColorBrush),
        JSB_STATIC(createNoneBrush),
        JSB_STATIC(createDepthBrush, &createDepthBrush),
        JS_FS_END,
    };
};

struct CameraBackgroundDepthBrushTable
    : jsb::CreateTable<CameraBackgroundDepthBrush, "js_cocos2dx_CameraBackgroundDepthBrush"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(setDepth), JS_FS_END};
};

struct CameraBackgroundColorBrushTable
    : jsb::CreateTable<CameraBackgroundColorBrush, "js_cocos2dx_CameraBackgroundColorBrush"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(setColor), JS_FS_END};
};

using SkyBox = CameraBackgroundSkyBoxBrush;
struct CameraBackgroundSkyBoxBrushTable : jsb::Table<SkyBox, "js_cocos2dx_CameraBackgroundSkyBoxBrush"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(setTexture), JS_FS_END};
    // A path that is not a string abandons the six-path form.
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, SkyBox*(),
                             SkyBox*(const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&)),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Camera, CameraBackgroundBrush)
const jsb::ClassTables js_cocos2dx_CameraBackgroundDepthBrush_tables =
    jsb::tablesOf<CameraBackgroundDepthBrushTable>();
const jsb::ClassTables js_cocos2dx_CameraBackgroundColorBrush_tables =
    jsb::tablesOf<CameraBackgroundColorBrushTable>();
const jsb::ClassTables js_cocos2dx_CameraBackgroundSkyBoxBrush_tables =
    jsb::tablesOf<CameraBackgroundSkyBoxBrushTable>();
