// Hand-written natives of cc.FileUtils.
#include "cocos2d/core_rows.h"
#include "cocos2d/cocos2d_specifics.h"

#include <js/experimental/TypedData.h>

#include <cstring>
#include <string>
#include <vector>

#include "binder/binder.h"
#include "binder/errors.h"
#include "platform/FileUtils.h"

using namespace cocos2d;

namespace {

using jsb::Count;
using jsb::kBareMessages;

// Search lists are read leniently: elements that are not strings are left out.
using StringList = jsb::ReadWith<std::vector<std::string>, jsval_to_string_vector>;

// Adapter between the binder and a FileUtils setter. The StringList parameter brings in the
// lenient reader, and only its plain vector is handed on. The setter is a template argument, so
// setSearchPaths and setSearchResolutionsOrder each get a function of their own, whose address can
// itself be a template argument of jsb::method.
template <void (FileUtils::*Set)(const std::vector<std::string>&)>
void setList(FileUtils* files, const StringList& list) {
    (files->*Set)(list.value);
}

// Read from the instance whatever object the call is made on.
ValueMap dictionaryOfFile(FileUtils*, const std::string& path) {
    return FileUtils::getInstance()->getValueMapFromFile(path);
}

constexpr JSNative js_cocos2dx_CCFileUtils_getSearchPaths =
    jsb::method<"js_cocos2dx_CCFileUtils_getSearchPaths", FileUtils, &FileUtils::getSearchPaths, Count::Signature,
                kBareMessages>;
constexpr JSNative js_cocos2dx_CCFileUtils_getSearchResolutionsOrder =
    jsb::method<"js_cocos2dx_CCFileUtils_getSearchResolutionsOrder", FileUtils, &FileUtils::getSearchResolutionsOrder,
                Count::Signature, kBareMessages>;
constexpr JSNative js_cocos2dx_CCFileUtils_setSearchPaths =
    jsb::method<"js_cocos2dx_CCFileUtils_setSearchPaths", FileUtils, &setList<&FileUtils::setSearchPaths>,
                Count::Signature, kBareMessages>;
constexpr JSNative js_cocos2dx_CCFileUtils_setSearchResolutionsOrder =
    jsb::method<"js_cocos2dx_CCFileUtils_setSearchResolutionsOrder", FileUtils,
                &setList<&FileUtils::setSearchResolutionsOrder>, Count::Signature, kBareMessages>;
constexpr JSNative js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile =
    jsb::method<"js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile", FileUtils, &dictionaryOfFile,
                Count::Signature, kBareMessages>;

// The file's bytes as a new Uint8Array; a file with no bytes to give (missing,
// unreadable or empty) raises "get file(<path>) data fails".
bool js_cocos2dx_CCFileUtils_getDataFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char native[] = "js_cocos2dx_CCFileUtils_getDataFromFile";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Unlike dictionaryOfFile, this reads through the object the call is made on. The receiver is
    // checked before the argument count, so a call wrong in both ways reports the receiver.
    FileUtils* files = jsb::thisNative<FileUtils>(args);
    if (!files) return jsb::invalidNative(cx, {native, kBareMessages.text, jsb::kBinderSource});
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(kBareMessages.text), argc, {1});
    std::string path;
    if (!jsval_to_std_string(cx, args[0], &path)) return jsb::argumentError(cx, {native, kBareMessages.text, jsb::kBinderSource});

    Data data = files->getDataFromFile(path);
    // A null array stands for two failures, no data and no memory for the array, and both take the
    // one error path below. The array is rooted because later steps still use it.
    JS::RootedObject array(cx, data.isNull() ? nullptr : JS_NewUint8Array(cx, data.getSize()));
    if (!array) {
        // A failed allocation may leave its own exception pending. It is dropped so that the
        // script sees the message with the path; without data there is nothing to clear.
        JS_ClearPendingException(cx);
        return jsb::fail(cx, jsb::quiet(), "get file(" + path + ") data fails");
    }
    {
        // The data pointer is only good while no collection can move the array's storage, so the
        // pointer and the copy stay inside this scope. The shared flag needs no test, as the array
        // was just made over memory of its own.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        // The array was made with data.getSize() elements of one byte each, so both sides have the
        // same length: a file of 5 bytes fills an array of 5.
        std::memcpy(JS_GetUint8ArrayData(array, &shared, nogc), data.getBytes(), data.getSize());
    }
    args.rval().setObject(*array);
    return true;
}

