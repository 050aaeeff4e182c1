// The container nodes (cc.NodeGrid, cc.ProtectedNode, cc.ParallaxNode,
// cc.ClippingNode) and the grids (cc.GridBase, cc.Grid3D, cc.TiledGrid3D).

var WIN = cc.director.getWinSize();

function throwsAll(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}
function json(v) { return JSON.stringify(v); }
function named(name) { var n = new cc.Node(); n.setName(name); return n; }

test("classes: parents, extend and ctor", function () {
    ["NodeGrid", "ProtectedNode", "ParallaxNode", "ClippingNode"].forEach(function (name) {
        assert(new cc[name]() instanceof cc.Node, name);
        assert(cc[name].create() instanceof cc[name], name);
        var own = cc[name].prototype.hasOwnProperty("ctor");
        assertEq(own, name === "ParallaxNode", name + " ctor");
        assertEq(cc[name].extend, name === "ParallaxNode" ? cc.Class.extend : undefined, name + " extend");
    });
    assert(cc.Grid3D.prototype instanceof cc.GridBase && cc.TiledGrid3D.prototype instanceof cc.GridBase);
    assertEq(Object.getPrototypeOf(cc.GridBase.prototype), Object.prototype, "no bound parent");
    ["GridBase", "Grid3D", "TiledGrid3D"].forEach(function (name) { assertEq(cc[name].extend, cc.Class.extend, name); });
    assert(!cc.GridBase.prototype.hasOwnProperty("ctor") && cc.Grid3D.prototype.hasOwnProperty("ctor"));
    var lengths = { "ProtectedNode.prototype.removeProtectedChild": 1, "ProtectedNode.prototype.addProtectedChild": 1,
                    "ParallaxNode.prototype.addChild": 4, "GridBase.prototype.initWithSize": 1, "GridBase.create": 1,
                    "Grid3D.create": 1, "NodeGrid.create": 0, "ClippingNode.create": 0, "NodeGrid.prototype.setGrid": 1,
                    "ClippingNode.prototype.init": 0 };
    Object.keys(lengths).forEach(function (path) {
        var f = path.split(".").reduce(function (o, k) { return o[k]; }, cc);
        assertEq(f.length, lengths[path], path);
    });
});

test("a node grid holds its target, grid and rectangle", function () {
    var plain = cc.NodeGrid.create();
    assertEq(json(plain.getGridRect()), '{"x":0,"y":0,"width":0,"height":0}');
    assertEq(plain.getGrid(), null);
    var g = cc.NodeGrid.create({x: 1, y: 2, width: 30, height: 40});
    assertEq(json(g.getGridRect()), '{"x":1,"y":2,"width":30,"height":40}');
    var grid = cc.Grid3D.create({width: 2, height: 3});
    g.setGrid(grid);
    assert(g.getGrid() === grid);
    g.setGrid(null);
    assertEq(g.getGrid(), null);
    var tiled = cc.TiledGrid3D.create({width: 1, height: 1});
    g.setGrid(tiled);
    assert(g.getGrid() instanceof cc.TiledGrid3D, "the grid's own class");
    g.setTarget(new cc.Node());
    g.setTarget(null);
    throwsAll([
        [function () { cc.NodeGrid.create(5); }, "js_cocos2dx_NodeGrid_create : wrong number of arguments"],
        [function () { g.getGrid(1); }, "js_cocos2dx_NodeGrid_getGrid : wrong number of arguments"],
        [function () { g.setTarget(7); }, "js_cocos2dx_NodeGrid_setTarget : Error processing arguments"],
        [function () { g.setTarget({}); }, "Invalid Native Object"],
        [function () { g.setGrid(); }, "js_cocos2dx_NodeGrid_setGrid : wrong number of arguments: 0, was expecting 1"],
        [function () { g.setGrid(grid, 1); }, "js_cocos2dx_NodeGrid_setGrid : wrong number of arguments: 2, was expecting 1"],
        [function () { g.setGrid(3); }, "js_cocos2dx_NodeGrid_setGrid : Error processing arguments"],
        [function () { g.setGrid(new cc.Node()); }, "js_cocos2dx_NodeGrid_setGrid : Error processing arguments"],
        [function () { g.setGrid({}); }, "Invalid Native Object"],
        [function () { cc.NodeGrid.prototype.setGrid.call({}, grid); }, "js_cocos2dx_NodeGrid_setGrid : Invalid Native Object"],
    ]);
    assert(g.getGrid() === tiled, "a failed call changes nothing");
});

