// cc.ParticleSystem (the quad emitter under the emitter class), the batch
// node, cc.ParticleData and the eleven effects, through their script forms.
// dot.png and 5/dot.png are 8 x 8 images; fire.plist is an emitter of 20
// particles in radius mode whose texture is dot.png beside it.

function expectMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}
function colourText(c) { return [c.r, c.g, c.b, c.a].join(); }
function rect(x, y, w, h) { return {x: x, y: y, width: w, height: h}; }
var emitterProto = Object.getPrototypeOf(cc.ParticleSystem.prototype);
var Emitter = emitterProto.constructor;  // the plain emitter class, no longer on cc

var PRESETS = ["ParticleExplosion", "ParticleFire", "ParticleFireworks", "ParticleFlower", "ParticleGalaxy",
               "ParticleMeteor", "ParticleRain", "ParticleSmoke", "ParticleSnow", "ParticleSpiral", "ParticleSun"];

test("cc.ParticleSystem is the quad emitter, over the emitter and the node", function () {
    var p = new cc.ParticleSystem();
    assert(p instanceof cc.ParticleSystem && p instanceof Emitter && p instanceof cc.Node);
    assertEq(Object.getPrototypeOf(emitterProto), cc.Node.prototype);
    assertEq(Object.getOwnPropertyNames(cc.ParticleSystem.prototype).filter(function (n) {
        return n !== "constructor" && n !== "__nativeObj";
    }).sort().join(), "listenRendererRecreated,setDisplayFrame,setTextureWithRect");
    ["getAngle", "initWithDictionary", "getGravity", "ctor"].forEach(function (name) {
        assert(!cc.ParticleSystem.prototype.hasOwnProperty(name), name + " is not the quad class's own");
        assert(emitterProto.hasOwnProperty(name), name + " is the emitter's own");
        assertEq(typeof cc.ParticleSystem.prototype[name], "function", name + " through the chain");
    });
    assertEq(Emitter.extend, cc.Class.extend, "the emitter keeps its extend");
    assertEq(cc.ParticleSystem.extend, undefined);
    // A quad emitter: its own methods run on it.
    p.setTextureWithRect(null, rect(0, 0, 1, 1));
    assertEq(p.getTexture(), null);
    assertEq(p.getTotalParticles(), 0, "made by new: nothing set up");
    // "ctor" pairs a plain emitter: the quad methods refuse it.
    var plain = new cc.ParticleSystem();
    plain.ctor();
    assertEq(plain.getAngle(), 0, "an emitter's method");
    expectMessages([
        [function () { plain.setDisplayFrame(null); }, "js_cocos2dx_ParticleSystemQuad_setDisplayFrame : Invalid Native Object"],
        [function () { plain.setTextureWithRect(null, rect(0, 0, 1, 1)); },
         "js_cocos2dx_ParticleSystemQuad_setTextureWithRect : Invalid Native Object"],
    ]);
    // The emitter's own statics, reached through its constructor.
    var fromFile = Emitter.create("fire.plist");
    assert(fromFile instanceof Emitter && !(fromFile instanceof cc.ParticleSystem), "a plain emitter");
    assertEq(fromFile.getTotalParticles(), 20);
    assertEq(Emitter.create("none.plist"), null);
    assertEq(Emitter.createWithTotalParticles(3).getTotalParticles(), 3);
    expectMessages([
        [function () { Emitter.create(); }, "js_cocos2dx_ParticleSystem_create : wrong number of arguments"],
        [function () { Emitter.create({}); }, "js_cocos2dx_ParticleSystem_create : Error processing arguments"],
    ]);
});

