// gc-each-frame-too
// The 3d_extension module: jsb.ParticleSystem3D and jsb.PUParticleSystem3D
// with their tables and messages, create by argument count, the virtual
// calls reaching the subclass through the base class's natives, the same
// object for the same system, elapsed time, and particle and material files.
// A file that does not load says why in one line:
// expect-stdout: cocos2d: cannot load the particle system "missing.json": not found
// expect-stdout: cocos2d: cannot load the particle system "cut.json": not JSON
// expect-stdout: cocos2d: cannot load the particle system "no_lifetime.json": "lifetime" is not a number above 0
//
// expect-stdout: cocos2d: cannot load the material file "missing.material": it holds no material
//
// The generated natives log the module's source file:
// expect-stdout: File ..\auto\jsb_cocos2dx_3d_extension_auto: Line:
// expect-stdout: js_cocos2dx_3d_extension_PUParticleSystem3D_forceUpdate : Error processing arguments

var STOP = 0, RUNNING = 1, PAUSE = 2;
var PS = "js_cocos2dx_3d_extension_ParticleSystem3D_", PU = "js_cocos2dx_3d_extension_PUParticleSystem3D_";

function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    });
}
function json(v) { return JSON.stringify(v); }

test("jsb holds the two classes in order, the base under cc.Node, neither with extend or ctor", function () {
    var names = ["ParticleSystem3D", "PUParticleSystem3D"];
    var published = Object.getOwnPropertyNames(jsb).filter(function (n) { return names.indexOf(n) >= 0; });
    assertEq(published.join(), names.join());
    assert(Object.getPrototypeOf(jsb.ParticleSystem3D.prototype) === cc.Node.prototype);
    assert(Object.getPrototypeOf(jsb.PUParticleSystem3D.prototype) === jsb.ParticleSystem3D.prototype);
    names.forEach(function (name) {
        assertEq(jsb[name].extend, undefined, name + ".extend");
        assert(!jsb[name].prototype.hasOwnProperty("ctor"), name + ".ctor");
        var made = new jsb[name]();
        assert(made instanceof jsb[name] && made instanceof cc.Node, name);
        assertEq(made.__nativeObj, true, name);
    });
    var pu = new jsb.PUParticleSystem3D();
    assertEq(typeof pu.getAliveParticleCount, "function");
    assertEq(typeof pu.setPosition3D, "function");
});

test("the method and static tables of the two classes, with their declared argument counts", function () {
    var rows = [
        [jsb.ParticleSystem3D.prototype, {
            resumeParticleSystem: 0, startParticleSystem: 0, isEnabled: 0, isKeepLocal: 0, setEnabled: 1,
            getParticleQuota: 0, getBlendFunc: 0, pauseParticleSystem: 0, getState: 0, getAliveParticleCount: 0,
            setParticleQuota: 1, setBlendFunc: 1, stopParticleSystem: 0, setKeepLocal: 1 }],
        [jsb.PUParticleSystem3D.prototype, {
            initWithFilePath: 1, getParticleSystemScaleVelocity: 0, setEmittedSystemQuota: 1, getDefaultDepth: 0,
            getEmittedSystemQuota: 0, initWithFilePathAndMaterialPath: 2, clearAllParticles: 0, getMaterialName: 0,
            calulateRotationOffset: 0, getMaxVelocity: 0, forceUpdate: 1, getTimeElapsedSinceStart: 0,
            getEmittedEmitterQuota: 0, isMarkedForEmission: 0, getDefaultWidth: 0, setEmittedEmitterQuota: 1,
            setMarkedForEmission: 1, clone: 0, setDefaultWidth: 1, copyAttributesTo: 1, setMaterialName: 1,
            getParentParticleSystem: 0, setMaxVelocity: 1, getDefaultHeight: 0, getDerivedPosition: 0,
            rotationOffset: 1, getDerivedOrientation: 0, removeAllEmitter: 0, setParticleSystemScaleVelocity: 1,
            getDerivedScale: 0, setDefaultHeight: 1, removeAllListener: 0, setDefaultDepth: 1 }],
        [jsb.ParticleSystem3D, {}],
        [jsb.PUParticleSystem3D, { create: 0 }],
    ];
    rows.forEach(function (r, i) {
        var own = ownFunctions(r[0]);
        assertEq(own.sort().join(), Object.keys(r[1]).sort().join(), "row " + i);
        own.forEach(function (name) { assertEq(r[0][name].length, r[1][name], "row " + i + ", " + name); });
    });
    assertEq(Object.keys(rows[0][1]).length, 14);
    assertEq(Object.keys(rows[1][1]).length, 33);
});

