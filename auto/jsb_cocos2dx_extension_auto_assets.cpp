// The assets manager's classes: the manager, its manifests, its events and
// their listener.
#include "class_tables.h"
#include "jsb_cocos2dx_extension_auto.h"

using namespace cocos2d::extension;

namespace {

// Based on jsb::CreateTable and lists no create row itself, like the listener's table below.
struct AssetsManagerExTable : jsb::CreateTable<AssetsManagerEx, jsb::extension::prefix<"AssetsManagerEx">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(checkUpdate, update, downloadFailedAssets, getState, getStoragePath, getLocalManifest,
                    getRemoteManifest));
};

// These rows offer no way to make a manifest: a script gets one from the manager's
// getLocalManifest or getRemoteManifest.
struct ManifestTable : jsb::Table<Manifest, jsb::extension::prefix<"Manifest">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getManifestFileUrl, getVersionFileUrl, getPackageUrl, getVersion, getSearchPaths, isLoaded,
                    isVersionLoaded));
};

struct EventAssetsManagerExTable : jsb::Table<EventAssetsManagerEx, jsb::extension::prefix<"EventAssetsManagerEx">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getEventCode, getAssetsManagerEx, getAssetId, getMessage, getPercent, getPercentByFile,
                    getCURLECode, getCURLMCode));
};

struct EventListenerAssetsManagerExTable
    : jsb::CreateTable<EventListenerAssetsManagerEx, jsb::extension::prefix<"EventListenerAssetsManagerEx">> {
    // Binds the event listener to a manager and a callback; the callback receives the
    // EventAssetsManagerEx whose getters are listed above.
    JSB_METHOD_ROWS(JSB_METHOD(init));
};

}  // namespace

// The table structs sit in an unnamed namespace, so other files can reach them only through the
// constants defined here.
JSB_CLASS_TABLES(js_cocos2dx_extension, AssetsManagerEx, Manifest, EventAssetsManagerEx)
const jsb::ClassTables js_cocos2dx_extension_EventListenerAssetsManagerEx_tables =
    jsb::tablesOf<EventListenerAssetsManagerExTable>();