test("accessors round trip and refuse what does not convert", function () {
    var p = cc.ParticleSystem.createWithTotalParticles(10);
    var numbers = ["Angle", "AngleVar", "Duration", "EmissionRate", "EndRadius", "EndRadiusVar", "EndSize",
                   "EndSizeVar", "EndSpin", "EndSpinVar", "Life", "LifeVar", "RadialAccel", "RadialAccelVar",
                   "RotatePerSecond", "RotatePerSecondVar", "Speed", "SpeedVar", "StartRadius", "StartRadiusVar",
                   "StartSize", "StartSizeVar", "StartSpin", "StartSpinVar", "TangentialAccel", "TangentialAccelVar"];
    numbers.forEach(function (name, i) {
        p["set" + name](i + 0.5);
        assertEq(p["get" + name](), i + 0.5, name);
    });
    // Both modes keep their values whichever is set.
    p.setEmitterMode(1);
    assertEq(p.getEmitterMode(), 1);
    assertEq(p.getSpeed(), numbers.indexOf("Speed") + 0.5);
    p.setEmitterMode(0);
    assertEq(p.getStartRadius(), numbers.indexOf("StartRadius") + 0.5);
    p.setPositionType(2);
    assertEq(p.getPositionType(), 2);
    p.setAtlasIndex("7");
    assertEq(p.getAtlasIndex(), 7);
    p.setGravity({x: 1, y: -2});
    assertEq(p.getGravity().x + "," + p.getGravity().y, "1,-2");
    p.setPosVar({x: 3, y: 4});
    assertEq(p.getPosVar().y, 4);
    p.setSourcePosition({x: 5, y: 6});
    assertEq(p.getSourcePosition().x, 5);
    [["RotationIsDir", "getRotationIsDir"], ["AutoRemoveOnFinish", "isAutoRemoveOnFinish"],
     ["BlendAdditive", "isBlendAdditive"]].forEach(function (b) {
        p["set" + b[0]]("yes");
        assertEq(p[b[1]](), true, b[0]);
        p["set" + b[0]](0);
        assertEq(p[b[1]](), false, b[0]);
    });
    p.setBlendFunc({src: 1, dst: 771});
    assertEq(p.getBlendFunc().dst, 771);
    p.setAngle(null);
    assertEq(p.getAngle(), 0, "null is 0");
    expectMessages([
        [function () { p.setAngle(undefined); }, "js_cocos2dx_ParticleSystem_setAngle : Error processing arguments"],
        [function () { p.setAngle("abc"); }, "js_cocos2dx_ParticleSystem_setAngle : Error processing arguments"],
        [function () { p.getAngle(1); }, "js_cocos2dx_ParticleSystem_getAngle : wrong number of arguments: 1, was expecting 0"],
        [function () { p.setAngle(); }, "js_cocos2dx_ParticleSystem_setAngle : wrong number of arguments: 0, was expecting 1"],
        [function () { emitterProto.getAngle.call(new cc.Node()); }, "js_cocos2dx_ParticleSystem_getAngle : Invalid Native Object"],
        [function () { p.setTotalParticles(NaN); }, "js_cocos2dx_ParticleSystem_setTotalParticles : Error processing arguments"],
    ]);
});

test("colours travel as 0-255 and are kept as 0-1", function () {
    var p = new cc.ParticleSystem();
    ["StartColor", "StartColorVar", "EndColor", "EndColorVar"].forEach(function (name) {
        p["set" + name]({r: 255, g: 0, b: 0, a: 255});
        assertEq(colourText(p["get" + name]()), "255,0,0,255", name);
        p["set" + name]({r: 51, g: 102, b: 153, a: 204});
        assertEq(colourText(p["get" + name]()), "51,102,153,204", name);
    });
});

