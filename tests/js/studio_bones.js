// gc-each-frame-too
// ccs.BoneNode and ccs.SkeletonNode: skins and their display, child and sub
// bones, skin groups, blending and the debug draw's values, the overloads and
// their messages, and script subclasses.

function named(name, visible) {
    var n = new cc.Sprite();
    n.setName(name);
    if (visible !== undefined) n.setVisible(visible);
    return n;
}
function names(nodes) { return nodes.map(function (n) { return n.getName(); }).join(); }

// A bone with skins "a", "3" and "b", "a" showing.
function boneWithSkins() {
    var bone = ccs.BoneNode.create();
    bone.addSkin(named("a"), true, true);
    bone.addSkin(named("3"), false);
    bone.addSkin(named("b"), false);
    return bone;
}

test("addSkin: skins become children, shown or hidden as asked", function () {
    var bone = ccs.BoneNode.create();
    var a = named("a"), b = named("b"), c = named("c");
    bone.addSkin(a, true);
    bone.addSkin(b, true);          // shown beside a
    assertEq(names(bone.getVisibleSkins()), "a,b");
    bone.addSkin(c, true, true);    // shown alone
    assertEq(names(bone.getSkins()), "a,b,c");
    assertEq(names(bone.getVisibleSkins()), "c");
    assert(c.getParent() === bone && bone.getChildren().length === 3);
    bone.addSkin(named("hidden"), false, true);
    assertEq(names(bone.getVisibleSkins()), "c");
    bone.addSkin(c, true, true);    // a skin already: nothing changes
    bone.addSkin(null, true);       // a null skin reaches the engine, which adds nothing
    assertEq(bone.getSkins().length, 4);
    var elsewhere = named("elsewhere");
    new cc.Node().addChild(elsewhere);
    bone.addSkin(elsewhere, true);  // it has a parent: no skin
    assertEq(bone.getSkins().length, 4);
    bone.removeChild(a);            // a skin taken from the children is one no longer
    assertEq(names(bone.getSkins()), "b,c,hidden");
});

// [arguments, visible skins after, or the message]
var DISPLAY_SKIN = [
    [["b", true], "b"],
    [["b", false], "a,b"],
    [[3, true], "3"],                    // a number is a skin name
    [["none", true], ""],                // no skin of that name: all hidden
    [[null, true], ""],                  // a null skin: the others hidden
    [[null, false], "a"],                // ... or nothing at all
    [[undefined, true], "js_cocos2dx_studio_BoneNode_displaySkin : wrong number of arguments"],
    [[true, true], "js_cocos2dx_studio_BoneNode_displaySkin : wrong number of arguments"],
    [["a"], "js_cocos2dx_studio_BoneNode_displaySkin : wrong number of arguments"],
    [[{}, true], "Invalid Native Object"],
];

test("displaySkin: by name (numbers too) or node, null a null skin, undefined refused", function () {
    DISPLAY_SKIN.forEach(function (c) {
        var bone = boneWithSkins();
        var before = names(bone.getVisibleSkins());
        var call = function () { bone.displaySkin.apply(bone, c[0]); };
        if (/ : |Invalid/.test(c[1])) {
            assertThrows(call, c[1], JSON.stringify(c[0]));
            assertEq(names(bone.getVisibleSkins()), before, "unchanged after " + c[1]);
        } else {
            call();
            assertEq(names(bone.getVisibleSkins()), c[1], String(c[0]));
        }
    });
    var bone = boneWithSkins();
    bone.displaySkin(bone.getSkins()[2], false);  // by node
    assertEq(names(bone.getVisibleSkins()), "a,b");
});

