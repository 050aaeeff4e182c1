// cc.FileUtils and cc.PlistParser: finding, reading and writing files, and
// the XML parser behind the plist parser.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// The engine's defaults: appended, not put first.
void addSearchPath(FileUtils* files, const std::string& path, std::optional<bool> front) {
    files->addSearchPath(path, front.value_or(false));
}
void addSearchResolutionsOrder(FileUtils* files, const std::string& order, std::optional<bool> front) {
    files->addSearchResolutionsOrder(order, front.value_or(false));
}

// The form that reads no further than the text it is given.
constexpr ValueMap (FileUtils::*valueMapFromText)(const std::string&, int) const = &FileUtils::getValueMapFromData;

struct FileUtilsTable : jsb::Table<FileUtils, "js_cocos2dx_FileUtils"> {
    // The search-list rows are replaced by the manual registration's own.
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(fullPathForFilename),
        JSB_METHOD(getStringFromFile),
        JSB_METHOD(removeFile),
        JSB_METHOD(isAbsolutePath),
        JSB_OVERLOADS(renameFile, bool(const std::string&, const std::string&),
                      bool(const std::string&, const std::string&, const std::string&)),
        JSB_METHOD_AS("loadFilenameLookup", loadFilenameLookupDictionaryFromFile),
        JSB_METHOD(isPopupNotify),
        JSB_METHOD(getValueVectorFromFile),
        jsb::replacedLater(JSB_METHOD(getSearchPaths)),
        JSB_METHOD(writeToFile),
        JSB_METHOD(getValueMapFromFile),
        JSB_METHOD(getFileSize),
        JSB_METHOD(getValueMapFromData, valueMapFromText),
        JSB_METHOD(removeDirectory),
        jsb::replacedLater(JSB_METHOD(setSearchPaths)),
        JSB_METHOD(writeStringToFile),
        jsb::replacedLater(JSB_METHOD(setSearchResolutionsOrder)),
        JSB_METHOD(addSearchResolutionsOrder, &addSearchResolutionsOrder),
        JSB_METHOD(addSearchPath, &addSearchPath),
        JSB_METHOD(writeValueVectorToFile),
        JSB_METHOD(isFileExist),
        JSB_METHOD(purgeCachedEntries),
        JSB_METHOD(fullPathFromRelativeFile),
        JSB_METHOD(getSuitableFOpen),
        JSB_METHOD(writeValueMapToFile),
        JSB_METHOD(getFileExtension),
        JSB_METHOD(setWritablePath),
        JSB_METHOD(setPopupNotify),
        JSB_METHOD(isDirectoryExist),
        JSB_METHOD(setDefaultResourceRootPath),
        jsb::replacedLater(JSB_METHOD(getSearchResolutionsOrder)),
        JSB_METHOD(createDirectory),
        JSB_METHOD(getWritablePath),
        JS_FS_END,
    };

    // setDelegate drops the instance it replaces, whose script object is
    // unbound with it: a later call on that object finds no native object.
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(setDelegate),
        JSB_STATIC(getInstance),
        JS_FS_END,
    };
};

struct SAXParserTable : jsb::Table<SAXParser, "js_cocos2dx_SAXParser"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(init),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, FileUtils, SAXParser)