test("create by argument count: none, a particle file, a particle and a material file", function () {
    var rows = [
        [[], true, ""],
        [["fire.json"], true, "fire"],
        [["fire.json", "fire.material"], true, "fire"],
        [["missing.json"], false],
        [["fire.json", "missing.material"], false],
    ];
    rows.forEach(function (r, i) {
        var made = jsb.PUParticleSystem3D.create.apply(null, r[0]);
        if (!r[1]) {
            assertEq(made, null, "row " + i);
            return;
        }
        assert(made instanceof jsb.PUParticleSystem3D, "row " + i);
        assertEq(made.getMaterialName(), r[2], "row " + i);
        assertEq(made.getState(), STOP, "row " + i);
    });
    var wrong = PU + "create : wrong number of arguments";
    assertAllThrow([
        [function () { jsb.PUParticleSystem3D.create("fire.json", "fire.material", 3); }, wrong],
        [function () { jsb.PUParticleSystem3D.create({}); }, wrong],
        [function () { jsb.PUParticleSystem3D.create("fire.json", null); }, wrong],
    ]);
});

test("the messages of both classes", function () {
    var base = new jsb.ParticleSystem3D(), pu = new jsb.PUParticleSystem3D();
    assertAllThrow([
        [function () { jsb.ParticleSystem3D.prototype.getState.call({}); }, PS + "getState : Invalid Native Object"],
        [function () { jsb.ParticleSystem3D.prototype.setKeepLocal.call(new cc.Node(), true); },
         PS + "setKeepLocal : Invalid Native Object"],
        // A base system is no PUParticleSystem3D.
        [function () { jsb.PUParticleSystem3D.prototype.getMaterialName.call(base); },
         PU + "getMaterialName : Invalid Native Object"],
        [function () { base.setParticleQuota(1, 2); }, PS + "setParticleQuota : wrong number of arguments: 2, was expecting 1"],
        [function () { base.getState(1); }, PS + "getState : wrong number of arguments: 1, was expecting 0"],
        [function () { base.setParticleQuota("many"); }, PS + "setParticleQuota : Error processing arguments"],
        [function () { base.setBlendFunc(5); }, PS + "setBlendFunc : Error processing arguments"],
        [function () { pu.forceUpdate(); }, PU + "forceUpdate : wrong number of arguments: 0, was expecting 1"],
        [function () { pu.forceUpdate("soon"); }, PU + "forceUpdate : Error processing arguments"],
        [function () { pu.setDefaultWidth(NaN); }, PU + "setDefaultWidth : Error processing arguments"],
        [function () { pu.initWithFilePath({}); }, PU + "initWithFilePath : Error processing arguments"],
        [function () { pu.initWithFilePathAndMaterialPath("fire.json"); },
         PU + "initWithFilePathAndMaterialPath : wrong number of arguments: 1, was expecting 2"],
        [function () { pu.rotationOffset("here"); }, PU + "rotationOffset : Error processing arguments"],
        // copyAttributesTo: null alone passes no system; an object without a
        // native, and one of another class, fail.
        [function () { pu.copyAttributesTo(undefined); }, PU + "copyAttributesTo : Error processing arguments"],
        [function () { pu.copyAttributesTo(3); }, PU + "copyAttributesTo : Error processing arguments"],
        [function () { pu.copyAttributesTo({}); }, "Invalid Native Object"],
        [function () { pu.copyAttributesTo(new cc.Node()); }, PU + "copyAttributesTo : Error processing arguments"],
        [function () { pu.copyAttributesTo(base); }, PU + "copyAttributesTo : Error processing arguments"],
    ]);
    pu.copyAttributesTo(null);
});

