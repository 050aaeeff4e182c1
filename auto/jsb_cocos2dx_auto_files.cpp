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
    JSB_METHOD_ROWS(
        JSB_METHODS(fullPathForFilename, getStringFromFile, removeFile, isAbsolutePath),
        JSB_OVERLOADS(renameFile, bool(const std::string&, const std::string&),
                      bool(const std::string&, const std::string&, const std::string&)),
        JSB_METHOD_AS("loadFilenameLookup", loadFilenameLookupDictionaryFromFile),
        JSB_METHODS(isPopupNotify, getValueVectorFromFile),
        jsb::replacedLater(JSB_METHOD(getSearchPaths)),
        JSB_METHODS(writeToFile, getValueMapFromFile, getFileSize),
        JSB_METHOD(getValueMapFromData, valueMapFromText),
        JSB_METHOD(removeDirectory),
        jsb::replacedLater(JSB_METHOD(setSearchPaths)),
        JSB_METHOD(writeStringToFile),
        jsb::replacedLater(JSB_METHOD(setSearchResolutionsOrder)),
        JSB_METHOD(addSearchResolutionsOrder, &addSearchResolutionsOrder),
        JSB_METHOD(addSearchPath, &addSearchPath),
        JSB_METHODS(writeValueVectorToFile, isFileExist, purgeCachedEntries, fullPathFromRelativeFile,
                    getSuitableFOpen, writeValueMapToFile, getFileExtension, setWritablePath, setPopupNotify,
                    isDirectoryExist, setDefaultResourceRootPath),
        jsb::replacedLater(JSB_METHOD(getSearchResolutionsOrder)),
        JSB_METHODS(createDirectory, getWritablePath));

    // setDelegate drops the instance it replaces, whose script object is
    // unbound with it: a later call on that object finds no native object.
    JSB_STATIC_ROWS(JSB_STATICS(setDelegate, getInstance));
};

struct SAXParserTable : jsb::Table<SAXParser, "js_cocos2dx_SAXParser"> {
    JSB_METHOD_ROWS(JSB_METHOD(init));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, FileUtils, SAXParser)