test("a protected node keeps a second list of children", function () {
    var p = cc.ProtectedNode.create();
    var a = named("a"), b = named("b"), c = named("c");
    a.setTag(5);
    p.addProtectedChild(a);
    p.addProtectedChild(b, 3);
    p.addProtectedChild(c, 1, 7);
    p.addProtectedChild(null);
    assertEq(p.getChildrenCount(), 0, "not among the ordinary children");
    assert(p.getProtectedChildByTag(5) === a && p.getProtectedChildByTag(7) === c);
    assertEq(b.getLocalZOrder(), 3);
    assertEq(p.getProtectedChildByTag(99), null);
    assert(a.getParent() === p);
    p.reorderProtectedChild(a, 9);
    assertEq(a.getLocalZOrder(), 9);
    p.sortAllProtectedChildren();
    // Cleanup stops the child's actions; without it they are kept.
    function withAction(n) {
        n.runAction(cc.BezierBy.create(10, [{x: 0, y: 0}, {x: 1, y: 1}, {x: 2, y: 2}]));
        return n;
    }
    var cases = [
        [function (n) { p.removeProtectedChild(n); }, 0, "default cleanup"],
        [function (n) { p.removeProtectedChild(n, 0); }, 1, "0 is no cleanup"],
        [function (n) { p.removeProtectedChild(n, true); }, 0, "true"],
        [function (n) { p.removeProtectedChildByTag("8"); }, 0, "a numeric string is a tag"],
        [function (n) { p.removeProtectedChildByTag(8, false); }, 1, "by tag, kept"],
    ];
    cases.forEach(function (k) {
        var n = withAction(named("x"));
        n.setTag(8);
        p.addProtectedChild(n);
        k[0](n);
        assertEq(n.getParent(), null, k[2]);
        assertEq(n.getNumberOfRunningActions(), k[1], k[2]);
    });
    p.removeAllProtectedChildrenWithCleanup(false);
    assertEq(a.getParent(), null);
    p.addProtectedChild(a);
    p.removeAllProtectedChildren();
    assertEq(p.getProtectedChildByTag(5), null);
    p.setColor({r: 10, g: 20, b: 30});
    p.disableCascadeColor();
    p.disableCascadeOpacity();
    throwsAll([
        [function () { p.addProtectedChild("a"); }, "js_cocos2dx_ProtectedNode_addProtectedChild : wrong number of arguments"],
        [function () { p.addProtectedChild("a", 1, 2); }, "js_cocos2dx_ProtectedNode_addProtectedChild : wrong number of arguments"],
        [function () { p.addProtectedChild(); }, "js_cocos2dx_ProtectedNode_addProtectedChild : wrong number of arguments"],
        [function () { p.addProtectedChild({}, 1); }, "Invalid Native Object"],
        [function () { p.removeProtectedChild(a, true, 1); },
         "js_cocos2dx_ProtectedNode_removeProtectedChild : wrong number of arguments: 3, was expecting 1"],
        [function () { p.removeProtectedChildByTag(); },
         "js_cocos2dx_ProtectedNode_removeProtectedChildByTag : wrong number of arguments: 0, was expecting 1"],
        [function () { p.removeProtectedChildByTag("x"); },
         "js_cocos2dx_ProtectedNode_removeProtectedChildByTag : Error processing arguments"],
        [function () { p.reorderProtectedChild(a, "x"); }, "js_cocos2dx_ProtectedNode_reorderProtectedChild : Error processing arguments"],
        [function () { p.getProtectedChildByTag(); },
         "js_cocos2dx_ProtectedNode_getProtectedChildByTag : wrong number of arguments: 0, was expecting 1"],
        [function () { cc.ProtectedNode.create(1); }, "js_cocos2dx_ProtectedNode_create : wrong number of arguments"],
    ]);
});

