// cc.Scene, cc.Layer and its kin, and the colour shims cc.LayerRGBA and
// cc.NodeRGBA.

var WIN = cc.director.getWinSize();

function sizeOf(node) {
    var s = node.getContentSize();
    return s.width + "x" + s.height;
}

test("classes, parents and extend", function () {
    assert(new cc.Scene() instanceof cc.Node);
    assert(new cc.LayerGradient() instanceof cc.LayerColor);
    assert(new cc.LayerColor() instanceof cc.Layer);
    assert(new cc.LayerMultiplex() instanceof cc.Layer);
    assert(new cc.LayerRGBA() instanceof cc.Layer);
    assert(new cc.NodeRGBA() instanceof cc.Node);
    ["Scene", "Layer", "LayerColor", "LayerGradient", "LayerMultiplex", "NodeRGBA"].forEach(function (name) {
        assertEq(cc[name].extend, cc.Class.extend, name);
        assertEq(typeof cc[name].prototype.ctor, "function", name);
    });
    assertEq(cc.LayerRGBA.extend, undefined);
    assert(!cc.LayerRGBA.prototype.hasOwnProperty("ctor"), "LayerRGBA's ctor is Layer's");
    var own = Object.getOwnPropertyNames(cc.LayerRGBA.prototype).filter(function (n) {
        return n !== "constructor" && n !== "__nativeObj";
    });
    assertEq(own.length, 0, "no methods of its own");
    assert(cc.LayerRGBA.create() instanceof cc.LayerRGBA);
    assertEq(cc.LayerMultiplex.create.length, 0);
    assertEq(cc.LayerGradient.prototype.initWithColor.length, 2);
    assertEq(cc.LayerColor.create.length, 0);
    var gradient = cc.LayerGradient.create();
    var chain = [cc.LayerGradient.prototype, cc.LayerColor.prototype, cc.Layer.prototype, cc.Node.prototype];
    for (var p = Object.getPrototypeOf(gradient), i = 0; i < chain.length; p = Object.getPrototypeOf(p), ++i)
        assert(p === chain[i], "prototype " + i);
});

test("new makes uninitialised objects; arguments reach only _ctor", function () {
    var seen = null;
    cc.Layer.prototype._ctor = function (a, b) { seen = [a, b]; };
    try {
        var layer = new cc.Layer(1, 2);
        assertEq(seen.join(), "1,2");
        assertEq(sizeOf(layer), "0x0", "not initialised");
        assertEq(layer.init(), true);
        assertEq(sizeOf(layer), WIN.width + "x" + WIN.height);
    } finally {
        delete cc.Layer.prototype._ctor;
    }
    var scene = new cc.Scene();
    assertEq(scene.getDefaultCamera(), null);
    assertEq(scene.init(), true);
    assert(scene.getDefaultCamera() instanceof cc.Camera);
    var Sub = cc.Layer.extend({ ctor: function () { this._super(); this.made = true; } });
    var sub = new Sub();
    assert(sub.made && sub instanceof cc.Layer);
    assertEq(sub.init(), true);
    var rgba = new cc.NodeRGBA();
    rgba.setOpacity(300);
    assertEq(rgba.getOpacity(), 44, "Node's methods through the chain");
});