test("start, stop, pause, resume, alive count and blend function reach the subclass's own", function () {
    var base = jsb.ParticleSystem3D.prototype;
    var parent = jsb.PUParticleSystem3D.create("fire.json"), child = jsb.PUParticleSystem3D.create("fire.json");
    parent.addChild(child);
    var rows = [
        ["startParticleSystem", RUNNING], ["pauseParticleSystem", PAUSE], ["resumeParticleSystem", RUNNING],
        ["stopParticleSystem", STOP], ["startParticleSystem", RUNNING],
    ];
    rows.forEach(function (r) {
        base[r[0]].call(parent);
        assertEq(parent.getState(), r[1], r[0]);
        assertEq(child.getState(), r[1], r[0] + ": the child system");
    });
    // Two particles a step each: the parent counts its child's.
    parent.forceUpdate(0.25);
    child.forceUpdate(0.25);
    assertEq(base.getAliveParticleCount.call(parent), 4);
    assertEq(child.getAliveParticleCount(), 2);
    base.setBlendFunc.call(parent, { src: 1, dst: 1 });
    assertEq(json(base.getBlendFunc.call(child)), '{"src":1,"dst":1}');
    // The base class's own: no child systems, an emitter that emits nothing.
    var plain = new jsb.ParticleSystem3D();
    assertEq(json(plain.getBlendFunc()), '{"src":770,"dst":771}');
    plain.startParticleSystem();
    assertEq(plain.getState(), RUNNING);
    assertEq(plain.getAliveParticleCount(), 0);
});

test("clone and getParentParticleSystem give the same object for the same system, null without one", function () {
    var parent = jsb.PUParticleSystem3D.create("fire.json", "fire.material"), child = new jsb.PUParticleSystem3D();
    parent.addChild(child);
    assertEq(parent.getParentParticleSystem(), null);
    assert(child.getParentParticleSystem() === parent);
    assert(child.getParentParticleSystem() === child.getParentParticleSystem());
    var plainParent = new cc.Node(), lone = new jsb.PUParticleSystem3D();
    plainParent.addChild(lone);
    assertEq(lone.getParentParticleSystem(), null, "a parent that is no particle system");

    parent.setParticleQuota(7); parent.setKeepLocal(true); parent.setDefaultWidth(2); parent.setMaxVelocity(3);
    parent.setEmittedSystemQuota(4); parent.setEmittedEmitterQuota(5); parent.setMarkedForEmission(true);
    parent.setParticleSystemScaleVelocity(0.5); parent.setBlendFunc({ src: 1, dst: 0 });
    parent.startParticleSystem();
    var copy = parent.clone();
    assert(copy instanceof jsb.PUParticleSystem3D && copy !== parent);
    assert(parent.clone() !== copy, "each clone is a system of its own");
    var read = function (s) {
        return [s.getParticleQuota(), s.isKeepLocal(), s.getDefaultWidth(), s.getDefaultHeight(), s.getMaxVelocity(),
                s.getEmittedSystemQuota(), s.getEmittedEmitterQuota(), s.isMarkedForEmission(),
                s.getParticleSystemScaleVelocity(), json(s.getBlendFunc()), s.getMaterialName()].join();
    };
    assertEq(read(copy), read(parent));
    assertEq(copy.getState(), STOP, "a clone is stopped");
    var copies = copy.getChildren();
    assertEq(copies.length, 1);
    assert(copies[0] instanceof jsb.PUParticleSystem3D && copies[0] !== child);
    assert(copies[0].getParentParticleSystem() === copy);
    assert(copies[0].getParentParticleSystem() === copy);

    var target = new jsb.PUParticleSystem3D();
    parent.copyAttributesTo(target);
    assertEq(read(target), read(parent));
});

