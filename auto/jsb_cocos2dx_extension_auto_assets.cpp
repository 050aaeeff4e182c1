// The assets manager's classes: the manager, its manifests, its events and
// their listener.
#include "class_tables.h"
#include "jsb_cocos2dx_extension_auto.h"

using namespace cocos2d::extension;

namespace {

struct AssetsManagerExTable : jsb::CreateTable<AssetsManagerEx, jsb::extension::prefix<"AssetsManagerEx">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(checkUpdate),
        JSB_METHOD(update),
        JSB_METHOD(downloadFailedAssets),
        JSB_METHOD(getState),
        JSB_METHOD(getStoragePath),
        JSB_METHOD(getLocalManifest),
        JSB_METHOD(getRemoteManifest),
        JS_FS_END};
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
    : jsb::CreateTable<EventListenerAssetsManagerEx, jsb::extension::prefix<"EventListenerAssetsManagerEx">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(init), JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_extension, AssetsManagerEx, Manifest, EventAssetsManagerEx)
const jsb::ClassTables js_cocos2dx_extension_EventListenerAssetsManagerEx_tables =
    jsb::tablesOf<EventListenerAssetsManagerExTable>();
