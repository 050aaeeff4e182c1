// cc.FileUtils: the generated methods, the hand-written search-list and byte
// natives, files read and written through them, and setDelegate.
// A search list that is no array: the conversion's two lines, then the native's.
// expect-stdout: Function: jsval_to_string_vector
// expect-stdout: Object must be an array
// expect-stdout: Function: js_cocos2dx_CCFileUtils_setSearchPaths
// expect-stdout: Error processing arguments
// A plist key "length", which an array has already:
// expect-stdout: ValueMap_to_jsval: the key "length" is left out: the array it becomes has a length of its own

var fu = cc.FileUtils.getInstance();
var dir = fu.getWritablePath() + "file_utils/";

// Engine value maps arrive as arrays carrying named properties: a plain copy
// with sorted keys compares as JSON.
function plain(v) {
    if (typeof v !== "object" || v === null) return v;
    var keys = Object.keys(v);
    var isList = Array.isArray(v) && keys.length === v.length &&
                 keys.every(function (k, i) { return k === String(i); });
    if (isList) return v.map(plain);
    var out = {};
    keys.sort().forEach(function (k) { out[k] = plain(v[k]); });
    return out;
}

function json(v) { return JSON.stringify(plain(v)); }

function endsWith(text, tail) { return text.slice(text.length - tail.length) === tail; }

test("getInstance gives one object, across collections", function () {
    assert(fu instanceof cc.FileUtils);
    assertEq(cc.FileUtils.getInstance(), fu);
    __jsc__.garbageCollect();
    assertEq(cc.FileUtils.getInstance(), fu);
});

test("the prototype: the table's methods in order, then the hand-written ones", function () {
    var expected = ["fullPathForFilename", "getStringFromFile", "removeFile", "isAbsolutePath", "renameFile",
        "loadFilenameLookup", "isPopupNotify", "getValueVectorFromFile", "getSearchPaths", "writeToFile",
        "getValueMapFromFile", "getFileSize", "getValueMapFromData", "removeDirectory", "setSearchPaths",
        "writeStringToFile", "setSearchResolutionsOrder", "addSearchResolutionsOrder", "addSearchPath",
        "writeValueVectorToFile", "isFileExist", "purgeCachedEntries", "fullPathFromRelativeFile", "getSuitableFOpen",
        "writeValueMapToFile", "getFileExtension", "setWritablePath", "setPopupNotify", "isDirectoryExist",
        "setDefaultResourceRootPath", "getSearchResolutionsOrder", "createDirectory", "getWritablePath",
        "createDictionaryWithContentsOfFile", "getDataFromFile", "writeDataToFile"];
    var own = Object.getOwnPropertyNames(cc.FileUtils.prototype).filter(function (name) {
        return name !== "constructor" && typeof cc.FileUtils.prototype[name] === "function";
    });
    assertEq(own.join(), expected.join());
    var lengths = { renameFile: 2, loadFilenameLookup: 1, addSearchPath: 1, addSearchResolutionsOrder: 1,
                    getValueMapFromData: 2, fullPathFromRelativeFile: 2, writeToFile: 2, getWritablePath: 0,
                    setPopupNotify: 1, isPopupNotify: 0 };
    for (var name in lengths) assertEq(cc.FileUtils.prototype[name].length, lengths[name], name);
    assertEq(cc.FileUtils.getInstance.length, 0);
    assertEq(cc.FileUtils.setDelegate.length, 1);
});