var ADD_SKIN_FAILS = [
    [[named("x")], "js_cocos2dx_studio_BoneNode_addSkin : wrong number of arguments"],
    [[5, true, true], "js_cocos2dx_studio_BoneNode_addSkin : wrong number of arguments"],
    [["x", true], "js_cocos2dx_studio_BoneNode_addSkin : wrong number of arguments"],
    [[undefined, true], "js_cocos2dx_studio_BoneNode_addSkin : wrong number of arguments"],
    [[named("x"), true, true, true], "js_cocos2dx_studio_BoneNode_addSkin : wrong number of arguments"],
    [[{}, true], "Invalid Native Object"],
];

test("addSkin refuses one argument and a skin that is no node", function () {
    var bone = ccs.BoneNode.create();
    ADD_SKIN_FAILS.forEach(function (c) {
        assertThrows(function () { bone.addSkin.apply(bone, c[0]); }, c[1], String(c[0]));
    });
    assertEq(bone.getSkins().length, 0);
});

test("the visible skins' rectangle is their union in the bone's space", function () {
    var bone = ccs.BoneNode.create();
    var r = bone.getVisibleSkinsRect();
    assertEq([r.x, r.y, r.width, r.height].join(), "0,0,0,0");
    var one = new cc.Node(), two = new cc.Node(), off = new cc.Node();
    one.setContentSize(10, 10); one.setPosition(5, 5);
    two.setContentSize(4, 20); two.setPosition(30, -10);
    off.setContentSize(1000, 1000);
    bone.addSkin(one, true);
    bone.addSkin(two, true);
    bone.addSkin(off, false);
    r = bone.getVisibleSkinsRect();
    assertEq([r.x, r.y, r.width, r.height].join(), "5,-10,29,25");
});

test("child bones, all sub-bones and sub-skins, and the root skeleton", function () {
    var skeleton = ccs.SkeletonNode.create();
    var arm = ccs.BoneNode.create(30), hand = ccs.BoneNode.create(), leg = ccs.BoneNode.create();
    arm.setName("arm"); hand.setName("hand"); leg.setName("leg");
    skeleton.addChild(arm);
    skeleton.addChild(new cc.Node());  // not a bone
    skeleton.addChild(leg);
    arm.addChild(hand);
    arm.addSkin(named("sleeve"), true);
    hand.addSkin(named("glove"), true);
    assertEq(names(skeleton.getChildBones()), "arm,leg");
    assertEq(names(skeleton.getAllSubBones()), "arm,hand,leg");
    assertEq(names(skeleton.getAllSubSkins()), "sleeve,glove");
    assertEq(names(arm.getAllSubSkins()), "glove");
    assert(hand.getRootSkeletonNode() === skeleton);
    assert(skeleton.getRootSkeletonNode() === skeleton);
    assertEq(ccs.BoneNode.create().getRootSkeletonNode(), null);
    var map = skeleton.getAllSubBonesMap();
    assertEq(Object.keys(map).sort().join(), "arm,hand,leg");
    assert(map.hand === hand);
    assert(skeleton.getBoneNode("hand") === hand);
    assertEq(skeleton.getBoneNode("nobody"), null);
    assertEq(skeleton.getBoneNode(""), null);
    arm.removeChild(hand);
    assertEq(skeleton.getBoneNode("hand"), null);
    assertEq(arm.getDebugDrawLength(), 30, "create(length) sets the debug length");
    assertThrows(function () { arm.getChildBones(1); },
                 "js_cocos2dx_studio_BoneNode_getChildBones : wrong number of arguments");
    assertThrows(function () { arm.getSkins(1); }, "js_cocos2dx_studio_BoneNode_getSkins : wrong number of arguments");
});

// A skeleton with bones "arm" (skins "a0", "a1") and "leg" (skins "l0", "l1"),
// the first skins showing.
function dressedSkeleton() {
    var skeleton = ccs.SkeletonNode.create();
    ["arm", "leg"].forEach(function (name) {
        var bone = ccs.BoneNode.create();
        bone.setName(name);
        bone.addSkin(named(name[0] + "0"), true, true);
        bone.addSkin(named(name[0] + "1"), false);
        skeleton.addChild(bone);
    });
    return skeleton;
}
function shown(skeleton) { return names(skeleton.getAllSubSkins().filter(function (s) { return s.isVisible(); })); }