test("initWithDictionary by argument kind", function () {
    var p = new cc.ParticleSystem();
    var wrong = "js_cocos2dx_ParticleSystem_initWithDictionary : wrong number of arguments";
    expectMessages([
        [function () { p.initWithDictionary(); }, wrong],
        [function () { p.initWithDictionary({maxParticles: 1}, "", 3); }, wrong],
        [function () { p.initWithDictionary("fire.plist"); }, wrong],
        [function () { p.initWithDictionary(5); }, wrong],
        [function () { p.initWithDictionary(true); }, wrong],
        [function () { p.initWithDictionary(false, "dir"); }, wrong],
    ]);
    assertEq(p.initWithDictionary(null), false, "an empty dictionary has no particles");
    assertEq(p.initWithDictionary(undefined, "dir"), false);
    assertEq(p.initWithDictionary({maxParticles: 12, angle: 30, startColorGreen: 1, startColorAlpha: 1}), true);
    assertEq(p.getTotalParticles(), 12);
    assertEq(p.getAngle(), 30);
    assertEq(colourText(p.getStartColor()), "0,255,0,255");
    // The texture is read relative to the directory, which a number names.
    var dict = {maxParticles: 4, textureFileName: "dot.png"};
    assertEq(p.initWithDictionary(dict, 5), true);
    assert(p.getTexture() instanceof cc.Texture2D, "5/dot.png");
    var q = new cc.ParticleSystem();
    q.initWithDictionary({maxParticles: 4, textureFileName: "missing.png"}, 5);
    assertEq(q.getTexture(), null, "5/missing.png is not there");
    assertEq(p.initWithDictionary({maxParticles: 0}), false);
    assertEq(p.initWithDictionary({maxParticles: 1e9}), false, "past the cap");
});

test("initWithFile, initWithTotalParticles and the emitter's life", function () {
    var p = new cc.ParticleSystem();
    assertEq(p.initWithFile("fire.plist"), true);
    assertEq(p.getTotalParticles(), 20);
    assertEq(p.getEmitterMode(), 1);
    assertEq(p.getStartRadius(), 30);
    assertEq(p.getEmissionRate(), 10, "maxParticles over the life");
    assertEq(colourText(p.getStartColor()), "255,0,0,127", "0.5 of 255, cut");
    assert(p.getTexture() instanceof cc.Texture2D);
    assertEq(p.initWithFile("missing.plist"), false);
    [[0, false], [-1, false], [1, true], [100000, true], [100001, false]].forEach(function (c) {
        assertEq(new cc.ParticleSystem().initWithTotalParticles(c[0]), c[1], "count " + c[0]);
    });
    var q = cc.ParticleSystem.createWithTotalParticles(5);
    assertEq(q.getParticleCount(), 0);
    q.addParticles(3);
    assertEq(q.getParticleCount(), 3);
    q.addParticles(100);
    assertEq(q.getParticleCount(), 5, "up to the total");
    assertEq(q.isFull(), true);
    q.addParticles(-4);
    assertEq(q.getParticleCount(), 5);
    assertEq(q.isActive(), true);
    q.stopSystem();
    assertEq(q.isActive(), false);
    q.updateWithNoTime();  // particles without life end
    assertEq(q.getParticleCount(), 0);
    q.resetSystem();
    assertEq(q.isActive(), true);
    q.setTotalParticles(2);
    assertEq(q.getTotalParticles(), 2);
    q.setTotalParticles(0);
    assertEq(q.getTotalParticles(), 2, "refused");
    q.postStep();
    q.updateParticleQuads();
    expectMessages([
        [function () { cc.ParticleSystem.createWithTotalParticles("x"); },
         "js_cocos2dx_ParticleSystemQuad_createWithTotalParticles : Error processing arguments"],
        [function () { q.addParticles(); }, "js_cocos2dx_ParticleSystem_addParticles : wrong number of arguments: 0, was expecting 1"],
    ]);
});