test("the hand-written natives: attributes, lengths, and the search lists replace the generated four", function () {
    var rows = [
        // name, enumerable, length
        ["setSearchResolutionsOrder", false, 1],
        ["setSearchPaths", false, 1],
        ["getSearchPaths", false, 0],
        ["getSearchResolutionsOrder", false, 0],
        ["createDictionaryWithContentsOfFile", true, 1],
        ["getDataFromFile", true, 1],
        ["writeDataToFile", true, 2],
        ["isFileExist", true, 1],  // a generated one, for contrast
    ];
    rows.forEach(function (row) {
        var d = Object.getOwnPropertyDescriptor(cc.FileUtils.prototype, row[0]);
        assertEq(d.enumerable, row[1], row[0] + " enumerable");
        assertEq(d.writable, true, row[0] + " writable");
        assertEq(d.configurable, false, row[0] + " configurable");
        assertEq(d.value.length, row[2], row[0] + " length");
        assertEq(fu[row[0]], d.value, row[0] + " is what the instance reaches");
    });
    // The generated getter would name itself in the message.
    assertThrows(function () { fu.getSearchPaths(1); }, "wrong number of arguments: 1, was expecting 0");
    assertEq(delete cc.FileUtils.prototype.setSearchPaths, false, "permanent");
});

