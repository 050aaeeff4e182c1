// cc.Node: its generated methods, the hand-written setters and conversions,
// callbacks into scripts, the life cycle and the end of unretained nodes.
// expect-stderr: thrown by an enter callback
// expect-stderr: thrown while enumerating

function node(name) {
    var n = new cc.Node();
    if (name !== undefined) n.setName(name);
    return n;
}

test("the prototype holds the generated and the hand-written functions", function () {
    var own = Object.getOwnPropertyNames(cc.Node.prototype).filter(function (name) {
        return name !== "constructor" && typeof cc.Node.prototype[name] === "function";
    });
    assertEq(own.length, 137 + 23);
    var lengths = { addChild: 1, removeChild: 1, removeAllChildren: 0, draw: 0, setScale: 1, setCameraMask: 1,
                    enumerateChildren: 2, getNodeToParentTransform: 0, removeComponent: 1, ctor: 0,
                    setPosition: 1, convertToWorldSpace: 0, setAdditionalTransform: 1 };
    for (var name in lengths) assertEq(cc.Node.prototype[name].length, lengths[name], name);
    assertEq(cc.Node.create.length, 0);
    var d = Object.getOwnPropertyDescriptor(cc.Node.prototype, "setPosition");
    assert(d.writable && d.enumerable && !d.configurable, "setPosition is a method");
});

test("new makes an uninitialised node; arguments reach only _ctor", function () {
    var seen = null;
    cc.Node.prototype._ctor = function (a, b) { seen = [a, b]; };
    try {
        var n = new cc.Node(1, 2);
        assertEq(seen.join(), "1,2");
        assertEq(n.getTag(), -1);
        assert(!n.isRunning());
    } finally {
        delete cc.Node.prototype._ctor;
    }
    assert(cc.Node.create() instanceof cc.Node);
});

test("addChild picks its signature by count, then by what converts", function () {
    var parent = node();
    var cases = [
        // arguments after the child, expected z-order, tag, name
        [[], 0, -1, ""],
        [[3], 3, -1, ""],
        [[1, 5], 1, 5, ""],
        [[1, "5"], 1, 5, ""],
        [[2, "hero"], 2, -1, "hero"],
        [[null, 3], 0, 3, ""],
        [[4, true], 4, 1, ""],
    ];
    cases.forEach(function (c) {
        var child = node();
        parent.addChild.apply(parent, [child].concat(c[0]));
        var what = JSON.stringify(c[0]);
        assert(child.getParent() === parent, what);
        assertEq(child.getLocalZOrder(), c[1], what);
        assertEq(child.getTag(), c[2], what);
        assertEq(child.getName(), c[3], what);
    });
    var failing = [[5], [node(), "x"], [node(), 2, undefined], [undefined, 1], [node(), 1, 2, 3]];
    failing.forEach(function (args) {
        assertThrows(function () { parent.addChild.apply(parent, args); },
                     "js_cocos2dx_Node_addChild : wrong number of arguments", JSON.stringify(args));
    });
    assertThrows(function () { parent.addChild({}); }, "Invalid Native Object");
    assertThrows(function () { parent.addChild({}, 1, "a"); }, "Invalid Native Object");
});

test("children, parents and finding them", function () {
    var parent = node(), a = node("a"), b = node("b");
    assertEq(parent.getChildren().length, 0);
    assertEq(parent.getChildByTag(7), null);
    parent.addChild(a, 2, 7);
    parent.addChild(b, 1, "b");
    assert(parent.getChildByTag(7) === a);
    assert(parent.getChildByName("b") === b);
    assertEq(parent.getChildByName("zz"), null);
    var children = parent.getChildren();
    assertEq(children.length, 2);
    assert(children[0] === a && children[1] === b, "arrival order until sorted");
    children.pop();
    assertEq(parent.getChildrenCount(), 2, "the array is a copy");
    parent.sortAllChildren();
    assert(parent.getChildren()[0] === b, "sorted by z-order");
    parent.reorderChild(b, 5);
    parent.sortAllChildren();
    assert(parent.getChildren()[1] === b);
    assertEq(a.getParent(), parent);
    assertEq(parent.getParent(), null);
    assertEq(parent.getScene(), null);
    assertEq(typeof parent.getDescription(), "string");
});

