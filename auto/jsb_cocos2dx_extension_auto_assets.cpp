// The assets manager's classes: the manager, its manifests, its events and
// their listener.
#include "jsb_cocos2dx_extension_auto.h"

using namespace cocos2d::extension;

namespace {

struct AssetsManagerExTable : jsb::Table<AssetsManagerEx, jsb::extension::prefix<"AssetsManagerEx">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(checkUpdate),
        JSB_METHOD(update),
        JSB_METHOD(downloadFailedAssets),
        JSB_METHOD(getState),
        JSB_METHOD(getStoragePath),
        JSB_METHOD(getLocalManifest),
        JSB_METHOD(getRemoteManifest),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct ManifestTable : jsb::Table<Manifest, jsb::extension::prefix<"Manifest">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getManifestFileUrl),
        JSB_METHOD(getVersionFileUrl),
        JSB_METHOD(getPackageUrl),
        JSB_METHOD(getVersion),
        JSB_METHOD(getSearchPaths),
        JSB_METHOD(isLoaded),
        JSB_METHOD(isVersionLoaded),
        JS_FS_END};
};

struct EventAssetsManagerExTable : jsb::Table<EventAssetsManagerEx, jsb::extension::prefix<"EventAssetsManagerEx">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getEventCode),
        JSB_METHOD(getAssetsManagerEx),
        JSB_METHOD(getAssetId),
        JSB_METHOD(getMessage),
        JSB_METHOD(getPercent),
        JSB_METHOD(getPercentByFile),
        JSB_METHOD(getCURLECode),
        JSB_METHOD(getCURLMCode),
        JS_FS_END};
};

struct EventListenerAssetsManagerExTable
    : jsb::Table<EventListenerAssetsManagerEx, jsb::extension::prefix<"EventListenerAssetsManagerEx">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(init), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_extension_AssetsManagerEx_tables = jsb::tablesOf<AssetsManagerExTable>();
const jsb::ClassTables js_cocos2dx_extension_Manifest_tables = jsb::tablesOf<ManifestTable>();
const jsb::ClassTables js_cocos2dx_extension_EventAssetsManagerEx_tables = jsb::tablesOf<EventAssetsManagerExTable>();
const jsb::ClassTables js_cocos2dx_extension_EventListenerAssetsManagerEx_tables =
    jsb::tablesOf<EventListenerAssetsManagerExTable>();