test("count and conversion failures", function () {
    var rows = [
        // generated: the native's name first
        ["fu.isFileExist(null)", "js_cocos2dx_FileUtils_isFileExist : Error processing arguments"],
        ["fu.isFileExist()", "js_cocos2dx_FileUtils_isFileExist : wrong number of arguments: 0, was expecting 1"],
        ["fu.getStringFromFile(true)", "js_cocos2dx_FileUtils_getStringFromFile : Error processing arguments"],
        ["fu.getWritablePath(1)", "js_cocos2dx_FileUtils_getWritablePath : wrong number of arguments: 1, was expecting 0"],
        ["fu.fullPathFromRelativeFile('a')",
         "js_cocos2dx_FileUtils_fullPathFromRelativeFile : wrong number of arguments: 1, was expecting 2"],
        ["fu.addSearchPath()", "js_cocos2dx_FileUtils_addSearchPath : wrong number of arguments: 0, was expecting 1"],
        ["fu.addSearchPath('a', true, 1)",
         "js_cocos2dx_FileUtils_addSearchPath : wrong number of arguments: 3, was expecting 1"],
        ["fu.addSearchResolutionsOrder()",
         "js_cocos2dx_FileUtils_addSearchResolutionsOrder : wrong number of arguments: 0, was expecting 1"],
        ["fu.addSearchPath({})", "js_cocos2dx_FileUtils_addSearchPath : Error processing arguments"],
        ["fu.renameFile('a')", "js_cocos2dx_FileUtils_renameFile : wrong number of arguments"],
        ["fu.renameFile('a', {})", "js_cocos2dx_FileUtils_renameFile : wrong number of arguments"],
        ["fu.renameFile('a', 'b', null)", "js_cocos2dx_FileUtils_renameFile : wrong number of arguments"],
        ["fu.renameFile('a', 'b', 'c', 'd')", "js_cocos2dx_FileUtils_renameFile : wrong number of arguments"],
        ["fu.loadFilenameLookup(1, 2)",
         "js_cocos2dx_FileUtils_loadFilenameLookupDictionaryFromFile : wrong number of arguments: 2, was expecting 1"],
        ["fu.loadFilenameLookup(undefined)",
         "js_cocos2dx_FileUtils_loadFilenameLookupDictionaryFromFile : Error processing arguments"],
        ["fu.getValueMapFromData('<plist/>')",
         "js_cocos2dx_FileUtils_getValueMapFromData : wrong number of arguments: 1, was expecting 2"],
        ["fu.getValueMapFromData('<plist/>', NaN)", "js_cocos2dx_FileUtils_getValueMapFromData : Error processing arguments"],
        ["fu.getValueMapFromData(null, 3)", "js_cocos2dx_FileUtils_getValueMapFromData : Error processing arguments"],
        ["fu.writeToFile({}, undefined)", "js_cocos2dx_FileUtils_writeToFile : Error processing arguments"],
        ["fu.writeValueVectorToFile('x', 'p')", "js_cocos2dx_FileUtils_writeValueVectorToFile : Error processing arguments"],
        ["fu.setPopupNotify()", "js_cocos2dx_FileUtils_setPopupNotify : wrong number of arguments: 0, was expecting 1"],
        ["fu.getValueMapFromFile()", "js_cocos2dx_FileUtils_getValueMapFromFile : wrong number of arguments: 0, was expecting 1"],
        ["fu.getValueMapFromFile(null)", "js_cocos2dx_FileUtils_getValueMapFromFile : Error processing arguments"],
        ["fu.getValueVectorFromFile('a', 'b')",
         "js_cocos2dx_FileUtils_getValueVectorFromFile : wrong number of arguments: 2, was expecting 1"],
        ["fu.getValueVectorFromFile(null)", "js_cocos2dx_FileUtils_getValueVectorFromFile : Error processing arguments"],
        ["fu.writeStringToFile('a')", "js_cocos2dx_FileUtils_writeStringToFile : wrong number of arguments: 1, was expecting 2"],
        ["fu.writeStringToFile(null, dir + 's.txt')", "js_cocos2dx_FileUtils_writeStringToFile : Error processing arguments"],
        ["fu.getFileSize()", "js_cocos2dx_FileUtils_getFileSize : wrong number of arguments: 0, was expecting 1"],
        ["fu.getFileSize(true)", "js_cocos2dx_FileUtils_getFileSize : Error processing arguments"],
        ["fu.isPopupNotify(1)", "js_cocos2dx_FileUtils_isPopupNotify : wrong number of arguments: 1, was expecting 0"],
        ["fu.purgeCachedEntries(1)", "js_cocos2dx_FileUtils_purgeCachedEntries : wrong number of arguments: 1, was expecting 0"],
        ["fu.writeToFile({})", "js_cocos2dx_FileUtils_writeToFile : wrong number of arguments: 1, was expecting 2"],
        ["fu.writeValueMapToFile({})", "js_cocos2dx_FileUtils_writeValueMapToFile : wrong number of arguments: 1, was expecting 2"],
        ["fu.writeValueVectorToFile([], 'p', 1)",
         "js_cocos2dx_FileUtils_writeValueVectorToFile : wrong number of arguments: 3, was expecting 2"],
        ["fu.fullPathFromRelativeFile(null, 'a')", "js_cocos2dx_FileUtils_fullPathFromRelativeFile : Error processing arguments"],
        ["cc.FileUtils.prototype.getFileSize.call({}, 'x')", "js_cocos2dx_FileUtils_getFileSize : Invalid Native Object"],
        ["cc.FileUtils.getInstance(1)", "js_cocos2dx_FileUtils_getInstance : wrong number of arguments"],
        ["cc.FileUtils.setDelegate()", "js_cocos2dx_FileUtils_setDelegate : wrong number of arguments"],
        ["cc.FileUtils.setDelegate(fu, 1)", "js_cocos2dx_FileUtils_setDelegate : wrong number of arguments"],
        ["cc.FileUtils.setDelegate({})", "Invalid Native Object"],
        ["cc.FileUtils.setDelegate(5)", "js_cocos2dx_FileUtils_setDelegate : Error processing arguments"],
        ["cc.FileUtils.setDelegate(new cc.Node())", "js_cocos2dx_FileUtils_setDelegate : Error processing arguments"],
        // hand-written: the bare texts, but for writeDataToFile
        ["fu.getSearchPaths(1)", "wrong number of arguments: 1, was expecting 0"],
        ["fu.getSearchResolutionsOrder([])", "wrong number of arguments: 1, was expecting 0"],
        ["fu.setSearchPaths()", "wrong number of arguments: 0, was expecting 1"],
        ["fu.setSearchResolutionsOrder(['a'], 1)", "wrong number of arguments: 2, was expecting 1"],
        ["fu.setSearchPaths('a')", "Object must be an array"],
        ["fu.setSearchPaths(null)", "Object must be an array"],
        ["fu.setSearchResolutionsOrder({ 0: 'a', length: 1 })", "Object must be an array"],
        ["var huge = []; huge.length = 4294967295; fu.setSearchPaths(huge)", "Error processing arguments"],
        ["cc.FileUtils.prototype.getSearchPaths.call({})", "Invalid Native Object"],
        ["cc.FileUtils.prototype.setSearchResolutionsOrder.call(5, [])", "Invalid Native Object"],
        ["fu.getDataFromFile('a', 'b')", "wrong number of arguments: 2, was expecting 1"],
        ["fu.getDataFromFile(null)", "Error processing arguments"],
        ["fu.getDataFromFile('missing.bin')", "get file(missing.bin) data fails"],
        ["cc.FileUtils.prototype.getDataFromFile.call({}, '5')", "Invalid Native Object"],
        ["fu.writeDataToFile(new Uint8Array(1))",
         "js_cocos2dx_CCFileUtils_writeDataToFile : wrong number of arguments: 1, was expecting 2"],
        ["fu.writeDataToFile([1, 2], dir + 'plain.bin')", "js_cocos2dx_CCFileUtils_writeDataToFile : Error processing arguments"],
        ["fu.writeDataToFile(new Uint8ClampedArray(2), dir + 'c.bin')",
         "js_cocos2dx_CCFileUtils_writeDataToFile : Error processing arguments"],
        ["fu.writeDataToFile(new Uint8Array(2), null)", "js_cocos2dx_CCFileUtils_writeDataToFile : Error processing arguments"],
        ["cc.FileUtils.prototype.writeDataToFile.call({}, new Uint8Array(1), 'x')",
         "js_cocos2dx_CCFileUtils_writeDataToFile : Invalid Native Object"],
        ["fu.createDictionaryWithContentsOfFile()", "wrong number of arguments: 0, was expecting 1"],
        ["fu.createDictionaryWithContentsOfFile(undefined)", "Error processing arguments"],
        ["cc.FileUtils.prototype.createDictionaryWithContentsOfFile.call({}, 'data.plist')", "Invalid Native Object"],
    ];
    rows.forEach(function (row) {
        assertThrows(function () { eval(row[0]); }, row[1], row[0]);
    });
    assert(!fu.isFileExist(dir + "plain.bin"), "a refused write writes nothing");
});