test("parallax children follow the node by their ratio, plus their offset", function () {
    var p = cc.ParallaxNode.create();
    var half = new cc.Node(), still = new cc.Node();
    p.addChild(half, 1, {x: 0.5, y: 2}, {x: 10, y: 20});
    p.addChild(still, 2, {x: 0, y: 0}, {x: -5, y: 0});
    assertEq(p.getChildrenCount(), 2);
    // Where a child is in the node's parent's space.
    function placed(child) {
        var at = child.getPosition(), origin = p.getPosition();
        return json({x: at.x + origin.x, y: at.y + origin.y});
    }
    p.setPosition(100, 30);
    assertEq(placed(half), '{"x":60,"y":80}');
    assertEq(placed(still), '{"x":-5,"y":0}');
    p.setPosition({x: -40, y: 0});
    assertEq(placed(half), '{"x":-10,"y":20}');
    assertEq(placed(still), '{"x":-5,"y":0}', "a ratio of 0 keeps it still");
    assertEq(p.getParallaxArray(), null, "no script form");
    p.removeAllChildrenWithCleanup(true);
    assertEq(p.getChildrenCount(), 0);
    var Sub = cc.ParallaxNode.extend({ ctor: function () { this._super(); this.made = true; } });
    var sub = new Sub();
    assert(sub.made);
    sub.addChild(new cc.Node(), 0, {x: 1, y: 1}, {x: 0, y: 0});
    assertEq(sub.getChildrenCount(), 1);
    throwsAll([
        [function () { p.addChild(new cc.Node()); }, "js_cocos2dx_ParallaxNode_addChild : wrong number of arguments: 1, was expecting 4"],
        [function () { p.addChild(new cc.Node(), 1, 2); }, "js_cocos2dx_ParallaxNode_addChild : wrong number of arguments: 3, was expecting 4"],
        [function () { p.addChild(5, 1, {x: 0, y: 0}, {x: 0, y: 0}); }, "js_cocos2dx_ParallaxNode_addChild : Error processing arguments"],
        [function () { p.addChild({}, 1, {x: 0, y: 0}, {x: 0, y: 0}); }, "Invalid Native Object"],
        [function () { p.addChild(new cc.Node(), 1, {x: 0}, {x: 0, y: 0}); }, "js_cocos2dx_ParallaxNode_addChild : Error processing arguments"],
        [function () { p.getParallaxArray(1); }, "js_cocos2dx_ParallaxNode_getParallaxArray : wrong number of arguments"],
        [function () { p.setParallaxArray(null); }, "js_cocos2dx_ParallaxNode_setParallaxArray : Error processing arguments"],
        [function () { p.setParallaxArray([]); }, "js_cocos2dx_ParallaxNode_setParallaxArray : Error processing arguments"],
        [function () { p.setParallaxArray([], 1); }, "js_cocos2dx_ParallaxNode_setParallaxArray : wrong number of arguments: 2, was expecting 1"],
        [function () { cc.ParallaxNode.create(1); }, "js_cocos2dx_ParallaxNode_create : wrong number of arguments"],
    ]);
    assertEq(p.getChildrenCount(), 0, "failed calls add nothing");
});