// A copy of the bytes of a Uint8Array over unshared memory (bytes that another
// thread may change are refused, as everywhere a native reads a view).
bool bytesOfUint8Array(JS::HandleValue v, std::vector<uint8_t>* out) {
    if (!v.isObject()) return false;
    JS::AutoCheckCannotGC nogc;
    size_t length = 0;
    bool shared = false;
    uint8_t* data = nullptr;
    // Null for an object of another kind, such as an Int8Array or a bare ArrayBuffer. For a view
    // over part of a buffer, data and length cover that part only.
    if (!JS_GetObjectAsUint8Array(&v.toObject(), &length, &shared, &data) || shared) return false;
    // The copy lets the bytes outlive the no-collection scope. A view of length 0 gives an empty
    // vector and still counts as success.
    out->assign(data, data + length);
    return true;
}

bool js_cocos2dx_CCFileUtils_writeDataToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char native[] = "js_cocos2dx_CCFileUtils_writeDataToFile";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    FileUtils* files = jsb::thisNative<FileUtils>(args);
    if (!files) return jsb::invalidNative(cx, {native, native, jsb::kBinderSource});
    if (argc != 2) return jsb::wrongCount(cx, jsb::quiet(native), argc, {2});
    std::vector<uint8_t> bytes;
    std::string path;
    // The bytes are copied before the path is converted, so nothing the second conversion does can
    // change what is written. When the first argument is refused, the path is not read.
    if (!bytesOfUint8Array(args[0], &bytes) || !jsval_to_std_string(cx, args[1], &path))
        return jsb::argumentError(cx, {native, native, jsb::kBinderSource});
    // A write that fails raises no error: the script gets the engine's answer as a boolean. The
    // vector is moved into Data, so the bytes are not copied a second time and the vector must not
    // be used afterwards.
    args.rval().setBoolean(files->writeDataToFile(Data(std::move(bytes)), path));
    return true;
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kFileRowArray[] = {
    {core::FileUtilsSearchFunctions,
     JSB_NATIVE("setSearchResolutionsOrder", js_cocos2dx_CCFileUtils_setSearchResolutionsOrder, 1)},
    {core::FileUtilsSearchFunctions, JSB_NATIVE("setSearchPaths", js_cocos2dx_CCFileUtils_setSearchPaths, 1)},
    {core::FileUtilsSearchFunctions, JSB_NATIVE("getSearchPaths", js_cocos2dx_CCFileUtils_getSearchPaths, 0)},
    {core::FileUtilsSearchFunctions,
     JSB_NATIVE("getSearchResolutionsOrder", js_cocos2dx_CCFileUtils_getSearchResolutionsOrder, 0)},
    {core::FileUtilsDataFunctions,
     JSB_NATIVE("createDictionaryWithContentsOfFile", js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile, 1)},
    {core::FileUtilsDataFunctions, JSB_NATIVE("getDataFromFile", js_cocos2dx_CCFileUtils_getDataFromFile, 1)},
    {core::FileUtilsDataFunctions, JSB_NATIVE("writeDataToFile", js_cocos2dx_CCFileUtils_writeDataToFile, 2)},
};

}  // namespace

// A const at namespace scope is normally private to its file; the extern declaration in
// core_rows.h, included above, is what makes this table visible to the module's list.
const jsb::GroupTable kFileRows = kFileRowArray;
