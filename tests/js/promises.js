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
        done();
    });
});
cc.director.runWithScene(scene);
