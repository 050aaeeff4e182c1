// The component classes of ccs (with the input delegate a controller is),
// the bone and skeleton nodes, and the UI actions.
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio;
using cocos2d::Node;

namespace {

struct ComAudioTable : jsb::Table<ComAudio, jsb::studio::prefix<"ComAudio">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(stopBackgroundMusic, void(), void(bool)),
        JS_FS_END};
};

struct ComControllerTable : jsb::Table<ComController, jsb::studio::prefix<"ComController">> {
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct ComRenderTable : jsb::Table<ComRender, jsb::studio::prefix<"ComRender">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(setNode), JSB_METHOD(getNode), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ComRender*(Node*, const char*), ComRender*()), JS_FS_END};
    static constexpr JSNative constructorNative =
        overloadedConstructor<jsb::TypeList<Node*, const char*>, jsb::TypeList<>>;
};

struct ActionManagerExTable : jsb::Table<ActionManagerEx, jsb::studio::prefix<"ActionManagerEx">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(releaseActions), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(destroyInstance), JSB_STATIC(getInstance), JS_FS_END};
};

struct ActionObjectTable : jsb::Table<ActionObject, jsb::studio::prefix<"ActionObject">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getLoop),
        // Binary exports are not read: its node argument never converts.
        JSB_METHOD(initWithBinary),
        JSB_METHOD(setLoop),
        JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_studio_BoneNode_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_SkeletonNode_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ComAttribute_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ComAudio_tables = jsb::tablesOf<ComAudioTable>();
const jsb::ClassTables js_cocos2dx_studio_ComController_tables = jsb::tablesOf<ComControllerTable>();
const jsb::ClassTables js_cocos2dx_studio_ComExtensionData_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ComRender_tables = jsb::tablesOf<ComRenderTable>();
const jsb::ClassTables js_cocos2dx_studio_InputDelegate_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ActionManagerEx_tables = jsb::tablesOf<ActionManagerExTable>();
const jsb::ClassTables js_cocos2dx_studio_ActionObject_tables = jsb::tablesOf<ActionObjectTable>();