test("cc.ParticleSystem.create by argument kind", function () {
    var made = [
        [cc.ParticleSystem.create(), 0],
        [cc.ParticleSystem.create("fire.plist"), 20],
        [cc.ParticleSystem.create({maxParticles: 7}), 7],
    ];
    made.forEach(function (m, i) {
        assertEq(Object.getPrototypeOf(m[0]), cc.ParticleSystem.prototype, "form " + i);
        assertEq(m[0].getTotalParticles(), m[1], "form " + i);
    });
    assertEq(cc.ParticleSystem.create("missing.plist"), null);
    assertEq(cc.ParticleSystem.create(null), null, "an empty dictionary makes no emitter");
    assertEq(cc.ParticleSystem.create(12), null, "the file \"12\"");
    var wrong = "js_cocos2dx_ParticleSystemQuad_create : wrong number of arguments";
    expectMessages([
        [function () { cc.ParticleSystem.create(true); }, wrong],
        [function () { cc.ParticleSystem.create("fire.plist", 1); }, wrong],
    ]);
});

test("display frames and texture rectangles", function () {
    var p = cc.ParticleSystem.createWithTotalParticles(4);
    var texture = cc.Sprite.create("dot.png").getTexture();
    p.setDisplayFrame(cc.SpriteFrame.create("dot.png", rect(0, 0, 4, 4)));
    assert(p.getTexture() === texture);
    p.setTextureWithRect(null, rect(0, 0, 1, 1));
    assertEq(p.getTexture(), null);
    p.setTexture(texture);
    assert(p.getTexture() === texture);
    p.listenRendererRecreated(null);
    expectMessages([
        [function () { p.setTextureWithRect(5, rect(0, 0, 1, 1)); },
         "js_cocos2dx_ParticleSystemQuad_setTextureWithRect : Error processing arguments"],
        [function () { p.setDisplayFrame({}); }, "Invalid Native Object"],
        [function () { p.setTextureWithRect(texture); },
         "js_cocos2dx_ParticleSystemQuad_setTextureWithRect : wrong number of arguments: 1, was expecting 2"],
    ]);
});

