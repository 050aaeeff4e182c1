// The global natives: attributes, results and messages.
test("attributes of the global natives", function () {
    var global = this;
    var readOnlyPermanent = ["require", "log", "executeScript", "forceGC", "__getPlatform", "__getOS",
                             "__getVersion", "__cleanScript", "__isObjectValid"];
    readOnlyPermanent.forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(global, name);
        assert(d, name + " exists");
        assertEq(typeof d.value, "function", name);
        assertEq(d.writable, false, name + " writable");
        assertEq(d.configurable, false, name + " configurable");
        assertEq(d.enumerable, false, name + " enumerable");
    });
    var restart = Object.getOwnPropertyDescriptor(global, "__restartVM");
    assertEq(restart.enumerable, true);
    assertEq(restart.writable, false);
    assertEq(restart.configurable, false);
}.bind(this));

test("__jsc__ members are enumerable, read-only and permanent", function () {
    assertEq(Object.keys(__jsc__).join(), "garbageCollect,dumpRoot,addGCRootObject,removeGCRootObject,executeScript");
    Object.keys(__jsc__).forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(__jsc__, name);
        assertEq(d.writable, false, name);
        assertEq(d.configurable, false, name);
    });
});

test("declared lengths", function () {
    var lengths = { require: 1, log: 0, executeScript: 1, forceGC: 0, __getPlatform: 0, __getOS: 0,
                    __getVersion: 0, __restartVM: 0, __cleanScript: 1, __isObjectValid: 1 };
    for (var name in lengths) assertEq(this[name].length, lengths[name], name);
    assertEq(__jsc__.addGCRootObject.length, 1);
}.bind(this));

test("platform, OS and version", function () {
    assertEq(__getOS(), "Linux");
    assertEq(typeof __getPlatform(), "number");
    assertEq(typeof __getVersion(), "string");
    assert(__getVersion().length > 0);
});

test("messages", function () {
    var cases = [
        [function () { __getOS(1); }, "Invalid number of arguments in __getOS"],
        [function () { __getPlatform(1); }, "Invalid number of arguments in __getPlatform"],
        [function () { __getVersion(1, 2); }, "Invalid number of arguments in __getVersion"],
        [function () { __cleanScript(); }, "Invalid number of arguments in JSB_cleanScript"],
        [function () { __cleanScript(5); }, "Error js file in clean script"],
        [function () { __isObjectValid(); }, "Invalid number of arguments: 0. Expecting: 1"],
        [function () { __isObjectValid(1, 2); }, "Invalid number of arguments: 2. Expecting: 1"],
        [function () { __restartVM(1); }, "Invalid number of arguments in __restartVM"],
        [function () { require("lib.js", "debugger"); }, "Invalid global object: debugger"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1]); });
});

test("__isObjectValid of plain values", function () {
    assertEq(__isObjectValid({}), false);
    assertEq(__isObjectValid(5), false);
    assertEq(__isObjectValid(null), false);
});

test("require runs in the caller's global and gives undefined", function () {
    assertEq(require("lib.js", 5), undefined);
    assertEq(libRuns, 1);
    require("lib.js");
    assertEq(libRuns, 2);
    assertEq(executeScript("lib.js"), undefined);
    assertEq(__jsc__.executeScript("lib.js"), undefined);
    assertEq(libRuns, 4);
    assertEq(require(), undefined);
});

test("log and forceGC give undefined", function () {
    assertEq(log("from the test"), undefined);
    assertEq(log(), undefined);
    assertEq(forceGC(), undefined);
    assertEq(__jsc__.dumpRoot(), undefined);
});

done();
