// cc.Camera and the camera background brushes: none, depth, colour (with a
// depth) and sky box.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// The engine's default up vector when the script gives none.
void lookAt(Camera* camera, const Vec3& target, std::optional<Vec3> up) {
    // UNIT_Y is (0, 1, 0). A direction of view parallel to it leaves the camera's sideways axis
    // undefined, so a camera looking straight up or down needs its own up vector.
    camera->lookAt(target, up.value_or(Vec3::UNIT_Y));
}

// There is no object parameter because this stands in for a static member: the first script
// argument is already the depth. The factory belongs to the base brush class but returns the
// derived depth brush.
CameraBackgroundDepthBrush* createDepthBrush(std::optional<float> depth) {
    // A missing depth becomes 1.0, the far end of the depth range, so whatever is drawn afterwards
    // passes a less-than depth test against the cleared background.
    return CameraBackgroundBrush::createDepthBrush(depth.value_or(1.0f));
}

struct CameraTable : jsb::Table<Camera, "js_cocos2dx_Camera"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(getDepth),  // a signed byte has no script form: null
        JSB_METHODS(getViewProjectionMatrix, applyViewport, setBackgroundBrush),
        JSB_METHOD(lookAt, &lookAt),
        JSB_METHODS(apply, getBackgroundBrush, getProjectionMatrix, getDepthInView, clearBackground,
                    setAdditionalProjection),
        JSB_METHOD(setViewport),  // the viewport record has no script form: always fails
        JSB_METHODS(initDefault, getCameraFlag, getType, initOrthographic, getRenderOrder, setDepth, setScene,
                    projectGL, getViewMatrix, getNearPlane, project, setCameraFlag, getFarPlane,
                    applyFrameBufferObject, setFrameBufferObject, isViewProjectionUpdated, initPerspective));
    JSB_STATIC_ROWS(
        JSB_STATICS(createOrthographic, getVisitingCamera, create, createPerspective),
        JSB_STATIC(getDefaultViewport),  // null
        JSB_STATIC(setDefaultViewport),  // always fails
        JSB_STATIC(getDefaultCamera));
};

struct CameraBackgroundBrushTable : jsb::Table<CameraBackgroundBrush, "js_cocos2dx_CameraBackgroundBrush"> {
    JSB_METHOD_ROWS(JSB_METHODS(getBrushType, drawBackground, init));
    // createDepthBrush goes through the wrapper so that its depth may be left out. The other three
    // are bound straight to the engine and get no fallback values here.
    JSB_STATIC_ROWS(
        JSB_STATICS(createSkyboxBrush, createColorBrush, createNoneBrush),
        JSB_STATIC(createDepthBrush, &createDepthBrush));
};

// jsb::CreateTable is the base here and for the colour brush, and neither lists a static create
// row. The sky box table has two forms of create, so it uses jsb::Table and spells them out.
struct CameraBackgroundDepthBrushTable
    : jsb::CreateTable<CameraBackgroundDepthBrush, "js_cocos2dx_CameraBackgroundDepthBrush"> {
    JSB_METHOD_ROWS(JSB_METHOD(setDepth));
};

struct CameraBackgroundColorBrushTable
    : jsb::CreateTable<CameraBackgroundColorBrush, "js_cocos2dx_CameraBackgroundColorBrush"> {
    JSB_METHOD_ROWS(JSB_METHOD(setColor));
};

using SkyBox = CameraBackgroundSkyBoxBrush;
// The alias shortens the signatures below; the table and the script-facing prefix keep the full
// class name.
struct CameraBackgroundSkyBoxBrushTable : jsb::Table<SkyBox, "js_cocos2dx_CameraBackgroundSkyBoxBrush"> {
    // The texture can be replaced after creation, which gives a brush made by the create form
    // without arguments a way to receive its sky.
    JSB_METHOD_ROWS(JSB_METHOD(setTexture));
    // A path that is not a string abandons the six-path form.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, SkyBox*(),
                             SkyBox*(const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&)));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Camera, CameraBackgroundBrush)
const jsb::ClassTables js_cocos2dx_CameraBackgroundDepthBrush_tables =
    jsb::tablesOf<CameraBackgroundDepthBrushTable>();
// A const at namespace scope is local to its file unless an extern declaration comes first, so
// this name needs one in an included header before other files can link to it.
const jsb::ClassTables js_cocos2dx_CameraBackgroundColorBrush_tables =
    jsb::tablesOf<CameraBackgroundColorBrushTable>();
const jsb::ClassTables js_cocos2dx_CameraBackgroundSkyBoxBrush_tables =
    jsb::tablesOf<CameraBackgroundSkyBoxBrushTable>();