test("setParent alone cannot move a child, nor close a loop", function () {
    // Each case starts from p holding c, with other apart.
    var cases = [
        ["let go by pointer, then adopt the old parent", function (p, c) { c.setParent(null); c.addChild(p); }],
        ["moved by pointer, then added there", function (p, c, other) { c.setParent(other); other.addChild(c); }],
        ["a grandchild adopts the root", function (p, c, other, g) { c.addChild(g); g.addChild(p); p.setParent(g); }],
        ["removed, pointed back, then adopts", function (p, c) { p.removeChild(c); c.setParent(p); c.addChild(p); }],
    ];
    cases.forEach(function (entry) {
        var p = node("p"), c = node("c"), other = node("other"), g = node("g");
        p.addChild(c);
        entry[1](p, c, other, g);
        [p, c, other, g].forEach(function (n) { n.setCameraMask(2); });
        assert(c.getParent() === p, entry[0]);
        assertEq(p.getParent(), null, entry[0]);
        assertEq(other.getChildrenCount(), 0, entry[0]);
        assertEq(c.getChildren().indexOf(p), -1, entry[0]);
    });
});

test("removing children: cleanup by default, none when asked", function () {
    var cleaned = [];
    var Tracked = cc.Node.extend({
        cleanup: function () { cleaned.push(this.getName()); this._super(); }
    });
    function tracked(name) { var t = new Tracked(); t.setName(name); return t; }
    var parent = node();
    var all = ["a", "b", "c", "d", "e", "f", "g"].map(function (n) { var t = tracked(n); parent.addChild(t, 0, n); return t; });
    parent.removeChild(all[0]);
    parent.removeChild(all[1], false);
    parent.removeChildByTag(123);
    parent.getChildByName("c").setTag(3);
    parent.removeChildByTag(3);
    parent.removeChildByName("d", false);
    all[4].removeFromParent();
    all[5].removeFromParent(false);
    assertEq(cleaned.join(), "a,c,e");
    parent.removeAllChildren(false);
    assertEq(cleaned.join(), "a,c,e", "no cleanup asked");
    assertEq(parent.getChildrenCount(), 0);
    parent.addChild(all[0]);
    parent.removeAllChildren();
    assertEq(cleaned.join(), "a,c,e,a");
    parent.removeChild(null);
});