test("search lists: the engine takes the strings, in order", function () {
    var rows = [
        // what the script hands over, what the engine keeps
        [["a", 5, "b"], "a/,b/"],
        [[null, {}, "x", ["y"], undefined, true], "x/"],
        [[, "after-a-hole"], "after-a-hole/"],
        [[], ""],
    ];
    var throwing = ["kept"];
    Object.defineProperty(throwing, 1, { get: function () { throw new Error("unreadable"); } });
    throwing.push("last");
    rows.push([throwing, "kept/,last/"]);
    rows.forEach(function (row, n) {
        assertEq(fu.setSearchPaths(row[0]), undefined);
        assertEq(fu.getSearchPaths().join(), row[1], "paths, row " + n);
        fu.setSearchResolutionsOrder(row[0]);
        assertEq(fu.getSearchResolutionsOrder().join(), row[1] ? row[1] + "," : "", "orders, row " + n);
    });

    fu.setSearchPaths(["before"]);
    assertThrows(function () { fu.setSearchPaths("after"); }, "Object must be an array");
    assertEq(fu.getSearchPaths().join(), "before/", "a refused list changes nothing");
    assert(fu.getSearchPaths() !== fu.getSearchPaths(), "each call gives a copy");

    // addSearchPath appends; a true second value (1, true) puts the path first.
    fu.setSearchPaths([]);
    fu.addSearchPath("a");
    fu.addSearchPath("b", 1);
    fu.addSearchPath("c", true);
    fu.addSearchPath("d", 0);
    fu.addSearchPath("a", "");
    assertEq(fu.getSearchPaths().join(), "c/,b/,a/,d/");
    fu.setSearchResolutionsOrder([]);
    fu.addSearchResolutionsOrder("sd");
    fu.addSearchResolutionsOrder("hd", true);
    assertEq(fu.getSearchResolutionsOrder().join(), "hd/,,sd/");
    fu.setSearchPaths([]);
    fu.setSearchResolutionsOrder([]);
});

