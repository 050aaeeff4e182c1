// gc-each-frame-too
// fixture: spine
// The generated rows log under the module's file:
// expect-stdout: jsb: ERROR: File ..\auto\jsb_cocos2dx_spine_auto: Line:
// expect-stdout: js_cocos2dx_spine_SkeletonRenderer_initWithData : Error processing arguments
// the hand-written ones under their own, with the bare texts:
// expect-stdout: jsb: ERROR: File ..\manual\spine\jsb_cocos2dx_spine_manual: Line:
// expect-stdout: Error processing arguments
// and the runtime names an animation it lacks:
// expect-stdout: Spine: Animation not found: fly
// The spine module: its two classes, their constructors, "ctor" and
// "create" forms, the rows that always fail, the hand-written natives and
// the plain objects the runtime's records become. Runs against the walker
// fixture's bones root > hip > leg, a slot "body", animations "walk" (an
// event "step" at 0.5 s) and "jump".

var FILES = ["walker.json", "walker.atlas"];
function walker() { return new sp.SkeletonAnimation(FILES[0], FILES[1]); }

test("sp holds Skeleton under cc.Node and SkeletonAnimation under it", function () {
    assertEq(Object.getOwnPropertyNames(sp).join(), "Skeleton,SkeletonAnimation");
    assert(Object.getPrototypeOf(sp.Skeleton.prototype) === cc.Node.prototype);
    assert(Object.getPrototypeOf(sp.SkeletonAnimation.prototype) === sp.Skeleton.prototype);
    assertEq(sp.Skeleton.prototype.__nativeObj, true);
    // Only the animation node is extended by scripts, with a "ctor" of its own.
    assertEq(sp.SkeletonAnimation.extend, cc.Class.extend);
    assertEq(sp.Skeleton.hasOwnProperty("extend"), false);
    assertEq(sp.SkeletonAnimation.prototype.hasOwnProperty("ctor"), true);
    assertEq(sp.Skeleton.prototype.hasOwnProperty("ctor"), false);
});

// [object, name, declared count]
var LENGTHS = [
    [sp.Skeleton, "create", 2], [sp.SkeletonAnimation, "create", 2],
    [sp.Skeleton.prototype, "setAttachment", 2], [sp.Skeleton.prototype, "setSkin", 1],
    [sp.Skeleton.prototype, "initWithFile", 2], [sp.Skeleton.prototype, "initWithData", 1],
    [sp.Skeleton.prototype, "drawSkeleton", 2], [sp.Skeleton.prototype, "getSkeleton", 0],
    [sp.SkeletonAnimation.prototype, "ctor", 0], [sp.SkeletonAnimation.prototype, "setMix", 3],
    [sp.SkeletonAnimation.prototype, "clearTrack", 0], [sp.SkeletonAnimation.prototype, "setStartListener", 1],
    [sp.SkeletonAnimation.prototype, "setTrackEventListener", 2],
    [sp.SkeletonAnimation.prototype, "onAnimationStateEvent", 4],
    // The hand-written ones.
    [sp.Skeleton.prototype, "findBone", 1], [sp.Skeleton.prototype, "findSlot", 1],
    [sp.Skeleton.prototype, "setDebugBones", 1], [sp.Skeleton.prototype, "setDebugSolots", 1],
    [sp.Skeleton.prototype, "getAttachment", 2], [sp.SkeletonAnimation.prototype, "getCurrent", 1],
    [sp.SkeletonAnimation.prototype, "setAnimation", 3], [sp.SkeletonAnimation.prototype, "addAnimation", 4],
];

test("declared counts, and the hand-written rows enumerable and permanent", function () {
    LENGTHS.forEach(function (l) {
        var d = Object.getOwnPropertyDescriptor(l[0], l[1]);
        assert(d && typeof d.value === "function", l[1]);
        assertEq(d.value.length, l[2], l[1]);
        assertEq(d.configurable, false, l[1]);
    });
    ["findBone", "setDebugSolots", "getAttachment"].forEach(function (name) {
        assertEq(Object.getOwnPropertyDescriptor(sp.Skeleton.prototype, name).enumerable, true, name);
    });
});