test("counts and arguments that do not fit", function () {
    var n = node();
    var cases = [
        [function () { n.removeChild(); }, "js_cocos2dx_Node_removeChild : wrong number of arguments: 0, was expecting 1"],
        [function () { n.removeChild(n, true, 3); }, "js_cocos2dx_Node_removeChild : wrong number of arguments: 3, was expecting 1"],
        [function () { n.removeChild(5); }, "js_cocos2dx_Node_removeChild : Error processing arguments"],
        [function () { n.setCameraMask(); }, "js_cocos2dx_Node_setCameraMask : wrong number of arguments: 0, was expecting 1"],
        [function () { n.removeAllChildren(1, 2); }, "js_cocos2dx_Node_removeAllChildrenWithCleanup : wrong number of arguments"],
        [function () { n.removeFromParent(1, 2); }, "js_cocos2dx_Node_removeFromParentAndCleanup : wrong number of arguments"],
        [function () { n.getPosition(1, 2); }, "js_cocos2dx_Node_getPosition : wrong number of arguments"],
        [function () { n.getParent(1); }, "js_cocos2dx_Node_getParent : wrong number of arguments"],
        [function () { n.getChildren(1); }, "js_cocos2dx_Node_getChildren : wrong number of arguments"],
        [function () { cc.Node.create(1); }, "js_cocos2dx_Node_create : wrong number of arguments"],
        [function () { n.getVertexZ(1); }, "js_cocos2dx_Node_getPositionZ : wrong number of arguments: 1, was expecting 0"],
        [function () { n.setRotationX("a"); }, "js_cocos2dx_Node_setRotationSkewX : Error processing arguments"],
        [function () { n.setScale(NaN); }, "js_cocos2dx_Node_setScale : wrong number of arguments"],
        [function () { n.setScaleX(NaN); }, "js_cocos2dx_Node_setScaleX : Error processing arguments"],
        [function () { n.setPositionX(undefined); }, "js_cocos2dx_Node_setPositionX : Error processing arguments"],
        [function () { n.setPositionX("abc"); }, "js_cocos2dx_Node_setPositionX : Error processing arguments"],
        [function () { n.draw(1); }, "js_cocos2dx_Node_draw : wrong number of arguments"],
        [function () { n.visit(n, [], 0); }, "js_cocos2dx_Node_visit : wrong number of arguments"],
        [function () { n.getNodeToParentTransform(5); }, "js_cocos2dx_Node_getNodeToParentAffineTransform : wrong number of arguments"],
        [function () { n.getNodeToParentTransform3D(5); }, "js_cocos2dx_Node_getNodeToParentTransform : wrong number of arguments"],
        [function () { n.setNodeToParentTransform({}); }, "js_cocos2dx_Node_setNodeToParentTransform : Error processing arguments"],
        [function () { n.convertTouchToNodeSpace(1); }, "js_cocos2dx_Node_convertTouchToNodeSpace : Error processing arguments"],
        [function () { n.runAction(1); }, "js_cocos2dx_Node_runAction : Error processing arguments"],
        [function () { n.runAction({}); }, "Invalid Native Object"],
        [function () { n.stopActionsByFlags(NaN); }, "js_cocos2dx_Node_stopActionsByFlags : Error processing arguments"],
        [function () { n.isScheduled(undefined); }, "js_cocos2dx_Node_isScheduled : Error processing arguments"],
        [function () { n.getActionManager(1); }, "js_cocos2dx_Node_getActionManager : wrong number of arguments"],
        [function () { n.getScheduler(1); }, "js_cocos2dx_Node_getScheduler : wrong number of arguments"],
        [function () { n.setOnEnterCallback(); }, "js_cocos2dx_Node_setOnEnterCallback : wrong number of arguments: 0, was expecting 1"],
        [function () { n.getOnEnterCallback(1); }, "js_cocos2dx_Node_getOnEnterCallback : wrong number of arguments: 1, was expecting 0"],
        [function () { n.setonExitTransitionDidStartCallback(1, 2); },
         "js_cocos2dx_Node_setonExitTransitionDidStartCallback : wrong number of arguments: 2, was expecting 1"],
        [function () { n.enumerateChildren("a"); }, "js_cocos2dx_Node_enumerateChildren : wrong number of arguments: 1, was expecting 2"],
        [function () { n.addComponent(5); }, "js_cocos2dx_Node_addComponent : Error processing arguments"],
        [function () { n.addComponent({}); }, "Invalid Native Object"],
        [function () { n.removeComponent(undefined); }, "js_cocos2dx_Node_removeComponent : wrong number of arguments"],
        [function () { n.removeComponent(true); }, "js_cocos2dx_Node_removeComponent : wrong number of arguments"],
        [function () { n.removeComponent({}); }, "Invalid Native Object"],
        [function () { n.setUserObject(n, 1); }, "js_cocos2dx_Node_setUserObject : wrong number of arguments: 2, was expecting 1"],
        [function () { n.setPhysicsBody(3); }, "js_cocos2dx_Node_setPhysicsBody : Error processing arguments"],
        [function () { cc.Node.prototype.getTag.call(cc.Node.prototype); }, "js_cocos2dx_Node_getTag : Invalid Native Object"],
        [function () { cc.Node.prototype.getShaderProgram.call({}); }, "js_cocos2dx_Node_getGLProgram : Invalid Native Object"],
        [function () { cc.Node.prototype.getTag.call(Object.create(cc.Node.prototype)); }, "js_cocos2dx_Node_getTag : Invalid Native Object"],
        [function () { cc.Node.prototype.getNodeToParentTransform.call(5); },
         "js_cocos2dx_Node_getNodeToParentAffineTransform : Invalid Native Object"],
        // A paired object of another class is not a node.
        [function () { cc.Node.prototype.getTag.call(cc.director); }, "js_cocos2dx_Node_getTag : Invalid Native Object"],
        [function () { n.setParent(cc.director); }, "js_cocos2dx_Node_setParent : Error processing arguments"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("numbers: single precision, truncation, bytes and booleans", function () {
    var n = node();
    n.setRotation(0.1);
    assertEq(n.getRotation(), 0.10000000149011612);
    n.setPositionX("12");
    assertEq(n.getPositionX(), 12);
    n.setPositionX(null);
    assertEq(n.getPositionX(), 0);
    n.setPositionY(true);
    assertEq(n.getPositionY(), 1);
    n.setTag(7.9);
    assertEq(n.getTag(), 7);
    n.setTag(-7.9);
    assertEq(n.getTag(), -7);
    n.setLocalZOrder("3");
    assertEq(n.getLocalZOrder(), 3);
    n.setGlobalZOrder(0.5);
    assertEq(n.getGlobalZOrder(), 0.5);
    n.setOrderOfArrival(9);
    assertEq(n.getOrderOfArrival(), 9);
    [[255, 255], [256, 0], [300, 44], [-1, 255], [65537, 1], ["128", 128]].forEach(function (c) {
        n.setOpacity(c[0]);
        assertEq(n.getOpacity(), c[1], "opacity " + c[0]);
        assertEq(n.getDisplayedOpacity(), c[1], "displayed " + c[0]);
    });
    n.updateDisplayedOpacity(300);
    assertEq(n.getDisplayedOpacity(), Math.floor(128 * 44 / 255), "the parent's opacity is a byte too");
    [[undefined, false], [0, false], ["", false], [null, false], ["0", true], [{}, true], [2, true]].forEach(function (c) {
        n.setVisible(c[0]);
        assertEq(n.isVisible(), c[1], "visible " + describeValue(c[0]));
    });
    n.setCameraMask(65538);
    assertEq(n.getCameraMask(), 2);
});

test("geometry: names that reach other engine members, and fresh results", function () {
    var n = node();
    n.setVertexZ(5);
    assertEq(n.getVertexZ(), 5);
    assertEq(n.getPosition3D().z, 5, "the vertex z is the z position");
    n.setRotationX(30);
    assertEq(n.getRotationX(), 30);
    assertEq(n.getRotation(), 30, "the x skew of the rotation");
    assertEq(n.getRotation3D().x, 0, "not the rotation about x");
    n.setRotationY(10);
    assertEq(n.getRotationY(), 10);
    n.setRotation3D({x: 0, y: 0, z: 45});
    assertEq(n.getRotation(), 45);
    var q = n.getRotationQuat();
    assert("w" in q && "z" in q);
    n.setRotationQuat({x: 0, y: 0, z: 0, w: 1});
    assertEq(n.getRotation(), 0);
    n.setScale(2, 3);
    assertEq(n.getScaleX(), 2);
    assertEq(n.getScaleY(), 3);
    n.setScale(4);
    assertEq(n.getScale(), 4);
    assertEq(n.getScaleY(), 4);
    n.setScaleZ(2);
    assertEq(n.getScaleZ(), 2);
    n.setSkewX(10);
    n.setSkewY(20);
    assertEq(n.getSkewX() + n.getSkewY(), 30);
    n.setPosition3D({x: 1, y: 2, z: 3});
    var p = n.getPosition();
    assertEq(p.x + "," + p.y, "1,2");
    p.x = 99;
    assertEq(n.getPositionX(), 1, "a result is a copy");
    assert(n.getPosition() !== n.getPosition());
    n.setNormalizedPosition({x: 0.5, y: 0.25});
    assertEq(n.getNormalizedPosition().y, 0.25);
    n.ignoreAnchorPointForPosition(1);
    assertEq(n.isIgnoreAnchorPointForPosition(), true);
});

test("transforms: affine by default, matrices with 3D", function () {
    var parent = node(), child = node();
    parent.addChild(child);
    parent.setPosition(100, 0);
    child.setPosition(10, 20);
    var affine = child.getNodeToParentTransform();
    assertEq([affine.a, affine.b, affine.c, affine.d, affine.tx, affine.ty].join(), "1,0,0,1,10,20");
    assertEq(child.getNodeToParentTransform(null).tx, 110, "null: up to the world");
    assertEq(child.getNodeToParentTransform(parent).tx, 10);
    var m = child.getNodeToParentTransform3D();
    assertEq(m.length, 16);
    assertEq(m[12], 10);
    assertEq(child.getNodeToParentTransform3D(null)[12], 110);
    assertEq(child.getNodeToWorldTransform().tx, 110);
    assertEq(child.getNodeToWorldTransform3D()[12], 110);
    assertEq(child.getWorldToNodeTransform().tx, -110);
    assertEq(child.getWorldToNodeTransform3D()[12], -110);
    assertEq(child.getParentToNodeTransform().tx, -10);
    assertEq(child.getParentToNodeTransform3D()[12], -10);
    var w = child.convertToNodeSpace({x: 110, y: 20});
    assertEq(w.x + "," + w.y, "0,0");
    child.setContentSize(4, 4);
    child.setAnchorPoint(0.5, 0.5);
    w = child.convertToNodeSpaceAR({x: 110, y: 20});
    assertEq(w.x + "," + w.y, "0,0");
    var box = child.getBoundingBox();
    assertEq([box.x, box.y, box.width, box.height].join(), "8,18,4,4");
    var scale = [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
    child.setNodeToParentTransform(scale);
    assertEq(child.getNodeToParentTransform().a, 2);
    child.updateTransform();
    assertEq(child.convertTouchToNodeSpace(null).x, 0);
});

test("colour cascades through the generated methods", function () {
    var parent = node(), child = node();
    parent.addChild(child);
    parent.setCascadeColorEnabled(true);
    parent.setCascadeOpacityEnabled(true);
    assertEq(parent.isCascadeColorEnabled() && parent.isCascadeOpacityEnabled(), true);
    parent.setColor({r: 128, g: 255, b: 0});
    parent.setOpacity(128);
    assertEq(child.getDisplayedColor().r, 128);
    assertEq(child.getDisplayedColor().b, 0);
    assertEq(child.getColor().b, 255);
    assertEq(child.getDisplayedOpacity(), 128);
    child.updateDisplayedColor({r: 0, g: 0, b: 0});
    assertEq(child.getDisplayedColor().g, 0);
    child.setOpacityModifyRGB(true);
    assertEq(child.isOpacityModifyRGB(), false, "a plain node has nothing to premultiply");
});

test("drawing state and services", function () {
    var parent = node(), child = node();
    parent.addChild(child);
    assertEq(parent.getShaderProgram(), null);
    parent.setShaderProgram(null);
    assertEq(parent.getGLProgramState(), null);
    parent.draw();
    parent.draw(null, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 0);
    parent.visit();
    parent.visit(null, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 0);
    parent.setCameraMask(2);
    assertEq(child.getCameraMask(), 2, "children too by default");
    parent.setCameraMask(4, false);
    assertEq(parent.getCameraMask(), 4);
    assertEq(child.getCameraMask(), 2);
    var director = cc.director;
    assert(parent.getScheduler() === director.getScheduler());
    assert(parent.getActionManager() === director.getActionManager());
    assert(parent.getEventDispatcher() === director.getEventDispatcher());
    // A node always keeps its services.
    parent.setScheduler(null);
    parent.setActionManager(null);
    parent.setEventDispatcher(null);
    assert(parent.getScheduler() === director.getScheduler());
    assert(parent.getActionManager() === director.getActionManager());
    assert(parent.getEventDispatcher() === director.getEventDispatcher());
    parent.setScheduler(director.getScheduler());
    assertEq(parent.isScheduled("nothing"), false);
    parent.update(0.5);
    // Actions: null is refused, and a fresh node runs none.
    assertEq(parent.runAction(null), null);
    assertEq(parent.getActionByTag(1), null);
    assertEq(parent.getNumberOfRunningActions(), 0);
    parent.stopAction(null);
    parent.stopActionByTag(1);
    parent.stopAllActionsByTag(1);
    parent.stopActionsByFlags(-1);
    parent.stopAllActions();
    assertEq(parent.init(), true);
});

test("components, user object and physics body", function () {
    var n = node();
    assertEq(n.addComponent(null), false);
    var c = new cc.Component();
    assertEq(n.addComponent(c), true);
    assertEq(n.addComponent(c), false, "a component has one owner");
    assert(n.getComponent("") === c, "found by its (empty) name");
    assertEq(n.getComponent("nope"), null);
    assertEq(n.removeComponent(c), true);
    assertEq(n.removeComponent(c), false);
    n.addComponent(c);
    assertEq(n.removeComponent(12), false, "a number is a name");
    assertEq(n.removeComponent(""), true);
    assertEq(n.removeComponent(null), false);
    n.addComponent(c);
    n.removeAllComponents();
    assertEq(n.getComponent(""), null);
    n.setUserObject(c);
    n.setUserObject(null);
    assertEq(n.getPhysicsBody(), null);
    n.setPhysicsBody(c);
    assertEq(n.getPhysicsBody(), null, "a plain component is no physics body");
    n.setPhysicsBody(null);
});

test("callback getters give null; setters take any value", function () {
    var n = node();
    n.setOnEnterCallback(function () {});
    assertEq(n.getOnEnterCallback(), null);
    assertEq(n.getOnExitCallback(), null);
    assertEq(n.getonEnterTransitionDidFinishCallback(), null);
    assertEq(n.getonExitTransitionDidStartCallback(), null);
    [undefined, null, 5, {}].forEach(function (v) {
        assertEq(n.setOnEnterCallback(v), undefined);
        assertEq(n.setOnExitCallback(v), undefined);
    });
});

test("enumerateChildren calls back with the found node until told to stop", function () {
    var parent = node(), calls = [];
    ["a1", "a2", "b1", "a3"].forEach(function (name) { parent.addChild(node(name)); });
    var results = { a1: "", a2: 1, a3: true };
    parent.enumerateChildren("a.*", function (child) {
        assert(this === parent, "called on the node it was given to");
        assertEq(arguments.length, 1);
        calls.push(child.getName());
        return results[child.getName()];
    });
    assertEq(calls.join(), "a1,a2", "a truthy answer stops the search");
    calls = [];
    parent.enumerateChildren("a.*", function (child) {
        calls.push(child.getName());
        if (child.getName() === "a1") throw new Error("thrown while enumerating");
        return {};
    });
    assertEq(calls.join(), "a1,a2", "a throwing call answers false");
    var called = false;
    assertThrows(function () { parent.enumerateChildren(undefined, function () { called = true; }); },
                 "js_cocos2dx_Node_enumerateChildren : Error processing arguments");
    assertEq(called, false);
    [undefined, null, 5, {}].forEach(function (v) { parent.enumerateChildren("a1", v); });
    parent.enumerateChildren(12, function () { called = true; });
    assertEq(called, false, "no child is named 12");
});

test("enumerateChildren answers patterns that would exhaust a backtracking matcher", function () {
    var parent = node();
    parent.addChild(node(new Array(27).join("a")));
    parent.addChild(node(new Array(1001).join("a")));
    [new Array(20001).join("(") + new Array(20001).join(")"), "(a*)*b", ".*.*.*b"].forEach(function (pattern) {
        var calls = 0;
        parent.enumerateChildren(pattern, function () { calls++; return false; });
        assertEq(calls, 0, pattern.slice(0, 8));
    });
});

// --- the hand-written natives -------------------------------------------------

test("every point setter refuses a NaN component alike, and keeps its point", function () {
    var n = node(), gradient = new cc.LayerGradient();
    n.setPosition(1, 2);
    n.setAnchorPoint(0.25, 0.75);
    n.setNormalizedPosition({x: 0.5, y: 0.5});
    gradient.setVector({x: 0.5, y: 0.5});
    var setters = [
        [n, "setPosition", "getPosition", "Error processing arguments"],
        [n, "setAnchorPoint", "getAnchorPoint", "Error processing arguments"],
        [n, "setNormalizedPosition", "getNormalizedPosition",
         "js_cocos2dx_Node_setNormalizedPosition : Error processing arguments"],
        [gradient, "setVector", "getVector", "js_cocos2dx_LayerGradient_setVector : Error processing arguments"],
    ];
    [{x: NaN, y: 1}, {x: 1, y: NaN}, {x: 1}, {y: 1}, {x: "a", y: 1}].forEach(function (point) {
        setters.forEach(function (s) {
            var before = JSON.stringify(s[0][s[2]]());
            assertThrows(function () { s[0][s[1]](point); }, s[3], s[1] + " " + JSON.stringify(point));
            assertEq(JSON.stringify(s[0][s[2]]()), before, s[1] + " keeps its point");
        });
    });
    ["setPosition", "setAnchorPoint"].forEach(function (name) {
        assertThrows(function () { n[name](NaN, 1); }, "Error processing arguments", name + " of two numbers");
    });
});

test("setPosition, setAnchorPoint and setContentSize take one structure or two numbers", function () {
    var a = node(), b = node();
    a.setPosition(10, 20);
    b.setPosition({x: 10, y: 20});
    assertEq(JSON.stringify(a.getPosition()), JSON.stringify(b.getPosition()));
    a.setPosition("3", null);
    assertEq(JSON.stringify(a.getPosition()), '{"x":3,"y":0}');
    a.setContentSize({width: 5});
    assertEq(a.getContentSize().width, 5);
    assert(isNaN(a.getContentSize().height), "a missing height is NaN");
    a.setContentSize(8, 6);
    a.setAnchorPoint(0.5, 0.5);
    assertEq(JSON.stringify(a.getAnchorPointInPoints()), '{"x":4,"y":3}');
    a.setAnchorPoint({x: 1, y: 0});
    assertEq(a.getAnchorPoint().x, 1);
    var cases = [
        [function () { a.setPosition(); }, "wrong number of arguments: 0, was expecting 1"],
        [function () { a.setPosition(1, 2, 3); }, "wrong number of arguments: 3, was expecting 1"],
        [function () { a.setAnchorPoint(); }, "wrong number of arguments: 0, was expecting 1"],
        [function () { a.setContentSize(5, "a"); }, "Error processing arguments"],
        [function () { a.setPosition(5); }, "Error processing arguments"],
        [function () { a.setPosition(undefined, 1); }, "Error processing arguments"],
        [function () { a.setContentSize(null); }, "Error processing arguments"],
        [function () { cc.Node.prototype.setPosition.call({}, 1, 2); }, "Invalid Native Object"],
        [function () { cc.Node.prototype.setContentSize.call(3, {width: 1, height: 1}); }, "Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("setColor takes one colour, each component cut to a byte", function () {
    var n = node();
    n.setColor({r: 300, g: -1, b: 2});
    assertEq(JSON.stringify(n.getColor()), '{"r":44,"g":255,"b":2}');
    var cases = [
        [function () { n.setColor(); }, "js_cocos2dx_Node_setColor : wrong number of arguments: 0, was expecting 1"],
        [function () { n.setColor({}, {}); }, "js_cocos2dx_Node_setColor : wrong number of arguments: 2, was expecting 1"],
        [function () { n.setColor(5); }, "js_cocos2dx_Node_setColor : Error processing arguments"],
        [function () { cc.Node.prototype.setColor.call({}, {r: 1, g: 1, b: 1}); }, "js_cocos2dx_Node_setColor : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("convertToWorldSpace and its AR form: the origin unless given a point", function () {
    var parent = node(), child = node();
    parent.addChild(child);
    parent.setPosition(100, 50);
    child.setPosition(10, 20);
    child.setContentSize(4, 2);
    child.setAnchorPoint(0.5, 0.5);
    assertEq(JSON.stringify(child.convertToWorldSpace()), '{"x":108,"y":69}');
    assertEq(JSON.stringify(child.convertToWorldSpace({x: 2, y: 1})), '{"x":110,"y":70}');
    assertEq(JSON.stringify(child.convertToWorldSpaceAR()), '{"x":110,"y":70}');
    assertEq(JSON.stringify(child.convertToWorldSpaceAR({x: 1, y: 1})), '{"x":111,"y":71}');
    var cases = [
        [function () { child.convertToWorldSpace({x: 1}); }, "js_cocos2dx_CCNode_convertToWorldSpace : Error processing arguments"],
        [function () { child.convertToWorldSpace(1, 2); },
         "js_cocos2dx_CCNode_convertToWorldSpace : wrong number of arguments: 2, was expecting 0 or 1"],
        [function () { child.convertToWorldSpaceAR(null); }, "js_cocos2dx_CCNode_convertToWorldSpaceAR : Error processing arguments"],
        [function () { child.convertToWorldSpaceAR(1, 2, 3); },
         "js_cocos2dx_CCNode_convertToWorldSpaceAR : wrong number of arguments: 3, was expecting 0 or 1"],
        [function () { cc.Node.prototype.convertToWorldSpace.call({}); }, "js_cocos2dx_CCNode_convertToWorldSpace : Invalid Native Object"],
        [function () { cc.Node.prototype.convertToWorldSpaceAR.call({}); }, "js_cocos2dx_CCNode_convertToWorldSpaceAR : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("setAdditionalTransform takes a matrix or an affine transform", function () {
    var n = node();
    n.setAdditionalTransform([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 0, 1]);
    assertEq(n.getNodeToParentTransform().tx, 7);
    n.setAdditionalTransform({a: 2, b: 0, c: 0, d: 2, tx: 0, ty: 5});
    var t = n.getNodeToParentTransform();
    assertEq(t.a + "," + t.ty, "2,5");
    var cases = [
        [function () { n.setAdditionalTransform(); }, "js_cocos2dx_Node_setAdditionalTransform : wrong number of arguments"],
        [function () { n.setAdditionalTransform(undefined); }, "js_cocos2dx_Node_setAdditionalTransform : wrong number of arguments"],
        [function () { n.setAdditionalTransform([], []); }, "js_cocos2dx_Node_setAdditionalTransform : wrong number of arguments"],
        [function () { n.setAdditionalTransform(["x"]); }, "not supported type in matrix"],
        [function () { cc.Node.prototype.setAdditionalTransform.call({}, []); },
         "js_cocos2dx_Node_setAdditionalTransform : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
    assertEq(n.getNodeToParentTransform().ty, 5, "a failed call changes nothing");
});

test("retain and release", function () {
    var n = node();
    n.retain();
    n.release();
    assertThrows(function () { cc.Node.prototype.retain.call({}); }, "js_cocos2dx_retain : Invalid Native Object");
});

// --- running: callbacks, the life cycle and the end of unretained nodes ----------

var journal = [];
var kept = node("kept");
kept.retain();
var dropped = node("dropped");

var Tracked = cc.Node.extend({
    onEnter: function () { journal.push(this.getName() + ".onEnter"); this._super(); },
    onEnterTransitionDidFinish: function () { journal.push(this.getName() + ".didFinish"); this._super(); },
    onExitTransitionDidStart: function () { journal.push(this.getName() + ".didStart"); this._super(); },
    onExit: function () { journal.push(this.getName() + ".onExit"); this._super(); },
    cleanup: function () { journal.push(this.getName() + ".cleanup"); this._super(); }
});

function later(scene, body) {
    scene.scheduleOnce(body, 0);
}

var Stage = cc.Scene.extend({
    onEnter: function () {
        this._super();
        var scene = this;
        later(scene, function () {
            test("the scene runs and knows its nodes", function () {
                assert(cc.director.getRunningScene() === scene);
                assert(scene.isRunning());
                var child = node();
                scene.addChild(child);
                assert(child.getScene() === scene);
                assert(child.isRunning());
            });

            test("life-cycle callbacks run with their node as this", function () {
                var n = node("cb"), seen = [];
                function record(what) {
                    return function () {
                        assert(this === n, what + " runs on its node");
                        assertEq(arguments.length, 0);
                        seen.push(what);
                        return "ignored";
                    };
                }
                n.setOnEnterCallback(record("enter"));
                n.setOnExitCallback(record("exit"));
                n.setonEnterTransitionDidFinishCallback(record("didFinish"));
                n.setonExitTransitionDidStartCallback(record("didStart"));
                scene.addChild(n);
                n.removeFromParent();
                assertEq(seen.join(), "enter,didFinish,didStart,exit");
                n.setOnEnterCallback(null);
                scene.addChild(n);
                assertEq(seen.join(), "enter,didFinish,didStart,exit,didFinish", "null clears it");
                n.removeFromParent();
            });

            test("a throwing callback is reported and the node still enters", function () {
                var n = node();
                n.setOnEnterCallback(function () { throw new Error("thrown by an enter callback"); });
                scene.addChild(n);
                assert(n.isRunning());
                n.removeFromParent();
            });

            test("script overrides receive the engine's life-cycle events", function () {
                var t = new Tracked();
                t.setName("t");
                var inner = new Tracked();
                inner.setName("inner");
                t.addChild(inner);
                scene.addChild(t);
                assert(t.isRunning() && inner.isRunning(), "the super calls did the engine's work");
                t.removeFromParent();
                assertEq(journal.join(), "t.onEnter,inner.onEnter,t.didFinish,inner.didFinish," +
                         "t.didStart,inner.didStart,t.onExit,inner.onExit,t.cleanup,inner.cleanup");
                assert(!inner.isRunning());
            });

            test("calling a life-cycle method from a script does the engine's work", function () {
                var n = node();
                n.onEnter();
                assert(n.isRunning());
                n.onExit();
                assert(!n.isRunning());
                n.cleanup();
                assertThrows(function () { cc.Node.prototype.onEnter.call({}); }, "js_cocos2dx_Node_onEnter : Invalid Native Object");
            });

            // Held only by the scene from the next frame on.
            var holder = node("holder"), parent = node("parent");
            holder.addChild(node("c1"));
            holder.addChild(node("c2"));
            scene.addChild(holder);
            scene.addChild(parent);
            // Goes at the end of this frame; its component's hook reaches it
            // while it is being destroyed.
            var doomed = node("doomed"), seenByHook = [];
            var component = new cc.Component();
            component.onRemove = function () { seenByHook.push(doomed.getName()); };
            doomed.addComponent(component);

            later(scene, function () {
                test("a node that a callback lets go of lives to the end of the call", function () {
                    var seen = [];
                    holder.enumerateChildren("c.", function (child) {
                        holder.removeFromParent();
                        seen.push(child.getName());
                        return false;
                    });
                    assertEq(seen.join(), "c1,c2");
                    assertThrows(function () { holder.getTag(); }, "js_cocos2dx_Node_getTag : Invalid Native Object");
                    var child = node();
                    child.setOnEnterCallback(function () { parent.removeFromParent(); });
                    parent.addChild(child);
                    assertThrows(function () { parent.getTag(); }, "js_cocos2dx_Node_getTag : Invalid Native Object");
                    assertEq(child.getParent(), null);
                });

                test("a script reaching a node from its destructor's hooks does not prolong it", function () {
                    assertEq(seenByHook.join(), "doomed");
                    assertThrows(function () { doomed.getName(); }, "js_cocos2dx_Node_getName : Invalid Native Object");
                });

                test("a node nobody kept ends with its frame; its object is unpaired", function () {
                    assertThrows(function () { dropped.getTag(); }, "js_cocos2dx_Node_getTag : Invalid Native Object");
                    assertThrows(function () { dropped.setPosition(1, 2); }, "Invalid Native Object");
                    assertEq(kept.getName(), "kept");
                    kept.release();
                });
                done();
            });
        });
    }
});

cc.director.runWithScene(new Stage());