test("batch nodes: create forms, children and indexes", function () {
    var texture = cc.Sprite.create("dot.png").getTexture();
    var made = [cc.ParticleBatchNode.create("dot.png"), cc.ParticleBatchNode.create("dot.png", 100),
                cc.ParticleBatchNode.createWithTexture(texture), cc.ParticleBatchNode.createWithTexture(null, "3")];
    made.forEach(function (b, i) { assert(b instanceof cc.ParticleBatchNode && b instanceof cc.Node, "form " + i); });
    assert(made[0].getTexture() === texture);
    assertEq(made[3].getTexture(), null);
    assertEq(made[0].getTextureAtlas(), null, "atlases have no script class");
    assertEq(cc.ParticleBatchNode.create("missing.png"), null);
    assertEq(cc.ParticleBatchNode.create("dot.png", -1), null, "a refused capacity");
    expectMessages([
        [function () { cc.ParticleBatchNode.create("dot.png", 1, 2); }, "js_cocos2dx_ParticleBatchNode_create : wrong number of arguments"],
        [function () { cc.ParticleBatchNode.create(); }, "js_cocos2dx_ParticleBatchNode_create : wrong number of arguments"],
        [function () { cc.ParticleBatchNode.create({}); }, "js_cocos2dx_ParticleBatchNode_create : Error processing arguments"],
        [function () { cc.ParticleBatchNode.create("dot.png", NaN); }, "js_cocos2dx_ParticleBatchNode_create : Error processing arguments"],
        [function () { cc.ParticleBatchNode.createWithTexture(5); },
         "js_cocos2dx_ParticleBatchNode_createWithTexture : Error processing arguments"],
        [function () { cc.ParticleBatchNode.createWithTexture(); },
         "js_cocos2dx_ParticleBatchNode_createWithTexture : wrong number of arguments"],
    ]);
    assertEq(cc.ParticleBatchNode.extend, cc.Class.extend);
    assert(cc.ParticleBatchNode.prototype.hasOwnProperty("ctor"));

    var batch = made[0];
    var a = cc.ParticleSystem.createWithTotalParticles(3), b = cc.ParticleSystem.createWithTotalParticles(3);
    a.setTexture(texture);
    b.setTexture(texture);
    assertEq(a.getBatchNode(), null, "outside a batch node");
    batch.addChild(a);
    assert(a.getBatchNode() === batch);
    [2147483647, -1, 3].forEach(function (i) {
        a.setAtlasIndex(i);
        a.addParticles(1);
        a.updateWithNoTime();  // a run outside the atlas is not written
    });
    a.setAtlasIndex(0);
    batch.insertChild(b, 5);
    assertEq(b.getParent(), null, "an index past the emitters is refused");
    batch.insertChild(b, -1);
    assertEq(b.getParent(), null);
    batch.insertChild(b, 0);
    assert(b.getParent() === batch && b.getBatchNode() === batch);
    assertEq(b.getAtlasIndex(), 0, "inserted first");
    assertEq(a.getAtlasIndex(), 3);
    var other = cc.ParticleSystem.createWithTotalParticles(3);
    batch.addChild(other);
    assertEq(other.getParent(), null, "another texture is refused");
    batch.addChild(new cc.Node());
    assertEq(batch.getChildrenCount(), 2, "only emitters");
    [-1, 99, 1e10].forEach(function (i) { batch.disableParticle(i); });
    batch.disableParticle(0);
    batch.removeChildAtIndex(7, true);
    batch.removeChildAtIndex(-1, true);
    assertEq(batch.getChildrenCount(), 2, "indexes outside the children change nothing");
    batch.removeChildAtIndex(0, "yes");
    assertEq(batch.getChildrenCount(), 1);
    assertEq(a.getBatchNode(), null, "left the batch node");
    batch.removeAllChildrenWithCleanup(true);
    assertEq(b.getBatchNode(), null);

    // setBatchNode forms.
    a.setBatchNode(batch);
    assert(a.getBatchNode() === batch);
    a.setBatchNode(null);
    assertEq(a.getBatchNode(), null);
    expectMessages([
        [function () { a.setBatchNode(5); }, "js_cocos2dx_ParticleSystem_setBatchNode : Error processing arguments"],
        [function () { a.setBatchNode(new cc.Node()); }, "js_cocos2dx_ParticleSystem_setBatchNode : Error processing arguments"],
        [function () { a.setBatchNode({}); }, "Invalid Native Object"],
        [function () { batch.insertChild(new cc.Node(), 0); }, "js_cocos2dx_ParticleBatchNode_insertChild : Error processing arguments"],
        [function () { batch.disableParticle(); },
         "js_cocos2dx_ParticleBatchNode_disableParticle : wrong number of arguments: 0, was expecting 1"],
    ]);
    batch.setTextureAtlas(null);
    assertEq(batch.getTextureAtlas(), null);
    var untextured = cc.ParticleSystem.createWithTotalParticles(2);
    batch.addChild(untextured);
    assert(untextured.getBatchNode() === batch, "taken without an atlas, whose texture is none");
    batch.setBlendFunc({src: 1, dst: 1});
    assertEq(batch.getBlendFunc().dst, 1);
    var fresh = new cc.ParticleBatchNode();
    assertEq(fresh.initWithFile("dot.png", 10), true);
    assertEq(fresh.initWithTexture(null, 10), true);
    assertEq(fresh.initWithFile("missing.png", 10), false);
});