test("a clipping node holds its stencil, threshold and inversion", function () {
    var c = cc.ClippingNode.create();
    assertEq(c.getStencil(), null);
    assertEq(c.getAlphaThreshold(), 1);
    assertEq(c.isInverted(), false);
    assertEq(c.hasContent(), false);
    c.addChild(new cc.Node());
    assertEq(c.hasContent(), true);
    var stencil = new cc.LayerColor();
    c.setStencil(stencil);
    assert(c.getStencil() === stencil, "the stencil's own class");
    c.setAlphaThreshold("0.25");
    assertEq(c.getAlphaThreshold(), 0.25);
    c.setInverted(1);
    assertEq(c.isInverted(), true);
    assertEq(cc.ClippingNode.create(null).getStencil(), null);
    var s2 = new cc.Node();
    assert(cc.ClippingNode.create(s2).getStencil() === s2);
    var fresh = new cc.ClippingNode();
    assertEq(fresh.init(), true);
    assertEq(fresh.init(s2), true);
    assert(fresh.getStencil() === s2);
    var parent = cc.ClippingNode.create();
    parent.addChild(fresh);
    assertEq(fresh.init(parent), false, "an ancestor is refused");
    assert(fresh.getStencil() === s2);
    throwsAll([
        [function () { cc.ClippingNode.create(3); }, "js_cocos2dx_ClippingNode_create : wrong number of arguments"],
        [function () { cc.ClippingNode.create({}); }, "Invalid Native Object"],
        [function () { c.setAlphaThreshold(NaN); }, "js_cocos2dx_ClippingNode_setAlphaThreshold : Error processing arguments"],
        [function () { c.setStencil("x"); }, "js_cocos2dx_ClippingNode_setStencil : Error processing arguments"],
        [function () { c.isInverted(1); }, "js_cocos2dx_ClippingNode_isInverted : wrong number of arguments: 1, was expecting 0"],
        [function () { fresh.init(null); }, "js_cocos2dx_ClippingNode_init : Error processing arguments"],
        [function () { fresh.init(5); }, "js_cocos2dx_ClippingNode_init : Error processing arguments"],
        [function () { fresh.init({}); }, "Invalid Native Object"],
        [function () { fresh.init(cc.Grid3D.create({width: 1, height: 1})); }, "js_cocos2dx_ClippingNode_init : Error processing arguments"],
        [function () { fresh.init(s2, 1); }, "js_cocos2dx_ClippingNode_init : wrong number of arguments: 2, was expecting 1"],
        [function () { cc.ClippingNode.prototype.init.call({}); }, "js_cocos2dx_ClippingNode_init : Invalid Native Object"],
    ]);
    assertEq(c.getAlphaThreshold(), 0.25);
});

test("grids: made, sized and stepped", function () {
    var g = cc.Grid3D.create({width: 4, height: 2});
    assert(g instanceof cc.Grid3D);
    assertEq(json(g.getGridSize()), '{"width":4,"height":2}');
    assertEq(json(g.getGridRect()), json({x: 0, y: 0, width: WIN.width, height: WIN.height}), "the window");
    assertEq(json(g.getStep()), json({x: WIN.width / 4, y: WIN.height / 2}));
    var r = cc.Grid3D.create({width: 2, height: 2}, {x: 0, y: 0, width: 10, height: 20});
    assertEq(json(r.getStep()), '{"x":5,"y":10}', "size and rectangle");
    var texture = new cc.Texture2D();
    var t = cc.TiledGrid3D.create({width: 1, height: 1}, texture, true);
    assert(t instanceof cc.TiledGrid3D);
    assertEq(t.isTextureFlipped(), true);
    var b = cc.GridBase.create({width: 1, height: 1}, null, 0);
    assert(b instanceof cc.GridBase && !(b instanceof cc.Grid3D));
    assertEq(b.isTextureFlipped(), false);
    assertEq(g.initWithSize({width: 3, height: 3}, null, 1, {x: 0, y: 0, width: 30, height: 30}), true);
    assertEq(json(g.getStep()), '{"x":10,"y":10}');
    assertEq(g.isTextureFlipped(), true, "size, null texture, true, rectangle");
    assertEq(g.initWithSize({width: 5, height: 1}, {x: 0, y: 0, width: 50, height: 5}), true);
    assertEq(json(g.getStep()), '{"x":10,"y":5}');
    g.setReuseGrid(2.7);
    assertEq(g.getReuseGrid(), 2);
    g.reuse();
    assertEq(g.getReuseGrid(), 1, "the grid's own reuse");
    g.setActive(true);
    assertEq(g.isActive(), true);
    g.setStep({x: 1, y: 2});
    assertEq(json(g.getStep()), '{"x":1,"y":2}');
    g.setGridRect({x: 1, y: 1, width: 2, height: 2});
    assertEq(json(g.getGridRect()), '{"x":1,"y":1,"width":2,"height":2}');
    g.setTextureFlipped(false);
    g.setNeedDepthTestForBlit(true);
    assertEq(g.getNeedDepthTestForBlit(), true);
    g.beforeDraw(); g.afterDraw(null); g.afterDraw(new cc.Node()); g.beforeBlit(); g.blit(); g.afterBlit();
    g.set2DProjection(); g.calculateVertexPoints();
    var fresh = new cc.Grid3D();
    assertEq(json(fresh.getGridSize()), '{"width":0,"height":0}', "new makes an uninitialised grid");
    assertEq(fresh.getNeedDepthTestForBlit(), false);
});