test("names are found through search paths and resolution orders", function () {
    var rows = [
        // search paths, resolution orders, name, where it is found ("" for nowhere)
        [["res"], [], "img.txt", "res/img.txt"],
        [["res"], ["hd"], "img.txt", "res/hd/img.txt"],
        [["extra", "res"], ["sd", "hd"], "img.txt", "res/hd/img.txt"],
        [["extra", "res"], ["sd", "hd"], "only.txt", "extra/sd/only.txt"],
        [["res", "extra"], [], "only.txt", "extra/only.txt"],
        [[], [], "img.txt", ""],
        [["res"], [], "5", "5"],
    ];
    rows.forEach(function (row) {
        fu.setSearchPaths(row[0]);
        fu.setSearchResolutionsOrder(row[1]);
        var full = fu.fullPathForFilename(row[2]);
        var what = JSON.stringify(row.slice(0, 3));
        if (row[3] === "") {
            assertEq(full, "", what);
            assertEq(fu.isFileExist(row[2]), false, what);
        } else {
            assert(full.charAt(0) === "/" && endsWith(full, "/" + row[3]), what + ": " + full);
            assertEq(fu.isFileExist(row[2]), true, what);
            assertEq(fu.getStringFromFile(row[2]), fu.getStringFromFile(full), what);
        }
    });
    fu.setSearchPaths([]);
    fu.setSearchResolutionsOrder([]);
    assertEq(fu.isFileExist(5), true, "a number names the file of its text");
    assertEq(fu.getStringFromFile(5), "five");
    assertEq(fu.isDirectoryExist("res/hd"), true);
    assertEq(fu.isDirectoryExist("res/none"), false);
});

test("the lookup dictionary renames before the search", function () {
    assertEq(fu.fullPathForFilename("alias.txt"), "");
    assertEq(fu.loadFilenameLookup("lookup.plist"), undefined);
    assert(endsWith(fu.fullPathForFilename("alias.txt"), "/extra/only.txt"));
    assertEq(fu.getStringFromFile("alias.txt"), "plain");
    assertEq(fu.loadFilenameLookup("missing.plist"), undefined, "a missing dictionary changes nothing");
    assertEq(fu.getStringFromFile("alias.txt"), "plain");
});

test("reading files and plists", function () {
    assertEq(fu.getStringFromFile("res/img.txt"), "sd image");
    assertEq(fu.getStringFromFile("missing.txt"), "");
    assertEq(fu.getFileSize("res/hd/img.txt"), 8);
    assertEq(fu.getFileSize("missing.txt"), -1);

    var expected = '{"count":3,"flag":true,"list":["x",-2],"name":"a <b> & c","nested":{"deep":false},"ratio":0.5}';
    assertEq(json(fu.getValueMapFromFile("data.plist")), expected);
    assertEq(json(fu.createDictionaryWithContentsOfFile("data.plist")), expected);
    assertEq(json(fu.getValueVectorFromFile("list.plist")), '["first",2.5,{"k":"v"}]');
    [["getValueMapFromFile", "missing.plist"], ["getValueMapFromFile", "list.plist"],
     ["getValueVectorFromFile", "data.plist"], ["getValueVectorFromFile", "res/img.txt"],
     ["createDictionaryWithContentsOfFile", "missing.plist"]].forEach(function (row) {
        var empty = fu[row[0]](row[1]);
        assert(Array.isArray(empty) && Object.keys(empty).length === 0, row.join(" "));
    });

    // The length is the script's, but the engine never reads past the text.
    var text = fu.getStringFromFile("data.plist");
    var rows = [[text.length, true], [1e6, true], [2147483647, true], [text.length - 10, false], [0, false],
                [-1, false], ["12", false]];
    rows.forEach(function (row) {
        var map = fu.getValueMapFromData(text, row[0]);
        assertEq(json(map) === expected, row[1], String(row[0]));
    });

    var bytes = fu.getDataFromFile("5");
    assert(bytes instanceof Uint8Array);
    assertEq(Array.prototype.join.call(bytes), "102,105,118,101");
});