test("scenes", function () {
    var scene = cc.Scene.create();
    assertEq(sizeOf(scene), WIN.width + "x" + WIN.height);
    var camera = scene.getDefaultCamera();
    assert(camera instanceof cc.Camera);
    assert(camera === scene.getDefaultCamera());
    assert(camera.getParent() === scene, "an engine-made child reaches the script with its own class");
    var small = cc.Scene.createWithSize({width: 100, height: 50});
    assertEq(sizeOf(small), "100x50");
    assertEq(small.initWithSize({width: 10, height: 5}), true);
    assertEq(sizeOf(small), "10x5");
    scene.setCameraOrderDirty();
    scene.render(null);
    scene.stepPhysicsAndNavigation("0.5");
    scene.onProjectionChanged(null);
    var cases = [
        [function () { cc.Scene.create(1); }, "js_cocos2dx_Scene_create : wrong number of arguments"],
        [function () { cc.Scene.createWithSize(); }, "js_cocos2dx_Scene_createWithSize : wrong number of arguments"],
        [function () { cc.Scene.createWithSize(5); }, "js_cocos2dx_Scene_createWithSize : Error processing arguments"],
        [function () { scene.initWithSize(null); }, "js_cocos2dx_Scene_initWithSize : Error processing arguments"],
        [function () { scene.stepPhysicsAndNavigation(undefined); }, "js_cocos2dx_Scene_stepPhysicsAndNavigation : Error processing arguments"],
        [function () { scene.onProjectionChanged(5); }, "js_cocos2dx_Scene_onProjectionChanged : Error processing arguments"],
        [function () { scene.onProjectionChanged(scene); }, "js_cocos2dx_Scene_onProjectionChanged : Error processing arguments"],
        [function () { scene.render({}); }, "Invalid Native Object"],
        [function () { scene.getDefaultCamera(1); }, "js_cocos2dx_Scene_getDefaultCamera : wrong number of arguments: 1, was expecting 0"],
        [function () { scene.init(1); }, "js_cocos2dx_Scene_init : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.Scene.prototype.init.call({}); }, "js_cocos2dx_Scene_init : Invalid Native Object"],
        [function () { cc.Scene.prototype.init.call(new cc.Layer()); }, "js_cocos2dx_Scene_init : Invalid Native Object"],
        [function () { cc.Scene.prototype.setCameraOrderDirty.call(new cc.Node()); },
         "js_cocos2dx_Scene_setCameraOrderDirty : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("plain layers", function () {
    var layer = cc.Layer.create();
    assert(layer instanceof cc.Layer);
    assertEq(sizeOf(layer), WIN.width + "x" + WIN.height);
    assertEq(layer.isIgnoreAnchorPointForPosition(), true);
    assertThrows(function () { cc.Layer.create(1); }, "js_cocos2dx_Layer_create : wrong number of arguments");
    assertThrows(function () { layer.init(1); }, "js_cocos2dx_CCLayer_init : wrong number of arguments: 1, was expecting 0");
    assertThrows(function () { cc.Layer.prototype.init.call({}); }, "js_cocos2dx_CCLayer_init : Invalid Native Object");
    assertThrows(function () { cc.LayerRGBA.create(1); }, "js_cocos2dx___LayerRGBA_create : wrong number of arguments");
});

test("colour layers", function () {
    var plain = cc.LayerColor.create();
    assertEq(plain.getOpacity(), 0);
    var red = cc.LayerColor.create({r: 255, g: 0, b: 0, a: 300});
    assertEq(JSON.stringify(red.getColor()), '{"r":255,"g":0,"b":0}');
    assertEq(red.getOpacity(), 44);
    assertEq(sizeOf(red), WIN.width + "x" + WIN.height);
    var sized = cc.LayerColor.create({r: 1, g: 2, b: 3, a: 4}, 10, 20);
    assertEq(sizeOf(sized), "10x20");
    sized.changeWidth(30);
    sized.changeHeight("40");
    assertEq(sizeOf(sized), "30x40");
    sized.changeWidthAndHeight(1, 2);
    assertEq(sizeOf(sized), "1x2");
    sized.setBlendFunc({src: 1, dst: -1});
    var blend = sized.getBlendFunc();
    assertEq(blend.src + "," + blend.dst, "1,4294967295");
    assert(cc.LayerColor.prototype.init !== cc.Layer.prototype.init, "the generated init hides Layer's");
    var layer = new cc.LayerColor();
    assertEq(layer.init({r: 9, g: 9, b: 9, a: 9}), true);
    assertEq(sizeOf(layer), WIN.width + "x" + WIN.height);
    assertEq(layer.init({r: 9, g: 9, b: 9, a: 9}, 3, "4"), true);
    assertEq(sizeOf(layer), "3x4");
    var cases = [
        [function () { cc.LayerColor.create({r: 1, g: 1, b: 1, a: 1}, 5); }, "js_cocos2dx_LayerColor_create : wrong number of arguments"],
        [function () { cc.LayerColor.create(5); }, "js_cocos2dx_LayerColor_create : wrong number of arguments"],
        [function () { layer.init({r: 1, g: 1, b: 1, a: 1}, 10, NaN); }, "js_cocos2dx_LayerColor_initWithColor : wrong number of arguments"],
        [function () { layer.init(); }, "js_cocos2dx_LayerColor_initWithColor : wrong number of arguments"],
        [function () { layer.changeWidth(); }, "js_cocos2dx_LayerColor_changeWidth : wrong number of arguments: 0, was expecting 1"],
        [function () { layer.changeWidthAndHeight(1); },
         "js_cocos2dx_LayerColor_changeWidthAndHeight : wrong number of arguments: 1, was expecting 2"],
        [function () { layer.setBlendFunc(1); }, "js_cocos2dx_LayerColor_setBlendFunc : Error processing arguments"],
        [function () { cc.LayerColor.prototype.init.call(new cc.Layer(), {r: 1, g: 1, b: 1, a: 1}); },
         "js_cocos2dx_LayerColor_initWithColor : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("gradient layers", function () {
    var g = cc.LayerGradient.create({r: 10, g: 20, b: 30, a: 40}, {r: 50, g: 60, b: 70, a: 80});
    assertEq(JSON.stringify(g.getStartColor()), '{"r":10,"g":20,"b":30}');
    assertEq(JSON.stringify(g.getEndColor()), '{"r":50,"g":60,"b":70}');
    assertEq(g.getStartOpacity(), 40);
    assertEq(g.getEndOpacity(), 80);
    assertEq(JSON.stringify(g.getVector()), '{"x":0,"y":-1}');
    var along = cc.LayerGradient.create({r: 0, g: 0, b: 0, a: 0}, {r: 0, g: 0, b: 0, a: 0}, {x: 1, y: 0.5});
    assertEq(along.getVector().y, 0.5);
    [[300, 44], [-1, 255], [255, 255], [256, 0]].forEach(function (c) {
        g.setStartOpacity(c[0]);
        assertEq(g.getStartOpacity(), c[1], "start " + c[0]);
        g.setEndOpacity(c[0]);
        assertEq(g.getEndOpacity(), c[1], "end " + c[0]);
    });
    g.setStartColor({r: 1, g: 2, b: 3});
    g.setEndColor({r: 4, g: 5, b: 6});
    assertEq(g.getStartColor().b + g.getEndColor().b, 9);
    g.setVector({x: 0.1, y: 0});
    assertEq(g.getVector().x, 0.10000000149011612);
    g.setCompressedInterpolation(0);
    assertEq(g.isCompressedInterpolation(), false);
    var made = new cc.LayerGradient();
    assertEq(made.initWithColor({r: 1, g: 1, b: 1, a: 1}, {r: 2, g: 2, b: 2, a: 2}), true);
    assertEq(made.getEndOpacity(), 2);
    assertEq(made.initWithColor({r: 1, g: 1, b: 1, a: 1}, {r: 2, g: 2, b: 2, a: 3}, {x: 1, y: 1}), true);
    assertEq(made.getVector().x, 1);
    assert(cc.LayerGradient.create() instanceof cc.LayerGradient);
    var cases = [
        [function () { cc.LayerGradient.create({r: 1, g: 1, b: 1, a: 1}); }, "js_cocos2dx_LayerGradient_create : wrong number of arguments"],
        [function () { made.initWithColor({r: 1, g: 1, b: 1, a: 1}); }, "js_cocos2dx_LayerGradient_initWithColor : wrong number of arguments"],
        [function () { made.initWithColor({}, {}, 5); }, "js_cocos2dx_LayerGradient_initWithColor : wrong number of arguments"],
        [function () { made.setStartOpacity(NaN); }, "js_cocos2dx_LayerGradient_setStartOpacity : Error processing arguments"],
        [function () { made.setVector({x: 1}); }, "js_cocos2dx_LayerGradient_setVector : Error processing arguments"],
        [function () { made.getStartColor(1); }, "js_cocos2dx_LayerGradient_getStartColor : wrong number of arguments: 1, was expecting 0"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("layer multiplexers show one layer at a time", function () {
    var a = cc.Layer.create(), b = cc.Layer.create(), c = cc.Layer.create();
    var m = cc.LayerMultiplex.create(a, 7, {}, b);
    assert(m instanceof cc.LayerMultiplex);
    assertEq(m.getChildrenCount(), 1);
    assert(m.getChildren()[0] === a, "the first layer shows");
    m.switchTo(1.9);
    assert(m.getChildren()[0] === b, "the index is truncated");
    [-1, 2, 1e10, 99].forEach(function (i) {
        m.switchTo(i);
        assert(m.getChildren()[0] === b, "index " + i + " is refused");
    });
    m.addLayer(c);
    m.addLayer(null);
    m.switchToAndReleaseMe(2);
    assert(m.getChildren()[0] === c);
    m.switchTo(1);
    assert(m.getChildren()[0] === c, "a released slot stays empty");
    m.switchTo(0);
    assert(m.getChildren()[0] === a);
    assertEq(cc.LayerMultiplex.create().getChildrenCount(), 0);

    var d = cc.Layer.create(), e = cc.Layer.create();
    var fresh = new cc.LayerMultiplex();
    assertEq(fresh.initWithArray([d, 7, e]), true);
    assert(fresh.getChildren()[0] === d);
    fresh.switchTo(1);
    assert(fresh.getChildren()[0] === e, "the number was left out");
    var cases = [
        [function () { fresh.initWithArray(a); }, "js_cocos2dx_LayerMultiplex_initWithArray : Error processing arguments"],
        // A length the script chooses is refused before any element is read.
        [function () { fresh.initWithArray(new Array(Math.pow(2, 32) - 1)); },
         "js_cocos2dx_LayerMultiplex_initWithArray : Error processing arguments"],
        [function () { fresh.switchTo(); }, "js_cocos2dx_LayerMultiplex_switchTo : wrong number of arguments: 0, was expecting 1"],
        [function () { fresh.switchTo(NaN); }, "js_cocos2dx_LayerMultiplex_switchTo : Error processing arguments"],
        [function () { fresh.addLayer({}); }, "Invalid Native Object"],
        [function () { fresh.addLayer(5); }, "js_cocos2dx_LayerMultiplex_addLayer : Error processing arguments"],
        [function () { fresh.addLayer(new cc.Node()); }, "js_cocos2dx_LayerMultiplex_addLayer : Error processing arguments"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

done();
