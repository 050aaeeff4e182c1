// cc.Component, cc.ComponentContainer and cc.ComponentJS, whose behaviour is
// a script file (under components/ here): the file's class makes the script
// object that hears the component's events and stands for it in scripts.
// expect-stderr: thrown while a script component's file runs
// expect-stderr: thrown by a script component's update
// expect-stdout: ComponentJS: components/not_a_class.js ends with no class, so the component does nothing
// expect-stdout: ComponentJS: components/missing.js did not run, so the component does nothing

// expect-stdout: ComponentJS: components/makes_itself.js makes a component of itself as it runs, so that one does nothing

var journal = [];
var updateOnly = null;
function updateOnlyScript() { return updateOnly.getScriptObject(); }

function throwsAll(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}

test("components: name, switch, owner", function () {
    var c = cc.Component.create();
    assert(c instanceof cc.Component);
    assertEq(c.isEnabled(), true);
    c.setEnabled(0);
    assertEq(c.isEnabled(), false);
    c.setName(42);
    assertEq(c.getName(), "42");
    assertEq(c.init(), true);
    assertEq(c.getOwner(), null);
    var n = new cc.Node();
    c.setOwner(n);
    assert(c.getOwner() === n);
    c.setOwner(null);
    assertEq(c.getOwner(), null);
    assertEq(cc.Component.extend, cc.Class.extend);
    var Sub = cc.Component.extend({ ctor: function () { this._super(); this.made = true; } });
    var sub = new Sub();
    sub.setName("sub");
    assert(sub.made && sub.getName() === "sub");
    throwsAll([
        [function () { c.setName(true); }, "js_cocos2dx_Component_setName : Error processing arguments"],
        [function () { c.setOwner(5); }, "js_cocos2dx_Component_setOwner : Error processing arguments"],
        [function () { c.setOwner({}); }, "Invalid Native Object"],
        [function () { c.isEnabled(1); }, "js_cocos2dx_Component_isEnabled : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.Component.create(1); }, "js_cocos2dx_Component_create : wrong number of arguments"],
        [function () { cc.Component.prototype.getName.call({}); }, "js_cocos2dx_Component_getName : Invalid Native Object"],
    ]);
});

test("the container class has methods but no constructor of its own", function () {
    var names = ["visit", "remove", "removeAll", "add", "isEmpty", "getComponent"];
    names.forEach(function (name) { assertEq(typeof cc.ComponentContainer.prototype[name], "function", name); });
    assertEq(cc.ComponentContainer.prototype.getComponent.length, 1);
    assertThrows(function () { cc.ComponentContainer.prototype.getComponent.call({}, "a"); },
                 "js_cocos2dx_ComponentContainer_get : Invalid Native Object");
    assertEq(cc.ComponentContainer.extend, undefined);
});

test("cc.ComponentJS: new, ctor and create read a script path", function () {
    assertEq(cc.ComponentJS.extend, cc.Class.extend);
    assert(cc.ComponentJS.prototype.hasOwnProperty("ctor"));
    assertEq(cc.ComponentJS.create.length, 1);
    var plain = new cc.Component();
    throwsAll([
        [function () { new cc.ComponentJS(); }, "js_cocos2dx_ComponentJS_constructor : Error processing arguments"],
        [function () { new cc.ComponentJS(true); }, "js_cocos2dx_ComponentJS_constructor : Error processing arguments"],
        [function () { cc.ComponentJS.prototype.ctor.call({}); }, "js_cocos2d_ComponentJS_ctor : Error processing arguments"],
        [function () { cc.ComponentJS.prototype.ctor.call({}, true); }, "js_cocos2d_ComponentJS_ctor : Error processing arguments"],
        [function () { cc.ComponentJS.create(); }, "js_cocos2dx_ComponentJS_create : wrong number of arguments"],
        [function () { cc.ComponentJS.create("a", "b"); }, "js_cocos2dx_ComponentJS_create : wrong number of arguments"],
        [function () { cc.ComponentJS.create(true); }, "js_cocos2dx_ComponentJS_create : Error processing arguments"],
        [function () { cc.ComponentJS.prototype.getScriptObject.call(plain); },
         "js_cocos2dx_ComponentJS_getScriptObject : Invalid Native Object"],
    ]);
    // A number is a path.
    var five = new cc.ComponentJS(5);
    assertEq(five.getScriptObject().file, "five");
    assertEq(cc.ComponentJS.create(5).file, "five");
    var Sub = cc.ComponentJS.extend({ ctor: function (path) { this._super(path); this.made = true; } });
    var sub = new Sub(5);
    assert(sub.made);
    assertEq(sub.getScriptObject().file, "five");
    assert(sub.getScriptObject() !== sub);
    throwsAll([[function () { five.getScriptObject(1); },
                "js_cocos2dx_ComponentJS_getScriptObject : wrong number of arguments: 1, was expecting 0"]]);
});

test("a file that fails, ends with no class or is missing makes a component that does nothing", function () {
    ["components/fails.js", "components/not_a_class.js", "components/missing.js"].forEach(function (path) {
        var made = new cc.ComponentJS(path);
        assertEq(made.getScriptObject(), null, path);
        var created = cc.ComponentJS.create(path);
        assert(created instanceof cc.ComponentJS, path);
        assert(Object.getPrototypeOf(created) === cc.ComponentJS.prototype, path + ": a plain object");
        assertEq(created.getScriptObject(), null, path);
        created.setName("named");
        assertEq(created.getName(), "named");
    });
});

var selfMade = [];
test("a file that makes a component of itself as it runs runs once; that component does nothing", function () {
    var outer = cc.ComponentJS.create("components/makes_itself.js");
    assertEq(selfMade.length, 1);
    assert(selfMade[0] instanceof cc.ComponentJS);
    assertEq(selfMade[0].getScriptObject(), null);
    assertEq(typeof outer.getScriptObject().update, "function");
    // Once it has run, the file makes components again.
    selfMade.length = 0;
    assert(cc.ComponentJS.create("components/makes_itself.js").getScriptObject() !== null);
    assertEq(selfMade.length, 1);
});

test("create gives the script object; new gives another that reaches the same component", function () {
    var created = cc.ComponentJS.create("components/full.js");
    assert(created.getScriptObject() === created);
    assertEq(created.kind, "full");
    assert(created instanceof cc.ComponentJS, "the file's class extends cc.ComponentJS");
    var made = new cc.ComponentJS("components/full.js");
    var script = made.getScriptObject();
    assert(script !== made && script.kind === "full");
    assertEq(made.kind, undefined);
    made.setName("made");
    assertEq(script.getName(), "made", "both reach the component");
    forceGC();
    script.setName("again");
    assertEq(made.getName(), "again", "and still do after a collection");
});

// --- on a running scene -------------------------------------------------------

var scene = new cc.Scene();
var holder = new cc.Node();   // each frame's step runs on it
var host = null, full = null, silent = null, throwing = null, updateOnlyObject = null;

function step(body) { holder.scheduleOnce(body, 0); }
function count(event) { return journal.filter(function (e) { return e === event; }).length; }

step(function () {
    test("components added to a running node hear what their class defines", function () {
        host = new cc.Node();
        host.retain();
        updateOnly = new cc.ComponentJS("components/update_only.js");
        updateOnly.setName("updateOnly");
        updateOnlyObject = updateOnly.getScriptObject();
        full = cc.ComponentJS.create("components/full.js");
        full.setName("full");
        silent = new cc.ComponentJS("components/missing.js");
        silent.setName("silent");
        throwing = cc.ComponentJS.create("components/throwing.js");
        throwing.setName("throwing");
        [updateOnly, full, silent, throwing].forEach(function (c) { assertEq(host.addComponent(c), true); });
        assertEq(journal.join(), "full.onAdd:1:1");
        journal = [];
        scene.addChild(host);
        assertEq(journal.join(), "full.onEnter:1:1", "nothing for a class without onEnter");
        journal = [];
        assert(host.getComponent("updateOnly") === updateOnlyObject, "the node gives the script object");
        assert(host.getComponent("full") === full);
        assert(host.getComponent("silent") === silent, "without script object: the component's own");
        assert(updateOnly.getOwner() === host && updateOnlyObject.getOwner() === host);
    });
    step(function () {
        step(function () {
            test("each frame's update reaches every script object once; a throw is reported", function () {
                var frames = count("updateOnly.update:number:true:true");
                assert(frames >= 1, "updated");
                assertEq(journal.filter(function (e) { return e.indexOf("updateOnly.") === 0; }).length, frames,
                         "with the frame time, on the script object");
                assertEq(count("full.update:number:1"), frames);
                assertEq(count("throwing.update"), frames, "a throwing update is reported and called again");
                journal = [];
                host.removeFromParent();
                assertEq(journal.join(), "full.onExit:1:1", "nothing for a class without onExit");
                journal = [];
                assertEq(host.removeComponent("full"), true);
                assertEq(journal.join(), "full.onRemove:1:1");
                journal = [];
                host.release();  // the node goes, and its components with it
            });
            step(function () {
                test("once the node and its components are freed, every object of them fails", function () {
                    assertEq(journal.join(), "", "nothing heard since");
                    [updateOnly, updateOnlyObject, full, silent, throwing].forEach(function (c, i) {
                        assertThrows(function () { c.getName(); }, "js_cocos2dx_Component_getName : Invalid Native Object",
                                     "object " + i);
                    });
                    assertThrows(function () { updateOnly.getScriptObject(); },
                                 "js_cocos2dx_ComponentJS_getScriptObject : Invalid Native Object");
                });
                done();
            });
        });
    });
});

scene.addChild(holder);
cc.director.runWithScene(scene);