test("time elapsed since start advances only while the system runs", function () {
    var s = jsb.PUParticleSystem3D.create("fire.json");
    // [what is done, the time after it]
    var rows = [
        [function () { s.forceUpdate(0.5); }, 0],
        [function () { s.startParticleSystem(); s.forceUpdate(0.5); }, 0.5],
        [function () { s.forceUpdate("0.25"); }, 0.75],
        [function () { s.pauseParticleSystem(); s.forceUpdate(1); }, 0.75],
        [function () { s.resumeParticleSystem(); s.forceUpdate(0.25); }, 1],
        [function () { s.setEnabled(false); s.forceUpdate(0.25); }, 1],
        [function () { s.setEnabled(true); s.forceUpdate(-1); s.forceUpdate(Infinity); }, 1],
        [function () { s.stopParticleSystem(); s.forceUpdate(1); }, 1],
        [function () { s.startParticleSystem(); }, 0],
    ];
    rows.forEach(function (r, i) {
        r[0]();
        assertEq(s.getTimeElapsedSinceStart(), r[1], "row " + i);
    });
});

test("initWithFilePath: true for a particle file, false for a missing or malformed one", function () {
    var s = new jsb.PUParticleSystem3D();
    assertEq(s.initWithFilePath("fire.json"), true);
    assertEq([s.getDefaultWidth(), s.getDefaultHeight(), s.getDefaultDepth(), s.getParticleQuota(),
              s.getMaterialName()].join(), "0.5,0.75,0.25,50,fire");
    s.setDefaultWidth(9);
    ["missing.json", "cut.json", "no_lifetime.json"].forEach(function (file) {
        assertEq(s.initWithFilePath(file), false, file);
    });
    assertEq(s.getDefaultWidth(), 9, "a failed load changes nothing");
    assertEq(s.initWithFilePathAndMaterialPath("fire.json", "fire.material"), true);
    assertEq(s.initWithFilePathAndMaterialPath("missing.json", "fire.material"), false);
    assertEq(s.initWithFilePathAndMaterialPath("fire.json", "missing.material"), false);
    assertEq(s.getDefaultWidth(), 0.5);
});

test("particles: emitted while running, kept to the quota, cleared", function () {
    var s = jsb.PUParticleSystem3D.create("fire.json");
    s.startParticleSystem();
    // [steps of a quarter second, the quota, the alive count after them]
    var rows = [[1, 50, 2], [1, 50, 4], [4, 50, 8], [2, 3, 3]];
    rows.forEach(function (r, i) {
        s.setParticleQuota(r[1]);
        for (var k = 0; k < r[0]; ++k) s.forceUpdate(0.25);
        assertEq(s.getAliveParticleCount(), r[2], "row " + i);
    });
    s.setParticleQuota(1e9);
    assertEq(s.getParticleQuota(), 3, "a quota past the most is refused");
    s.clearAllParticles();
    assertEq(s.getAliveParticleCount(), 0);
    s.removeAllEmitter();
    s.removeAllListener();
    s.forceUpdate(0.25);
    assertEq(s.getAliveParticleCount(), 0, "without its emitter");
});

test("derived position, orientation and scale; rotationOffset works on a copy", function () {
    var s = new jsb.PUParticleSystem3D();
    s.setPosition3D({ x: 1, y: 2, z: 3 });
    s.setScale(2);
    assertEq(json(s.getDerivedPosition()), '{"x":1,"y":2,"z":3}');
    assertEq(json(s.getDerivedScale()), '{"x":2,"y":2,"z":2}');
    assertEq(json(s.getDerivedOrientation()), '{"x":0,"y":0,"z":0,"w":1}');
    s.calulateRotationOffset();
    var p = { x: 5, y: 6, z: 7 };
    s.rotationOffset(p);
    assertEq(json(p), '{"x":5,"y":6,"z":7}');
});

done();