test("a grid size that is not whole cells of a bounded grid is refused", function () {
    var sizes = [{width: NaN, height: 1}, {width: 1}, {width: -1, height: 1}, {width: 0.5, height: 1},
                 {width: 1e9, height: 1e9}, {width: 300, height: 300}, {width: Infinity, height: 1}];
    sizes.forEach(function (size) {
        var text = json(size) + (size.width !== size.width ? " (NaN)" : "");
        assertEq(cc.Grid3D.create(size), null, text);
        assertEq(cc.TiledGrid3D.create(size), null, text);
        assertEq(cc.GridBase.create(size), null, text);
        var g = cc.Grid3D.create({width: 2, height: 2});
        assertEq(g.initWithSize(size), false, text);
        g.setGridSize(size);
        assertEq(json(g.getGridSize()), '{"width":2,"height":2}', text + " keeps the size it had");
    });
    assertEq(json(cc.Grid3D.create({width: 2.9, height: 1}).getGridSize()), '{"width":2,"height":1}', "whole cells");
});

test("grid errors", function () {
    var g = cc.Grid3D.create({width: 1, height: 1});
    throwsAll([
        [function () { new cc.GridBase(); }, "Constructor for the requested class is not available, please refer to the API reference."],
        [function () { cc.Grid3D.create({width: 1, height: 1}, "x", true); }, "js_cocos2dx_Grid3D_create : wrong number of arguments"],
        [function () { cc.Grid3D.create(); }, "js_cocos2dx_Grid3D_create : wrong number of arguments"],
        [function () { cc.Grid3D.create({width: 1, height: 1}, {}, true); }, "Invalid Native Object"],
        [function () { cc.GridBase.create({width: 1, height: 1}, null); }, "js_cocos2dx_GridBase_create : wrong number of arguments"],
        [function () { cc.TiledGrid3D.create(5); }, "js_cocos2dx_TiledGrid3D_create : wrong number of arguments"],
        [function () { g.initWithSize({width: 1, height: 1}, null, true, {}, 5); }, "js_cocos2dx_GridBase_initWithSize : wrong number of arguments"],
        [function () { g.afterDraw(3); }, "js_cocos2dx_GridBase_afterDraw : Error processing arguments"],
        [function () { g.setStep({x: 1}); }, "js_cocos2dx_GridBase_setStep : Error processing arguments"],
        [function () { g.getStep(1); }, "js_cocos2dx_GridBase_getStep : wrong number of arguments: 1, was expecting 0"],
        [function () { g.setReuseGrid("x"); }, "js_cocos2dx_GridBase_setReuseGrid : Error processing arguments"],
        [function () { cc.GridBase.prototype.getGridSize.call(new cc.Node()); }, "js_cocos2dx_GridBase_getGridSize : Invalid Native Object"],
    ]);
    // While "initializing", new makes a bare object no method can use.
    initializing = true;
    try {
        var bare = new cc.GridBase();
    } finally {
        initializing = false;
    }
    assert(bare instanceof cc.GridBase);
    assertEq(__isObjectValid(bare), false);
    assertThrows(function () { bare.getGridSize(); }, "js_cocos2dx_GridBase_getGridSize : Invalid Native Object");
});

done();