test("cc.ParticleData: records, copies and release", function () {
    assertEq(cc.ParticleData.create, undefined, "new is the only way");
    assertEq(Object.getPrototypeOf(cc.ParticleData.prototype), Object.prototype);
    var d = new cc.ParticleData();
    assertEq(d.getMaxCount(), 0);
    assertEq(d.init(0), false);
    assertEq(d.init(100001), false);
    assertEq(d.init(8), true);
    assertEq(d.getMaxCount(), 8);
    [[0, 7], [7, 0], [-1, 0], [0, 8], [1e10, 1]].forEach(function (c) { d.copyParticle(c[0], c[1]); });
    d.release();
    assertEq(d.getMaxCount(), 0);
    d.copyParticle(0, 1);  // after release: nothing to copy
    expectMessages([
        [function () { d.init("x"); }, "js_cocos2dx_ParticleData_init : Error processing arguments"],
        [function () { d.copyParticle(1); }, "js_cocos2dx_ParticleData_copyParticle : wrong number of arguments: 1, was expecting 2"],
        [function () { cc.ParticleData.prototype.init.call(new cc.Node(), 1); }, "js_cocos2dx_ParticleData_init : Invalid Native Object"],
    ]);
});

test("a referenced cc.ParticleData survives forced collections", function () {
    var kept = new cc.ParticleData();
    kept.init(4);
    var holder = {data: kept};
    for (var i = 0; i < 20; ++i) new cc.ParticleData().init(16);  // dropped at once
    __jsc__.garbageCollect();
    __jsc__.garbageCollect();
    assert(__isObjectValid(holder.data));
    assertEq(holder.data.getMaxCount(), 4);
});

test("the eleven effects", function () {
    PRESETS.forEach(function (name) {
        var Class = cc[name];
        assertEq(typeof Class, "function", name);
        assertEq(Object.getPrototypeOf(Class.prototype), cc.ParticleSystem.prototype, name);
        assertEq(Class.prototype.hasOwnProperty("init"), name !== "ParticleFire", name + " init");
        assertEq(Class.prototype.hasOwnProperty("initWithTotalParticles"), name !== "ParticleFire", name);
        assertEq(Class.prototype.hasOwnProperty("ctor"), false, name);
        assertEq(Class.extend, undefined, name);
        var made = Class.create();
        assertEq(Object.getPrototypeOf(made), Class.prototype, name);
        assert(made instanceof Class && made instanceof cc.ParticleSystem && made instanceof cc.Node, name);
        assert(made.getTotalParticles() > 0, name + " has particles");
        assert(made.getTexture() instanceof cc.Texture2D, name + " has its dot");
        assertEq(made.init(), true, name + " init");
        assertEq(made.initWithTotalParticles(12), true, name);
        assertEq(made.getTotalParticles(), 12, name);
        assertEq(made.initWithTotalParticles(0), false, name);
        assertEq(Class.createWithTotalParticles(9).getTotalParticles(), 9, name);
        assertEq(Class.createWithTotalParticles(-5), null, name);
        var again = new Class();
        assert(again instanceof Class, name + " by new");
        assertThrows(function () { Class.create(1); }, "js_cocos2dx_" + name + "_create : wrong number of arguments", name);
        assertThrows(function () { Class.createWithTotalParticles(); },
                     "js_cocos2dx_" + name + "_createWithTotalParticles : wrong number of arguments", name);
    });
    // The fire's init is the node's, which runs the fire's own set-up.
    var fire = cc.ParticleFire.create();
    assert(fire.init === cc.Node.prototype.init);
    assertEq(fire.initWithTotalParticles(30), true);
    assertEq(fire.init(), true);
    assertEq(fire.getTotalParticles(), 250, "the fire's own count");
    expectMessages([
        [function () { cc.ParticleRain.createWithTotalParticles("abc"); },
         "js_cocos2dx_ParticleRain_createWithTotalParticles : Error processing arguments"],
        [function () { cc.ParticleSnow.create().initWithTotalParticles(NaN); },
         "js_cocos2dx_ParticleSnow_initWithTotalParticles : Error processing arguments"],
        [function () { cc.ParticleSun.create().init(1); },
         "js_cocos2dx_ParticleSun_init : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.ParticleSun.prototype.init.call(cc.ParticleSnow.create()); },
         "js_cocos2dx_ParticleSun_init : Invalid Native Object"],
    ]);
});

done();