test("plist keys that arrays and objects give a meaning to are plain data", function () {
    var map = fu.getValueMapFromFile("keys.plist");
    assertEq(Object.getPrototypeOf(map), Array.prototype, "the prototype stays");
    assertEq(map.polluted, undefined);
    assertEq(Object.getOwnPropertyDescriptor(map, "__proto__").value.polluted, true, "an own property");
    assertEq(map.length, 0, "no resizing");
    assertEq(map.name, "kept");
    assertEq(Object.keys(map).sort().join(), "__proto__,name");
    assertEq(({}).polluted, undefined);
});

test("names and paths", function () {
    var rows = [
        ["getFileExtension", ["a/B.PNG"], ".png"],
        ["getFileExtension", ["noext"], ""],
        ["isAbsolutePath", ["/x"], true],
        ["isAbsolutePath", ["x/y"], false],
        ["fullPathFromRelativeFile", ["b.png", "dir/a.plist"], "dir/b.png"],
        ["fullPathFromRelativeFile", ["/abs/b.png", "dir/a.plist"], "/abs/b.png"],
        ["getSuitableFOpen", ["x y"], "x y"],
    ];
    rows.forEach(function (row) {
        assertEq(fu[row[0]].apply(fu, row[1]), row[2], row[0] + JSON.stringify(row[1]));
    });
    assert(endsWith(fu.getWritablePath(), "/quillomar/"));
    fu.setPopupNotify(0);
    assertEq(fu.isPopupNotify(), false);
    fu.setPopupNotify("yes");
    assertEq(fu.isPopupNotify(), true);
});

test("writing, renaming and removing in a folder of the writable path", function () {
    assertEq(fu.createDirectory(dir + "sub/deeper"), true);
    assertEq(fu.isDirectoryExist(dir + "sub/deeper"), true);

    assertEq(fu.writeStringToFile("caf\u00e9", dir + "a.txt"), true);
    assertEq(fu.getStringFromFile(dir + "a.txt"), "caf\u00e9");
    assertEq(fu.getFileSize(dir + "a.txt"), 5);
    assertEq(fu.renameFile(dir + "a.txt", dir + "b.txt"), true, "two names");
    assertEq(fu.renameFile(dir, "b.txt", "c.txt"), true, "a folder and two names");
    assertEq(fu.renameFile(dir, "b.txt", "d.txt"), false, "b.txt is gone");
    assertEq(fu.isFileExist(dir + "b.txt"), false);
    assertEq(fu.getStringFromFile(dir + "c.txt"), "caf\u00e9");
    assertEq(fu.removeFile(dir + "c.txt"), true);
    assertEq(fu.removeFile(dir + "c.txt"), false);

    assertEq(fu.writeToFile(null, dir + "empty.plist"), true, "null is the empty map");
    assertEq(Object.keys(fu.getValueMapFromFile(dir + "empty.plist")).length, 0);
    assert(fu.getStringFromFile(dir + "empty.plist").indexOf("<plist") >= 0);

    var map = { title: "a<b & 'c' \"d\"", n: 3, r: 2.5, yes: true, list: [1, "two", false], sub: { k: "v" } };
    var mapText = '{"list":[1,"two",false],"n":3,"r":2.5,"sub":{"k":"v"},"title":"a<b & \'c\' \\"d\\"","yes":true}';
    assertEq(fu.writeToFile(map, dir + "map.plist"), true);
    assertEq(json(fu.getValueMapFromFile(dir + "map.plist")), mapText);
    assertEq(fu.writeValueMapToFile(map, dir + "map2.plist"), true);
    assertEq(json(fu.getValueMapFromFile(dir + "map2.plist")), mapText);
    assertEq(fu.writeValueVectorToFile([1, "a", { k: 2 }], dir + "list.plist"), true);
    assertEq(json(fu.getValueVectorFromFile(dir + "list.plist")), '[1,"a",{"k":2}]');
    assertEq(fu.writeToFile({ a: 1 }, dir + "no/such/folder/x.plist"), false);

    assertEq(fu.removeDirectory(dir + "sub"), true);
    assertEq(fu.isDirectoryExist(dir + "sub"), false);
});