var CHANGE_SKINS = [
    // [argument, skins shown after, or the message]
    ["sporty", "a1,l1"],
    ["missing", "a0,l0"],
    [{arm: "a1", leg: 1}, "a1,l0"],            // only string values are kept
    [{arm: "a1", nobody: "x"}, "a1,l0"],
    [null, "a0,l0"],                           // the empty map
    [undefined, "a0,l0"],
    [7, "a0,l0"],                              // a group named "7"
    [true, "js_cocos2dx_studio_SkeletonNode_changeSkins : wrong number of arguments"],
];

test("changeSkins: a group name, else a map; null and undefined are the empty map", function () {
    CHANGE_SKINS.forEach(function (c) {
        var skeleton = dressedSkeleton();
        skeleton.addSkinGroup("sporty", {arm: "a1", leg: "l1"});
        skeleton.addSkinGroup("7", null);
        if (/ : /.test(c[1])) {
            assertThrows(function () { skeleton.changeSkins(c[0]); }, c[1], String(c[0]));
        } else {
            skeleton.changeSkins(c[0]);
            assertEq(shown(skeleton), c[1], JSON.stringify(c[0]));
        }
    });
    var skeleton = dressedSkeleton();
    var map = ["l1"];
    map.arm = "a1";  // an index property is skipped, a named one kept
    skeleton.changeSkins(map);
    assertEq(shown(skeleton), "a1,l0");
    assertThrows(function () { skeleton.changeSkins(); },
                 "js_cocos2dx_studio_SkeletonNode_changeSkins : wrong number of arguments");
});

test("addSkinGroup: null is the empty map, a number or a string is refused", function () {
    var skeleton = dressedSkeleton();
    skeleton.addSkinGroup("casual", {leg: "l1"});
    skeleton.addSkinGroup("casual", null);       // replaced by an empty group
    skeleton.changeSkins("casual");
    assertEq(shown(skeleton), "a0,l0");
    [[["g", 1], "js_cocos2dx_studio_SkeletonNode_addSkinGroup : Error processing arguments"],
     [["g", "arm"], "js_cocos2dx_studio_SkeletonNode_addSkinGroup : Error processing arguments"],
     [[{}, {leg: "l1"}], "js_cocos2dx_studio_SkeletonNode_addSkinGroup : Error processing arguments"],
     [["g"], "js_cocos2dx_studio_SkeletonNode_addSkinGroup : wrong number of arguments: 1, was expecting 2"],
    ].forEach(function (c) {
        assertThrows(function () { skeleton.addSkinGroup.apply(skeleton, c[0]); }, c[1], String(c[0]));
    });
    skeleton.addSkinGroup(5, {leg: "l1"});       // a number names a group
    skeleton.changeSkins("5");
    assertEq(shown(skeleton), "a0,l1");
});

test("BoneNode.create: an int length or nothing; anything else refused", function () {
    assert(ccs.BoneNode.create() instanceof ccs.BoneNode);
    assertEq(ccs.BoneNode.create("12").getDebugDrawLength(), 12);
    assert(ccs.SkeletonNode.create() instanceof ccs.SkeletonNode);
    [["abc"], [1, 2], [{}]].forEach(function (args) {
        assertThrows(function () { ccs.BoneNode.create.apply(ccs.BoneNode, args); },
                     "js_cocos2dx_studio_BoneNode_create : wrong number of arguments", String(args));
    });
    assertThrows(function () { ccs.SkeletonNode.create(1); },
                 "js_cocos2dx_studio_SkeletonNode_create : wrong number of arguments");
});