test("the constructor, ctor and create forms that make a node", function () {
    var bare = new sp.Skeleton();
    assert(bare instanceof cc.Node);
    assertEq(bare.getSkeleton(), null, "no files: no skeleton");
    assertEq(new sp.SkeletonAnimation().getState(), null);
    forceGC();
    assertEq(new sp.Skeleton(FILES[0], FILES[1]).getSkeleton().boneCount, 3);
    // The scale multiplies the setup positions: the hip sits 16 above the root.
    assertEq(new sp.Skeleton(FILES[0], FILES[1], 0.5).findBone("hip").data.y, 8);
    assertEq(new sp.SkeletonAnimation(FILES[0], FILES[1], "2").findBone("hip").data.y, 32);
    var made = sp.SkeletonAnimation.create(FILES[0], FILES[1], 0.5);
    assert(Object.getPrototypeOf(made) === sp.SkeletonAnimation.prototype);
    assertEq(made.findBone("hip").data.y, 8);
    assert(Object.getPrototypeOf(sp.Skeleton.create(FILES[0], FILES[1])) === sp.Skeleton.prototype);
    assertEq(sp.SkeletonAnimation.create("missing.json", FILES[1]), null, "files that do not load: null");
    forceGC();
});

test("new passes its arguments to _ctor", function () {
    var seen = null;
    sp.SkeletonAnimation.prototype._ctor = function () { seen = Array.prototype.slice.call(arguments); };
    try {
        new sp.SkeletonAnimation(FILES[0], FILES[1]);
    } finally {
        delete sp.SkeletonAnimation.prototype._ctor;
    }
    assertEq(seen.join(), FILES.join());
});

test("ctor pairs this with a new node of its forms and returns this", function () {
    var Walker = sp.SkeletonAnimation.extend({
        ctor: function () { this.returned = this._super(FILES[0], FILES[1]); }
    });
    var w = new Walker();
    forceGC();
    assert(w.returned === w, "ctor returns this");
    assertEq(w.getSkeleton().boneCount, 3);
    assertEq(w.findBone("leg").data.name, "leg");
    var plain = {};
    assert(sp.SkeletonAnimation.prototype.ctor.call(plain) === plain);
    assertEq(sp.SkeletonAnimation.prototype.getState.call(plain), null, "the default form: no state");
});

var CONSTRUCTION_ERRORS = [
    [function () { new sp.Skeleton(FILES[0]); }, "js_cocos2dx_spine_SkeletonRenderer_constructor : wrong number of arguments"],
    [function () { new sp.Skeleton(FILES[0], FILES[1], 1, 2); }, "js_cocos2dx_spine_SkeletonRenderer_constructor : wrong number of arguments"],
    [function () { new sp.Skeleton(null, FILES[1]); }, "js_cocos2dx_spine_SkeletonRenderer_constructor : wrong number of arguments"],
    [function () { new sp.Skeleton(FILES[0], FILES[1], "big"); }, "js_cocos2dx_spine_SkeletonRenderer_constructor : wrong number of arguments"],
    [function () { new sp.SkeletonAnimation({}); }, "js_cocos2dx_spine_SkeletonAnimation_constructor : wrong number of arguments"],
    [function () { new sp.SkeletonAnimation(FILES[0], {}); }, "js_cocos2dx_spine_SkeletonAnimation_constructor : wrong number of arguments"],
    [function () { sp.SkeletonAnimation.prototype.ctor.call({}, FILES[0]); }, "js_cocos2dx_spine_SkeletonAnimation_ctor : wrong number of arguments"],
    [function () { sp.SkeletonAnimation.prototype.ctor.call({}, FILES[0], FILES[1], NaN); }, "js_cocos2dx_spine_SkeletonAnimation_ctor : wrong number of arguments"],
    [function () { sp.Skeleton.create(); }, "js_cocos2dx_spine_SkeletonRenderer_createWithFile : wrong number of arguments"],
    [function () { sp.Skeleton.create(FILES[0]); }, "js_cocos2dx_spine_SkeletonRenderer_createWithFile : wrong number of arguments"],
    [function () { sp.SkeletonAnimation.create(FILES[0], FILES[1], 1, 2); }, "js_cocos2dx_spine_SkeletonAnimation_createWithFile : wrong number of arguments"],
    [function () { sp.SkeletonAnimation.create(FILES[0], FILES[1], "x"); }, "js_cocos2dx_spine_SkeletonAnimation_createWithFile : wrong number of arguments"],
];

test("constructor, ctor and create messages", function () {
    CONSTRUCTION_ERRORS.forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
});

var node = walker();
node.retain();
var bare = new sp.SkeletonAnimation();
bare.retain();
function entryListener() {}
var IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

