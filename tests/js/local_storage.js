// sys.localStorage: values kept as text, refused kinds and counts that leave
// the store as it was, and values that outlive a restart of the runtime.
// main.js runs once in each runtime: the first run stores a value and
// restarts, the second checks it and runs the table.
// gc-each-frame
// expect-stdout: Function: JSB_localStorageGetItem
// expect-stdout: Invalid number of arguments
// expect-stdout: Function: JSB_localStorageGetItem
// expect-stdout: Invalid number of arguments

// expect-stdout: Function: JSB_localStorageSetItem
// expect-stdout: Error processing arguments

// expect-stdout: Function: JSB_localStorageClear
// expect-stdout: Invalid number of arguments

var ls = sys.localStorage;

if (ls.getItem("run") === null) {
    ls.clear();
    ls.setItem("survivor", "from the first runtime");
    ls.setItem("run", "second");
    __restartVM();
} else {
    test("values stored before a restart are still there", function () {
        assertEq(ls.getItem("survivor"), "from the first runtime");
        assertEq(ls.getItem("run"), "second");
    });
    ls.clear();

    test("sys holds only localStorage, with its four functions", function () {
        assertEq(Object.keys(sys).join(), "localStorage");
        assertEq(Object.keys(ls).sort().join(), "clear,getItem,removeItem,setItem");
        [["getItem", 1], ["removeItem", 1], ["setItem", 2], ["clear", 0]].forEach(function (row) {
            var d = Object.getOwnPropertyDescriptor(ls, row[0]);
            assertEq(typeof d.value, "function", row[0]);
            assertEq(d.value.length, row[1], row[0] + " declared arguments");
            assertEq(d.enumerable, true, row[0] + " enumerable");
            assertEq(d.writable, false, row[0] + " read-only");
            assertEq(d.configurable, false, row[0] + " permanent");
        });
        ls.getItem = null;
        assertEq(typeof ls.getItem, "function", "assignment changes nothing");
        assertEq(delete ls.getItem, false, "delete removes nothing");
    });

    test("an absent key gives null", function () {
        assertEq(ls.getItem("never stored"), null);
    });

    test("values round-trip as text", function () {
        var rows = [
            // [key, value given, key read, value read]
            ["empty", "", "empty", ""],
            ["text", "some text", "text", "some text"],
            ["unicode ✓", "héllo 😀", "unicode ✓", "héllo 😀"],
            ["int", 42, "int", "42"],
            ["fraction", 1.5, "fraction", "1.5"],
            ["negative", -0.25, "negative", "-0.25"],
            [7, "seven", "7", "seven"],
            [1e21, "big", "1e+21", "big"],
            ["nul\0key", "ab\0cd", "nul", "ab"],
        ];
        rows.forEach(function (row) {
            ls.setItem(row[0], row[1]);
            assertEq(ls.getItem(row[2]), row[3], String(row[0]));
            assertEq(ls.getItem(row[0]), row[3], String(row[0]) + " read with the key as given");
        });
        ls.setItem("text", "replaced");
        assertEq(ls.getItem("text"), "replaced");
    });

    test("refused kinds leave the store as it was", function () {
        ls.setItem("kept", "before");
        var refused = [null, undefined, true, false, {}, [], function () {}, Symbol("s")];
        refused.forEach(function (bad) {
            var name = typeof bad === "symbol" ? "a symbol" : String(bad);
            assertThrows(function () { ls.setItem("kept", bad); }, "Error processing arguments", "value " + name);
            assertThrows(function () { ls.setItem(bad, "after"); }, "Error processing arguments", "key " + name);
            assertThrows(function () { ls.getItem(bad); }, "Error processing arguments", "getItem " + name);
            assertThrows(function () { ls.removeItem(bad); }, "Error processing arguments", "removeItem " + name);
        });
        assertEq(ls.getItem("kept"), "before");
        // The key converts, the value does not: nothing is written.
        assertThrows(function () { ls.setItem("fresh", null); }, "Error processing arguments");
        assertEq(ls.getItem("fresh"), null);
    });

    test("wrong counts fail and touch nothing", function () {
        ls.setItem("kept", "before");
        var calls = [
            function () { ls.getItem(); },
            function () { ls.getItem("kept", "extra"); },
            function () { ls.setItem("kept"); },
            function () { ls.setItem("kept", "after", "extra"); },
            function () { ls.removeItem(); },
            function () { ls.removeItem("kept", "extra"); },
            function () { ls.clear(1); },
        ];
        calls.forEach(function (call, i) {
            assertThrows(call, "Invalid number of arguments", "call " + i);
        });
        assertEq(ls.getItem("kept"), "before");
    });

    test("removeItem and clear delete", function () {
        ls.setItem("a", "1");
        ls.setItem("b", "2");
        assertEq(ls.removeItem("a"), undefined);
        assertEq(ls.getItem("a"), null);
        assertEq(ls.getItem("b"), "2");
        ls.removeItem("never stored");
        assertEq(ls.clear(), undefined);
        assertEq(ls.getItem("b"), null);
        assertEq(ls.setItem("c", "3"), undefined);
    });

    test("the messages come with their log lines", function () {
        assertThrows(function () { ls.getItem(); }, "Invalid number of arguments");
        assertThrows(function () { ls.getItem(1, 2); }, "Invalid number of arguments");
        assertThrows(function () { ls.setItem({}, "x"); }, "Error processing arguments");
        assertThrows(function () { ls.clear("x"); }, "Invalid number of arguments");
    });

    // The store is the same across frames, with a collection at each.
    var scene = new cc.Scene();
    var frames = 0;
    scene.schedule(function () {
        ls.setItem("frame", frames);
        if (++frames < 5) return;
        scene.unscheduleAllCallbacks();
        test("values written across frames are kept", function () {
            assertEq(ls.getItem("frame"), "4");
        });
        ls.clear();
        done();
    });
    cc.director.runWithScene(scene);
}