test("debug draw values; the colour goes through the 0-255 scale", function () {
    var bone = ccs.BoneNode.create();
    assertEq(bone.isDebugDrawEnabled(), false);
    bone.setDebugDrawEnabled(1);
    assertEq(bone.isDebugDrawEnabled(), true);
    bone.setDebugDrawLength(42.5);
    bone.setDebugDrawWidth(3);
    assertEq(bone.getDebugDrawLength(), 42.5);
    assertEq(bone.getDebugDrawWidth(), 3);
    bone.setDebugDrawColor({r: 255, g: 0, b: 0, a: 127.5});
    var c = bone.getDebugDrawColor();
    assertEq([c.r, c.g, c.b, c.a].join(), "255,0,0,127");
    assertThrows(function () { bone.setDebugDrawLength("long"); },
                 "js_cocos2dx_studio_BoneNode_setDebugDrawLength : Error processing arguments");
    assertThrows(function () { bone.setDebugDrawLength(NaN); },
                 "js_cocos2dx_studio_BoneNode_setDebugDrawLength : Error processing arguments");
    assertThrows(function () { bone.setDebugDrawColor(5); },
                 "js_cocos2dx_studio_BoneNode_setDebugDrawColor : Error processing arguments");
    assertEq(bone.getDebugDrawLength(), 42.5, "a refused call changes nothing");
});

test("the blend function reaches the skins, those added later too", function () {
    var bone = ccs.BoneNode.create();
    var early = named("early");
    bone.addSkin(early, true);
    bone.setBlendFunc({src: 1, dst: 1});  // gl.ONE, gl.ONE
    var late = named("late");
    bone.addSkin(late, true);
    [bone, early, late].forEach(function (n) {
        var b = n.getBlendFunc();
        assertEq([b.src, b.dst].join(), "1,1", n.getName());
    });
});

test("extend subclasses of SkeletonNode and BoneNode pair their own engine nodes", function () {
    var Body = ccs.SkeletonNode.extend({
        ctor: function (tag) { this._super(tag); },
        _ctor: function (tag) { this.setTag(tag); },
        dress: function () { this.addSkinGroup("plain", {}); return this; },
    });
    var one = new Body(3), two = new Body(4);
    assert(one instanceof ccs.SkeletonNode && one instanceof ccs.BoneNode && __isObjectValid(one));
    assertEq(one.getTag(), 3);
    assertEq(two.getTag(), 4);
    var bone = ccs.BoneNode.create();
    one.addChild(bone);
    assert(bone.getRootSkeletonNode() === one, "the engine skeleton comes back as the subclass's object");
    assert(one.dress() === one);
    var Limb = ccs.BoneNode.extend({});
    var limb = new Limb();
    two.addChild(limb);
    assert(two.getChildBones()[0] === limb);
});

test("`this` of another class fails with the native's name", function () {
    [[function () { ccs.BoneNode.prototype.getSkins.call(new cc.Node()); },
      "js_cocos2dx_studio_BoneNode_getSkins : Invalid Native Object"],
     [function () { ccs.SkeletonNode.prototype.getBoneNode.call(ccs.BoneNode.create(), "x"); },
      "js_cocos2dx_studio_SkeletonNode_getBoneNode : Invalid Native Object"],
     [function () { ccs.BoneNode.prototype.addSkin.call({}, null, true); },
      "js_cocos2dx_studio_BoneNode_addSkin : Invalid Native Object"],
    ].forEach(function (c) { assertThrows(c[0], c[1]); });
});

// Drawn with its debug shape and a skin on, in a running scene for a few
// frames: nothing to see here but that nothing breaks (tests/gl reads the
// pixels back).
var scene = new cc.Scene();
var skeleton = dressedSkeleton();
skeleton.setDebugDrawEnabled(true);
skeleton.getBoneNode("arm").setDebugDrawEnabled(true);
skeleton.setPosition(100, 100);
scene.addChild(skeleton);
cc.director.runWithScene(scene);
var frames = 0;
scene.schedule(function () {
    if (++frames < 5) return;
    test("a skeleton drawn for frames keeps its bones", function () {
        assertEq(names(skeleton.getAllSubBones()), "arm,leg");
    });
    done();
}, 0);