// Rows that never reach the runtime, and the listener setters' counts.
var ROW_ERRORS = [
    [function () { node.initWithData({}); }, "js_cocos2dx_spine_SkeletonRenderer_initWithData : Error processing arguments"],
    [function () { node.initWithData(null, true); }, "js_cocos2dx_spine_SkeletonRenderer_initWithData : Error processing arguments"],
    [function () { node.initWithData(); }, "js_cocos2dx_spine_SkeletonRenderer_initWithData : wrong number of arguments: 0, was expecting 1"],
    [function () { node.initWithData(1, 2, 3); }, "js_cocos2dx_spine_SkeletonRenderer_initWithData : wrong number of arguments: 3, was expecting 1"],
    [function () { node.onAnimationStateEvent(0, 0, null, 1); }, "js_cocos2dx_spine_SkeletonAnimation_onAnimationStateEvent : Error processing arguments"],
    [function () { node.onAnimationStateEvent(0, 0, {}); }, "js_cocos2dx_spine_SkeletonAnimation_onAnimationStateEvent : wrong number of arguments: 3, was expecting 4"],
    [function () { node.onTrackEntryEvent(0, 3, {}, 0); }, "js_cocos2dx_spine_SkeletonAnimation_onTrackEntryEvent : Error processing arguments"],
    [function () { node.onTrackEntryEvent(); }, "js_cocos2dx_spine_SkeletonAnimation_onTrackEntryEvent : wrong number of arguments: 0, was expecting 4"],
    [function () { node.setTrackStartListener(node.getCurrent(), entryListener); }, "js_cocos2dx_spine_SkeletonAnimation_setTrackStartListener : Error processing arguments"],
    [function () { node.setTrackEndListener(null, entryListener); }, "js_cocos2dx_spine_SkeletonAnimation_setTrackEndListener : Error processing arguments"],
    [function () { node.setTrackCompleteListener({}, null); }, "js_cocos2dx_spine_SkeletonAnimation_setTrackCompleteListener : Error processing arguments"],
    [function () { node.setTrackEventListener({}, entryListener); }, "js_cocos2dx_spine_SkeletonAnimation_setTrackEventListener : Error processing arguments"],
    [function () { node.setTrackEventListener(entryListener); }, "js_cocos2dx_spine_SkeletonAnimation_setTrackEventListener : wrong number of arguments: 1, was expecting 2"],
    [function () { node.setStartListener(); }, "js_cocos2dx_spine_SkeletonAnimation_setStartListener : wrong number of arguments: 0, was expecting 1"],
    [function () { node.setEndListener(entryListener, entryListener); }, "js_cocos2dx_spine_SkeletonAnimation_setEndListener : wrong number of arguments: 2, was expecting 1"],
    [function () { node.setCompleteListener(1, 2); }, "js_cocos2dx_spine_SkeletonAnimation_setCompleteListener : wrong number of arguments: 2, was expecting 1"],
    [function () { node.setEventListener(); }, "js_cocos2dx_spine_SkeletonAnimation_setEventListener : wrong number of arguments: 0, was expecting 1"],
    // The generated rows' other messages.
    [function () { node.setTimeScale("fast"); }, "js_cocos2dx_spine_SkeletonRenderer_setTimeScale : Error processing arguments"],
    [function () { node.clearTrack(1, 2); }, "js_cocos2dx_spine_SkeletonAnimation_clearTrack : wrong number of arguments: 2, was expecting 0"],
    [function () { node.setAttachment("body"); }, "js_cocos2dx_spine_SkeletonRenderer_setAttachment : wrong number of arguments"],
    [function () { node.setAttachment("body", {}); }, "js_cocos2dx_spine_SkeletonRenderer_setAttachment : wrong number of arguments"],
    [function () { node.setSkin(null); }, "js_cocos2dx_spine_SkeletonRenderer_setSkin : wrong number of arguments"],
    [function () { node.initWithFile(FILES[0]); }, "js_cocos2dx_spine_SkeletonRenderer_initWithFile : wrong number of arguments"],
    [function () { node.initWithFile(FILES[0], FILES[1], NaN); }, "js_cocos2dx_spine_SkeletonRenderer_initWithFile : wrong number of arguments"],
    [function () { node.setMix("walk", "jump", "long"); }, "js_cocos2dx_spine_SkeletonAnimation_setMix : Error processing arguments"],
    [function () { node.update(NaN); }, "js_cocos2dx_spine_SkeletonAnimation_update : Error processing arguments"],
    [function () { node.drawSkeleton(5, 0); }, "js_cocos2dx_spine_SkeletonRenderer_drawSkeleton : Error processing arguments"],
    [function () { node.drawSkeleton(IDENTITY, "none"); }, "js_cocos2dx_spine_SkeletonRenderer_drawSkeleton : Error processing arguments"],
    [function () { sp.Skeleton.prototype.getTimeScale.call({}); }, "js_cocos2dx_spine_SkeletonRenderer_getTimeScale : Invalid Native Object"],
    [function () { sp.SkeletonAnimation.prototype.getState.call(new sp.Skeleton()); }, "js_cocos2dx_spine_SkeletonAnimation_getState : Invalid Native Object"],
];