test("bytes: getDataFromFile gives back what writeDataToFile wrote", function () {
    var bytes = new Uint8Array(256);
    for (var i = 0; i < bytes.length; ++i) bytes[i] = i;
    var rows = [
        // what is written, the bytes read back
        [bytes, Array.prototype.join.call(bytes)],
        [bytes.subarray(10, 13), "10,11,12"],
        [new Uint8Array(new ArrayBuffer(8), 6), "0,0"],
    ];
    rows.forEach(function (row, n) {
        var path = dir + "bytes" + n + ".bin";
        assertEq(fu.writeDataToFile(row[0], path), true, path);
        var back = fu.getDataFromFile(path);
        assert(back instanceof Uint8Array && back !== row[0], path);
        assertEq(Array.prototype.join.call(back), row[1], path);
    });
    // An empty file is written, but has no data to give.
    assertEq(fu.writeDataToFile(new Uint8Array(0), dir + "empty.bin"), true);
    assertEq(fu.getFileSize(dir + "empty.bin"), 0);
    assertThrows(function () { fu.getDataFromFile(dir + "empty.bin"); }, "get file(" + dir + "empty.bin) data fails");
    assertEq(fu.writeDataToFile(bytes, dir + "no/such/folder/x.bin"), false);
    assertEq(fu.removeDirectory(dir), true);
});

// Last: it replaces the instance the other tests use.
test("setDelegate: the installed instance stays; null drops it and its object", function () {
    fu.setSearchPaths(["kept"]);
    assertEq(cc.FileUtils.setDelegate(fu), undefined);
    assertEq(cc.FileUtils.getInstance(), fu);
    assertEq(fu.getSearchPaths().join(), "kept/", "installing the installed instance keeps it, state and all");

    assertEq(cc.FileUtils.setDelegate(null), undefined);
    var dropped = [
        ["fu.isFileExist('5')", "js_cocos2dx_FileUtils_isFileExist : Invalid Native Object"],
        ["fu.getSearchPaths()", "Invalid Native Object"],
        ["fu.getDataFromFile('5')", "Invalid Native Object"],
        ["fu.writeDataToFile(new Uint8Array(1), 'x')", "js_cocos2dx_CCFileUtils_writeDataToFile : Invalid Native Object"],
        ["cc.FileUtils.setDelegate(fu)", "Invalid Native Object"],
    ];
    dropped.forEach(function (row) {
        assertThrows(function () { eval(row[0]); }, row[1], row[0]);
    });
    var fresh = cc.FileUtils.getInstance();
    assert(fresh instanceof cc.FileUtils && fresh !== fu, "a new instance, with an object of its own");
    assertEq(fresh.getSearchPaths().length, 0);
    assertEq(fresh.getStringFromFile("5"), "five");
});

test("an instance dropped while a call's arguments are read is not called", function () {
    // The argument drops the instance when the call converts it.
    function dropping(value) {
        return { valueOf: function () { cc.FileUtils.setDelegate(null); return value; } };
    }
    var rows = [
        ["getValueMapFromData", function (f) { return f.getValueMapFromData("<plist/>", dropping(8)); },
         "js_cocos2dx_FileUtils_getValueMapFromData : Invalid Native Object"],
    ];
    rows.forEach(function (row) {
        var f = cc.FileUtils.getInstance();
        assertThrows(function () { row[1](f); }, row[2], row[0]);
        assert(cc.FileUtils.getInstance() !== f, row[0] + ": the instance was dropped");
    });
});

done();
