// Promise jobs run when the script that queued them returns to the host.
var order = [];
Promise.resolve("job").then(function (v) { order.push(v); });
(async function () { await null; order.push("await"); })();
order.push("main");

var scene = new cc.Scene();
scene.scheduleOnce(function () {
    test("jobs ran after main.js, in order", function () {
        assertEq(order.join(), "main,job,await");
    });
    var later = [];
    Promise.resolve().then(function () { later.push("from a callback"); });
    test("a callback's jobs wait for the callback to return", function () {
        assertEq(later.length, 0);
    });
    scene.scheduleOnce(function () {
        test("and run before the next callback", function () {
            assertEq(later.join(), "from a callback");
        });
        compileOnAHelperThread();
    });
});

// An asynchronous compile finishes on a helper thread; its promise settles
// when the work comes back at a later return to the host.
function compileOnAHelperThread() {
    // The smallest module: the magic number and the version.
    var bytes = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
    var settled = null;
    WebAssembly.compile(bytes).then(function (module) { settled = module; },
                                    function (error) { settled = error; });
    var frames = 0;
    scene.schedule(function wait() {
        if (settled === null && ++frames < 600) return;
        scene.unschedule(wait);
        test("helper thread work settles its promise", function () {
            assert(settled instanceof WebAssembly.Module, String(settled));
        });
        helperWorkWaitsForTheChain(bytes);
    }, 0);
}

// Helper work that finishes while a chain of jobs runs comes back after the
// whole chain, not between two of its links.
function helperWorkWaitsForTheChain(bytes) {
    var order = [];
    Promise.resolve().then(function () {
        WebAssembly.compile(bytes).then(function () { order.push("compiled"); });
        // Long enough for the compile to finish while this job runs.
        for (var until = Date.now() + 200; Date.now() < until;) {}
        order.push("a");
    }).then(function () { order.push("b"); }).then(function () { order.push("c"); });
    var frames = 0;
    scene.schedule(function wait() {
        if (order.length < 4 && ++frames < 600) return;
        scene.unschedule(wait);
        test("a chain of jobs runs to its end before helper work comes back", function () {
            assertEq(order.join(), "a,b,c,compiled");
        });
        done();
    }, 0);
}
cc.director.runWithScene(scene);