test("rows that always fail, listener counts and the generated messages", function () {
    ROW_ERRORS.forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
    assertEq(node.getSkeleton().boneCount, 3, "the node is as it was");
});

// The hand-written natives: bare texts.
var HAND_ERRORS = [
    [function () { node.findBone(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { node.findSlot("body", 1); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { node.getAttachment("body"); }, "wrong number of arguments: 1, was expecting 2"],
    [function () { node.setDebugBones(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { node.setDebugSolots(true, true); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { node.getCurrent(0, 1); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { node.setAnimation(0, "walk"); }, "wrong number of arguments: 2, was expecting 3"],
    [function () { node.addAnimation(0); }, "wrong number of arguments: 1, was expecting 3"],
    [function () { node.addAnimation(0, "walk", true, 0, 1); }, "wrong number of arguments: 5, was expecting 3"],
    [function () { node.findBone(null); }, "Error processing arguments"],
    [function () { node.getAttachment("body", undefined); }, "Error processing arguments"],
    [function () { node.getCurrent("first"); }, "Error processing arguments"],
    [function () { node.setAnimation(-1, "walk", true); }, "Error processing arguments"],
    [function () { node.setAnimation("x", "walk", true); }, "Error processing arguments"],
    [function () { node.setAnimation(0, null, true); }, "Error processing arguments"],
    [function () { node.addAnimation(-2, "walk", true); }, "Error processing arguments"],
    [function () { node.addAnimation(0, "walk", true, { valueOf: function () { throw new Error("no delay"); } }); }, "no delay"],
    [function () { sp.Skeleton.prototype.findBone.call(new cc.Node(), "hip"); }, "Invalid Native Object"],
    [function () { sp.SkeletonAnimation.prototype.getCurrent.call(new sp.Skeleton()); }, "Invalid Native Object"],
    [function () { sp.Skeleton.prototype.setDebugBones.call({}, true); }, "Invalid Native Object"],
];

test("hand-written natives' messages", function () {
    HAND_ERRORS.forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
    assertEq(node.getCurrent(), null, "no failed call played anything");
});

test("setDebugBones and setDebugSolots read their argument as it is", function () {
    [[true, true], [1, true], [0, false], [null, false], ["x", true], [false, false], [0.5, true], [NaN, false]]
        .forEach(function (c) {
            node.setDebugBones(!c[1]);
            node.setDebugBones(c[0]);
            assertEq(node.getDebugBonesEnabled(), c[1], "bones " + describeValue(c[0]));
            node.setDebugSolots(!c[1]);
            node.setDebugSolots(c[0]);
            assertEq(node.getDebugSlotsEnabled(), c[1], "slots " + describeValue(c[0]));
        });
    node.setDebugSolots(false);
    node.setDebugBones(false);
});

test("generated rows reach the runtime", function () {
    node.setTimeScale("2");
    assertEq(node.getTimeScale(), 2);
    node.setTimeScale(1);
    assertEq(node.setSkin("nobody"), false);
    assertEq(node.setSkin("small"), true);
    assertEq(node.setSkin(""), true);
    assertEq(node.setAttachment("body", "dot"), true);
    assertEq(node.setAttachment("nowhere", "dot"), false);
    assertEq(node.findSlot("body").attachment.name, "dot");
    node.setSlotsToSetupPose();
    assertEq(node.findSlot("body").attachment.name, "body");
    node.setBlendFunc({src: 1, dst: 0x303});
    assertEq(JSON.stringify(node.getBlendFunc()), JSON.stringify({src: 1, dst: 0x303}));
    node.drawSkeleton(IDENTITY, 0);
    node.clearTrack();
    node.clearTracks();
});

// Each converter's keys, in order.
var KEYS = {
    skeleton: "x,y,flipX,flipY,time,boneCount,slotCount",
    state: "timeScale,trackCount",
    bone: "data,parent,x,y,rotation,scaleX,scaleY,m00,m01,worldX,m10,m11,worldY,worldRotation,worldScaleX,worldScaleY",
    boneData: "name,parent,length,x,y,rotation,scaleX,scaleY,inheritScale,inheritRotation",
    slot: "r,g,b,a,bone,attachment,data",
    slotData: "name,attachmentName,r,g,b,a,blendMode,boneData",
    attachment: "name,type",
    entry: "delay,time,lastTime,endTime,timeScale,mixTime,mixDuration,animation,next,previous",
    animation: "duration,timelineCount,name,timelines",
    timeline: "type",
    event: "data,intValue,floatValue,stringValue",
    eventData: "name,intValue,floatValue,stringValue",
};

test("every converter's keys in order: plain, enumerable, permanent objects", function () {
    var event = null;
    node.setEventListener(function (track, e) { event = e; });
    var entry = node.setAnimation(0, "walk", true);
    node.update(0.6);
    forceGC();
    node.setEventListener(null);
    var slot = node.findSlot("body");
    var objects = {
        skeleton: node.getSkeleton(), state: node.getState(), bone: node.findBone("leg"),
        boneData: node.findBone("leg").data, slot: slot, slotData: slot.data,
        attachment: node.getAttachment("body", "dot"), entry: entry, animation: entry.animation,
        timeline: entry.animation.timelines, event: event, eventData: event && event.data,
    };
    Object.keys(KEYS).forEach(function (kind) {
        var o = objects[kind];
        assert(o && typeof o === "object", kind + " is an object");
        assert(Object.getPrototypeOf(o) === Object.prototype, kind + " is plain");
        assertEq(Object.getOwnPropertyNames(o).join(), KEYS[kind], kind);
        Object.getOwnPropertyNames(o).forEach(function (key) {
            var d = Object.getOwnPropertyDescriptor(o, key);
            assert(d.enumerable && !d.configurable, kind + "." + key + " enumerable and permanent");
        });
    });
});

test("converted values", function () {
    var a = walker();
    var s = a.getSkeleton();
    assertEq([s.x, s.y, s.flipX, s.flipY, s.boneCount, s.slotCount].join(), "0,0,0,0,3,1");
    assertEq(a.getState().timeScale, 1);
    var slot = a.findSlot("body");
    assertEq([slot.r, slot.g, slot.b, slot.a, slot.data.name, slot.data.attachmentName].join(), "1,1,1,1,body,body");
    assertEq(slot.data.boneData.name, "leg");
    assertEq(slot.bone.data.name, "leg");
    assertEq(a.getAttachment("body", "nothing"), null);
    assertEq(a.findSlot("nothing"), null);
    assertEq(a.findBone("nothing"), null);
    var entry = a.setAnimation(2, "walk", false);
    assertEq([entry.time, entry.endTime, entry.timeScale, entry.animation.name, entry.animation.duration,
              entry.animation.timelineCount].join(), "0,1,1,walk,1,3");
    assertEq(a.getState().trackCount, 3, "track slots 0 to 2");
    a.update(0.5);
    var hip = a.findBone("hip");
    assertEq(hip.x, 24, "the hip moves 24 along at 0.5 s");
    assertEq(hip.worldX, 24);
    assertEq(hip.worldY, 16);
    assertEq(a.getCurrent(2).time, 0.5);
});

test("a bone carries its parents up to root, and bone data likewise", function () {
    var leg = node.findBone("leg");
    assertEq(leg.data.name, "leg");
    assertEq(leg.parent.data.name, "hip");
    assertEq(leg.parent.parent.data.name, "root");
    assert(leg.parent.parent.hasOwnProperty("parent"));
    assertEq(leg.parent.parent.parent, undefined);
    assertEq(leg.data.parent.name, "hip");
    assertEq(leg.data.parent.parent.name, "root");
    assertEq(leg.data.parent.parent.parent, undefined);
    assertEq(node.findBone("root").parent, undefined);
    assert(leg.parent.data !== leg.data.parent, "each level is made afresh");
});

// A chain of 300 bones "b0" (the root) to "b299", with the slot "end" on the last.
var CHAIN = 300;
function chain() {
    var bones = [{name: "b0"}];
    for (var i = 1; i < CHAIN; i++) bones.push({name: "b" + i, parent: "b" + (i - 1), length: i, at: [i, 0]});
    var path = cc.FileUtils.getInstance().getWritablePath() + "spine_chain.json";
    cc.FileUtils.getInstance().writeStringToFile(JSON.stringify({
        format: "quillomar-skeleton", bones: bones, slots: [{name: "end", bone: "b" + (CHAIN - 1)}]}), path);
    return new sp.Skeleton(path, FILES[1]);
}

test("a long chain: every level of the bone and data chains, the data parents shared in one call", function () {
    var long = chain();
    var last = long.findBone("b" + (CHAIN - 1));
    forceGC();
    var level = CHAIN - 1;
    for (var bone = last; bone !== undefined; bone = bone.parent, level--) {
        assertEq(bone.data.name + "," + bone.data.length, "b" + level + "," + level);
        if (level > 0) assertEq(bone.data.parent.name, "b" + (level - 1));
        else assert(bone.hasOwnProperty("parent") && bone.data.parent === undefined, "the root ends both chains");
    }
    assertEq(level, -1, "every level");
    level = CHAIN - 1;
    for (var data = last.data; data !== undefined; data = data.parent) assertEq(data.name, "b" + level--);
    assertEq(level, -1);
    // Each bone's data is its own record; the records above it are equal
    // copies of the parent bones' data, made once for the whole call.
    assert(last.parent.data !== last.data.parent, "each bone's data its own");
    assertEq(JSON.stringify(last.parent.data), JSON.stringify(last.data.parent));
    assert(last.parent.data.parent === last.data.parent.parent, "the parents above shared");
    assert(last.data.parent.parent.parent === last.parent.parent.data.parent, "at every level");
    var slot = long.findSlot("end");
    assertEq(slot.bone.parent.parent.data.name, "b" + (CHAIN - 3));
    assert(slot.data.boneData !== slot.bone.data && slot.data.boneData.parent !== slot.bone.data.parent,
           "the slot data's bone data is a chain of its own");
    assertEq(JSON.stringify(slot.data.boneData), JSON.stringify(slot.bone.data));
    assert(long.findBone("b0").parent === undefined);
});

test("every call gives fresh objects; writing to one changes nothing", function () {
    node.setAnimation(0, "walk", true);
    var first = node.getCurrent(), second = node.getCurrent(0);
    assert(first !== second);
    assertEq(JSON.stringify(first), JSON.stringify(second));
    first.time = 99;
    assertEq(node.getCurrent().time, second.time);
    assert(node.findBone("hip") !== node.findBone("hip"));
});

test("empty and unknown tracks, unknown animations", function () {
    var a = walker();
    assertEq(a.getCurrent(), null);
    assertEq(a.getCurrent(5), null);
    assertEq(a.getCurrent(-1), null);
    assertEq(a.getCurrent(100000), null);
    assertEq(a.setAnimation(0, "fly", true), null);
    assertEq(a.addAnimation(0, "fly", true, 1), null);
    assertEq(a.getCurrent(), null, "nothing was made");
    assertEq(a.setAnimation(100000, "walk", true), null);
    a.setAnimation(0, "walk", true);
    a.clearTrack(-1);
    assertEq(a.getCurrent().animation.name, "walk", "a negative track clears nothing");
    // A queued entry with a delay that reads as NaN is taken.
    var queued = a.addAnimation(1, "jump", false, "soon");
    assertEq(queued.animation.name, "jump");
});

test("a slot showing nothing and an animation without timelines give null", function () {
    var a = walker();
    assertEq(a.setAttachment("body", ""), true);
    var slot = a.findSlot("body");
    assert(slot.hasOwnProperty("attachment"));
    assertEq(slot.attachment, null);
    var still = new sp.SkeletonAnimation("still.json", FILES[1]);
    var entry = still.setAnimation(0, "still", true);
    assertEq(entry.animation.timelineCount, 0);
    assertEq(entry.animation.timelines, null);
});

test("a node without files answers with nothing", function () {
    assertEq(bare.getSkeleton(), null);
    assertEq(bare.getState(), null);
    assertEq(bare.findBone("root"), null);
    assertEq(bare.findSlot("body"), null);
    assertEq(bare.getAttachment("body", "body"), null);
    assertEq(bare.getCurrent(), null);
    assertEq(bare.setAnimation(0, "walk", true), null);
    assertEq(bare.addAnimation(0, "walk", true), null);
    assertEq(bare.setSkin("small"), false);
    assertEq(bare.setAttachment("body", "dot"), false);
    bare.setMix("walk", "jump", 1);
    bare.setToSetupPose();
    bare.updateWorldTransform();
    bare.update(1);
    bare.clearTracks();
});

node.release();
bare.release();
done();
