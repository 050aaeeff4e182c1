// gc-each-frame-too
// expect-stderr: abstract_class_constructor_cocos2dx_3d: the script was ended: Sprite3DCache cannot be made with new
// A model that does not load says why in one line:
// expect-stdout: cocos2d: cannot load the model "missing.obj": not found
// expect-stdout: cocos2d: cannot load the model "bad_index.obj": a face names a vertex the file does not have
// expect-stdout: cocos2d: cannot load the model "no_faces.obj": it holds no face
// and an index outside the meshes fails as an argument:
// expect-stdout: Function: js_cocos2dx_3d_Sprite3D_getMeshByIndex
// expect-stdout: js_cocos2dx_3d_Sprite3D_getMeshByIndex : Error processing arguments
// The 3d module: its twelve classes in order with their parents, `extend`
// and `__nativeObj`; 3D sprites from a cube and from a model of two meshes
// (their meshes, vertex layouts and index counts), the overloads, the rows
// that never reach the engine, the arguments only null fits, the mesh index
// checks, and the messages once a sprite's native object is gone.

function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    });
}

// Each class with its parent class (null: none), in registration order.
var CLASSES = [
    ["Animate3D", "cc.ActionInterval"], ["Sprite3D", "cc.Node"], ["AttachNode", "cc.Node"],
    ["TextureCube", "cc.Texture2D"], ["Sprite3DCache", null], ["Terrain", "cc.Node"], ["Skybox", "cc.Node"],
    ["Bundle3D", null], ["Skeleton3D", null], ["BillBoard", "cc.Sprite"], ["Animation3D", null], ["Mesh", null],
];
var NAMES = CLASSES.map(function (c) { return c[0]; });
// The classes `new` makes an object of (all but the sprite cache).
var MADE = NAMES.filter(function (n) { return n !== "Sprite3DCache"; });

test("jsb holds the twelve classes in order, each after its parent, extend on Sprite3D alone", function () {
    var published = Object.getOwnPropertyNames(jsb).filter(function (n) { return NAMES.indexOf(n) >= 0; });
    assertEq(published.join(), NAMES.join());
    CLASSES.forEach(function (c) {
        var parent = c[1] === null ? Object.prototype : eval(c[1]).prototype;
        assert(Object.getPrototypeOf(jsb[c[0]].prototype) === parent, c[0] + " inherits from " + c[1]);
        assertEq(jsb[c[0]].hasOwnProperty("extend"), c[0] === "Sprite3D", c[0] + ".extend");
        assertEq(jsb[c[0]].prototype.hasOwnProperty("ctor"), c[0] === "Sprite3D", c[0] + ".prototype.ctor");
    });
    assert(jsb.Sprite3D.extend === cc.Class.extend);
    MADE.forEach(function (name) {
        var made = new jsb[name]();
        assert(made instanceof jsb[name], name);
        assertEq(made.__nativeObj, true, name);
    });
    assert(new jsb.Animate3D() instanceof cc.ActionInterval);
    assert(new jsb.BillBoard() instanceof cc.Sprite);
    assert(new jsb.TextureCube() instanceof cc.Texture2D);
    assert(!(new jsb.Mesh() instanceof cc.Node));
});

test("the method tables of Sprite3D, Mesh and Skeleton3D", function () {
    assertEq(ownFunctions(jsb.Sprite3D.prototype).sort().join(), [
        "setCullFaceEnabled", "setTexture", "getLightMask", "createAttachSprite3DNode", "loadFromFile",
        "getMaterial", "setCullFace", "addMesh", "removeAllAttachNode", "setMaterial", "getMesh",
        "createSprite3DNode", "getMeshCount", "onAABBDirty", "getMeshByIndex", "createNode", "isForceDepthWrite",
        "getBlendFunc", "getMeshIndexData", "setLightMask", "afterAsyncLoad", "loadFromCache", "initFrom",
        "getAttachNode", "initWithFile", "setBlendFunc", "setForce2DQueue", "genMaterial", "removeAttachNode",
        "getSkeleton", "setForceDepthWrite", "getMeshByName", "ctor", "getAABB"].sort().join());
    assertEq(ownFunctions(jsb.Sprite3D).sort().join(), "create,createAsync,extend");
    assertEq(ownFunctions(jsb.Mesh.prototype).length, 27, "with getMeshVertexAttribute");
    assertEq(ownFunctions(jsb.Mesh).length, 0);
    assertEq(ownFunctions(jsb.Skeleton3D.prototype).sort().join(), [
        "removeAllBones", "addBone", "getBoneByName", "getRootBone", "updateBoneMatrix", "getBoneByIndex",
        "getRootCount", "getBoneIndex", "getBoneCount"].sort().join());
    // [function, declared length]
    [[jsb.Sprite3D.create, 0], [jsb.Sprite3D.prototype.setMaterial, 1], [jsb.Sprite3D.prototype.genMaterial, 0],
     [jsb.Sprite3D.prototype.createNode, 4], [jsb.Sprite3D.prototype.loadFromFile, 4],
     [jsb.Sprite3D.prototype.setTexture, 1], [jsb.Mesh.prototype.setTexture, 1]].forEach(function (r, i) {
        assertEq(r[0].length, r[1], "row " + i);
    });
});

test("new and create give sprites with the meshes of their model, or null", function () {
    // [how, mesh count, or null for no sprite]
    [[function () { return new jsb.Sprite3D(); }, 0],
     [function () { return jsb.Sprite3D.create(); }, 0],
     [function () { return jsb.Sprite3D.create("cube.obj"); }, 1],
     [function () { return jsb.Sprite3D.create("two_meshes.obj"); }, 2],
     [function () { return jsb.Sprite3D.create("cube.obj", "square.png"); }, 1],
     [function () { return jsb.Sprite3D.create("missing.obj"); }, null],
     [function () { return jsb.Sprite3D.create("bad_index.obj"); }, null],
     [function () { return jsb.Sprite3D.create("no_faces.obj"); }, null],
    ].forEach(function (r, i) {
        var sprite = r[0]();
        if (r[1] === null) return assertEq(sprite, null, "row " + i);
        assert(sprite instanceof jsb.Sprite3D && sprite instanceof cc.Node, "row " + i);
        assertEq(sprite.getMeshCount(), r[1], "row " + i);
    });
    assert(jsb.Sprite3D.create("cube.obj", "square.png").getMesh().getTexture() instanceof cc.Texture2D);
    assertAllThrow([
        [function () { jsb.Sprite3D.create("cube.obj", "square.png", 3); }, "js_cocos2dx_3d_Sprite3D_create : wrong number of arguments"],
        [function () { jsb.Sprite3D.create(null); }, "js_cocos2dx_3d_Sprite3D_create : wrong number of arguments"],
        [function () { jsb.Sprite3D.create(true, "square.png"); }, "js_cocos2dx_3d_Sprite3D_create : wrong number of arguments"],
    ]);
});

test("initWithFile and loadFromCache answer the engine's boolean", function () {
    // [file, initWithFile's answer]
    [["cube.obj", true], ["two_meshes.obj", true], ["missing.obj", false], ["bad_index.obj", false],
     ["no_faces.obj", false]].forEach(function (r) {
        assertEq(new jsb.Sprite3D().initWithFile(r[0]), r[1], r[0]);
    });
    // Both loaded models are cached by now; a file never loaded is not.
    var sprite = new jsb.Sprite3D();
    assertEq(sprite.loadFromCache("two_meshes.obj"), true);
    assertEq(sprite.getMeshCount(), 2);
    assertEq(sprite.loadFromCache("missing.obj"), false);
    assertEq(sprite.getMeshCount(), 2);
    var sub = new (jsb.Sprite3D.extend({ctor: function () { this._super(); }}))();
    assertEq(sub.initWithFile("cube.obj"), true, "a script subclass is paired by ctor");
    assertEq(sub.getMeshCount(), 1);
});

test("the meshes of each model: names, vertex layouts and index counts", function () {
    // [model, [[name, attributes, vertex bytes, indices, has normals, textured]...]]
    [["cube.obj", [["cube", 3, 32, 36, true, false]]],
     ["two_meshes.obj", [["left", 2, 20, 3, false, true], ["right", 2, 20, 6, false, false]]],
    ].forEach(function (r) {
        var sprite = jsb.Sprite3D.create(r[0]);
        assertEq(sprite.getMeshCount(), r[1].length, r[0]);
        r[1].forEach(function (m, i) {
            var mesh = sprite.getMeshByIndex(i), where = r[0] + " mesh " + i;
            assert(mesh instanceof jsb.Mesh, where);
            assert(sprite.getMeshByName(m[0]) === mesh, where + " by name, the same object");
            assertEq(mesh.getName(), m[0], where);
            assertEq(mesh.getMeshVertexAttribCount(), m[1], where);
            assertEq(mesh.getVertexSizeInBytes(), m[2], where);
            assertEq(mesh.getIndexCount(), m[3], where);
            assertEq(mesh.hasVertexAttrib(0), true, where + " position");
            assertEq(mesh.hasVertexAttrib(6), m[4], where + " normal");
            assertEq(mesh.hasVertexAttrib(2), true, where + " texture coordinates");
            assertEq(mesh.getTexture() instanceof cc.Texture2D, m[5], where + " texture");
            assertEq(mesh.getPrimitiveType(), 4, where + " GL_TRIANGLES");
            assertEq(mesh.getIndexFormat(), 5125, where + " GL_UNSIGNED_INT");
            assertEq(mesh.isVisible(), true, where);
        });
        assert(sprite.getMesh() === sprite.getMeshByIndex(0));
        assertEq(sprite.getMeshByName("nothing"), null);
    });
    var renamed = jsb.Sprite3D.create("cube.obj").getMesh();
    renamed.setName(7);
    assertEq(renamed.getName(), "7");
});

test("setTexture: a texture or null, else a path; a boolean is no signature", function () {
    var texture = cc.director.getTextureCache().addImage("square.png");
    ["Sprite3D", "Mesh"].forEach(function (cls) {
        var sprite = jsb.Sprite3D.create("cube.obj");
        var target = cls === "Sprite3D" ? sprite : sprite.getMesh();
        var mesh = sprite.getMesh(), short = "js_cocos2dx_3d_" + cls + "_setTexture : wrong number of arguments";
        // [argument, the mesh's texture after, or the message]
        [[texture, texture], [null, null], ["square.png", texture], [7, null], [texture, texture],
         [true, short], [undefined, short], [new cc.Node(), short], [{}, "Invalid Native Object"],
        ].forEach(function (r, i) {
            var where = cls + " row " + i;
            if (typeof r[1] === "string") return assertThrows(function () { target.setTexture(r[0]); }, r[1], where);
            target.setTexture(r[0]);
            assert(mesh.getTexture() === r[1], where);
        });
        assertThrows(function () { target.setTexture(); }, short);
        assertThrows(function () { target.setTexture(texture, 1); }, short);
    });
});

test("setMaterial: a material or null, for one mesh or for all; genMaterial's counts", function () {
    var sprite = jsb.Sprite3D.create("two_meshes.obj");
    sprite.genMaterial();
    sprite.genMaterial(true);
    var material = sprite.getMaterial(0);
    assert(material instanceof cc.Material, "a generated material");
    assert(sprite.getMaterial(1) instanceof cc.Material && sprite.getMaterial(1) !== material, "one per mesh");
    sprite.setMaterial(material, 1);
    assert(sprite.getMaterial(1) === material);
    sprite.setMaterial(null, 0);
    assertEq(sprite.getMaterial(0), null);
    sprite.setMaterial(material);
    assert(sprite.getMaterial(0) === material && sprite.getMeshByIndex(1).getMaterial() === material, "for all");
    sprite.setMaterial(null);
    assertEq(sprite.getMaterial(1), null);
    var short = "js_cocos2dx_3d_Sprite3D_setMaterial : wrong number of arguments";
    assertAllThrow([
        [function () { sprite.setMaterial(material, "x"); }, short],
        [function () { sprite.setMaterial(5); }, short],
        [function () { sprite.setMaterial(); }, short],
        [function () { sprite.setMaterial(null, 0, 0); }, short],
        [function () { sprite.setMaterial({}, 0); }, "Invalid Native Object"],
        [function () { sprite.setMaterial({}); }, "Invalid Native Object"],
        [function () { sprite.setMaterial(null, 2); }, "js_cocos2dx_3d_Sprite3D_setMaterial : Error processing arguments"],
        [function () { sprite.setMaterial(material, -1); }, "js_cocos2dx_3d_Sprite3D_setMaterial : Error processing arguments"],
        [function () { sprite.genMaterial(true, 2); },
         "js_cocos2dx_3d_Sprite3D_genMaterial : wrong number of arguments: 2, was expecting 0"],
    ]);
    assertEq(sprite.getMaterial(0), null, "nothing applied by a failed call");
    var mesh = sprite.getMeshByIndex(0);
    mesh.setMaterial(material);
    assert(mesh.getMaterial() === material);
    assert(mesh.getGLProgramState() instanceof cc.GLProgramState);
    mesh.setGLProgramState(null);
    assertEq(mesh.getMaterial(), null);
    assertEq(mesh.getGLProgramState(), null);
});

test("mesh and material indexes outside the sprite's meshes are refused", function () {
    var cube = jsb.Sprite3D.create("cube.obj"), empty = new jsb.Sprite3D();
    assert(cube.getMeshByIndex(0) instanceof jsb.Mesh);
    assertAllThrow([
        [function () { cube.getMeshByIndex(1); }, "js_cocos2dx_3d_Sprite3D_getMeshByIndex : Error processing arguments"],
        [function () { cube.getMeshByIndex(-1); }, "js_cocos2dx_3d_Sprite3D_getMeshByIndex : Error processing arguments"],
        [function () { cube.getMeshByIndex("x"); }, "js_cocos2dx_3d_Sprite3D_getMeshByIndex : Error processing arguments"],
        [function () { cube.getMeshByIndex(2147483648); }, "js_cocos2dx_3d_Sprite3D_getMeshByIndex : Error processing arguments"],
        [function () { cube.getMaterial(1); }, "js_cocos2dx_3d_Sprite3D_getMaterial : Error processing arguments"],
        [function () { empty.getMaterial(0); }, "js_cocos2dx_3d_Sprite3D_getMaterial : Error processing arguments"],
        [function () { empty.getMeshByIndex(0); }, "js_cocos2dx_3d_Sprite3D_getMeshByIndex : Error processing arguments"],
        [function () { cube.getMeshByIndex(); },
         "js_cocos2dx_3d_Sprite3D_getMeshByIndex : wrong number of arguments: 0, was expecting 1"],
    ]);
    assertEq(empty.getMesh(), null);
});

test("the six rows that never reach the engine fail after their conversions", function () {
    var sprite = jsb.Sprite3D.create("cube.obj");
    function processing(name) { return "js_cocos2dx_3d_Sprite3D_" + name + " : Error processing arguments"; }
    assertAllThrow([
        [function () { sprite.createAttachSprite3DNode(null, null); }, processing("createAttachSprite3DNode")],
        [function () { sprite.createAttachSprite3DNode({}, {}); }, processing("createAttachSprite3DNode")],
        [function () { sprite.createAttachSprite3DNode(null); },
         "js_cocos2dx_3d_Sprite3D_createAttachSprite3DNode : wrong number of arguments: 1, was expecting 2"],
        [function () { sprite.loadFromFile("cube.obj", null, null, null); }, processing("loadFromFile")],
        [function () { sprite.loadFromFile(undefined, null, null, null); }, processing("loadFromFile")],
        [function () { sprite.loadFromFile("cube.obj"); },
         "js_cocos2dx_3d_Sprite3D_loadFromFile : wrong number of arguments: 1, was expecting 4"],
        [function () { sprite.createSprite3DNode(null, null, null); }, processing("createSprite3DNode")],
        [function () { sprite.createNode(null, null, null, true); }, processing("createNode")],
        [function () { sprite.createNode(null, new cc.Node(), null, 0); }, processing("createNode")],
        [function () { sprite.createNode(null, {}, null, true); }, "Invalid Native Object"],
        [function () { sprite.afterAsyncLoad(null); }, processing("afterAsyncLoad")],
        [function () { sprite.afterAsyncLoad(); },
         "js_cocos2dx_3d_Sprite3D_afterAsyncLoad : wrong number of arguments: 0, was expecting 1"],
        [function () { sprite.initFrom(null, null, null); }, processing("initFrom")],
    ]);
    assertEq(sprite.getMeshCount(), 1, "the sprite is as it was");
    assertEq(sprite.getChildrenCount(), 0);
});

test("skins, index data and bones: null only, and null back", function () {
    var sprite = jsb.Sprite3D.create("cube.obj"), mesh = sprite.getMesh(), skeleton = new jsb.Skeleton3D();
    var node = new cc.Node();
    mesh.setSkin(null);
    mesh.setMeshIndexData(null);
    assertEq(mesh.getIndexCount(), 0, "no index data, no indices");
    skeleton.addBone(null);
    assertEq(skeleton.getBoneIndex(null), -1);
    // [getter, its answer]
    [[mesh.getSkin(), null], [mesh.getMeshIndexData(), null], [sprite.getMeshIndexData("cube#0"), null],
     [sprite.getSkeleton(), null], [sprite.getAttachNode("bone"), null], [skeleton.getBoneCount(), 0],
     [skeleton.getRootCount(), 0], [skeleton.getBoneByIndex(0), null], [skeleton.getRootBone(0), null],
     [skeleton.getBoneByName("root"), null], [jsb.Sprite3D.create("cube.obj").getMesh().getMeshIndexData(), null],
    ].forEach(function (r, i) { assertEq(r[0], r[1], "row " + i); });
    skeleton.updateBoneMatrix();
    skeleton.removeAllBones();
    sprite.removeAttachNode("bone");
    sprite.removeAllAttachNode();
    assertAllThrow([
        [function () { mesh.setSkin(node); }, "js_cocos2dx_3d_Mesh_setSkin : Error processing arguments"],
        [function () { mesh.setSkin({}); }, "Invalid Native Object"],
        [function () { mesh.setSkin(undefined); }, "js_cocos2dx_3d_Mesh_setSkin : Error processing arguments"],
        [function () { mesh.setMeshIndexData(sprite); }, "js_cocos2dx_3d_Mesh_setMeshIndexData : Error processing arguments"],
        [function () { skeleton.addBone(mesh); }, "js_cocos2dx_3d_Skeleton3D_addBone : Error processing arguments"],
        [function () { skeleton.getBoneIndex(node); }, "js_cocos2dx_3d_Skeleton3D_getBoneIndex : Error processing arguments"],
        [function () { skeleton.getBoneIndex({}); }, "Invalid Native Object"],
        [function () { sprite.addMesh(node); }, "js_cocos2dx_3d_Sprite3D_addMesh : Error processing arguments"],
        [function () { sprite.addMesh({}); }, "Invalid Native Object"],
    ]);
    sprite.addMesh(null);
    sprite.addMesh(jsb.Sprite3D.create("two_meshes.obj").getMeshByName("right"));
    assertEq(sprite.getMeshCount(), 2);
    assertEq(sprite.getMeshByIndex(1).getName(), "right");
});

test("the sprite's drawing state: cull face, light mask, depth write, blend, the 2D queue", function () {
    var sprite = jsb.Sprite3D.create("cube.obj"), mesh = sprite.getMesh();
    sprite.setCullFace(1028);
    sprite.setCullFaceEnabled(false);
    sprite.setForce2DQueue(1);
    mesh.setForce2DQueue(0);
    // [value, what setForceDepthWrite and setVisible make of it]
    [[0, false], [NaN, false], ["", false], [null, false], [undefined, false], [1, true], ["0", true], [{}, true]]
        .forEach(function (r, i) {
            sprite.setForceDepthWrite(r[0]);
            assertEq(sprite.isForceDepthWrite(), r[1], "row " + i);
            mesh.setVisible(r[0]);
            assertEq(mesh.isVisible(), r[1], "row " + i);
        });
    // [light mask set, read back]
    [[5, 5], [-1, 4294967295], [4294967296 + 3, 3], ["12", 12]].forEach(function (r) {
        sprite.setLightMask(r[0]);
        assertEq(sprite.getLightMask(), r[1], String(r[0]));
    });
    var blend = sprite.getBlendFunc();
    assertEq(JSON.stringify(blend), JSON.stringify({src: 1, dst: 0}));
    blend.src = 770;
    assertEq(sprite.getBlendFunc().src, 1, "a new object each call");
    sprite.setBlendFunc({src: 770, dst: 771});
    assertEq(JSON.stringify(sprite.getBlendFunc()), JSON.stringify({src: 770, dst: 771}));
    assertEq(JSON.stringify(mesh.getBlendFunc()), JSON.stringify({src: 770, dst: 771}), "set on its meshes");
    mesh.setBlendFunc({src: 1, dst: 771});
    assertEq(mesh.getBlendFunc().dst, 771);
    assertEq(sprite.onAABBDirty(), undefined);
    mesh.calculateAABB();
    assertAllThrow([
        [function () { sprite.setLightMask(NaN); }, "js_cocos2dx_3d_Sprite3D_setLightMask : Error processing arguments"],
        [function () { sprite.setBlendFunc(3); }, "js_cocos2dx_3d_Sprite3D_setBlendFunc : Error processing arguments"],
        [function () { sprite.setCullFace(); }, "js_cocos2dx_3d_Sprite3D_setCullFace : wrong number of arguments: 0, was expecting 1"],
        [function () { mesh.hasVertexAttrib("x"); }, "js_cocos2dx_3d_Mesh_hasVertexAttrib : Error processing arguments"],
        [function () { jsb.Sprite3D.prototype.getMesh.call({}); }, "js_cocos2dx_3d_Sprite3D_getMesh : Invalid Native Object"],
        [function () { jsb.Sprite3D.prototype.getMesh.call(new cc.Node()); }, "js_cocos2dx_3d_Sprite3D_getMesh : Invalid Native Object"],
        [function () { jsb.Mesh.prototype.getName.call(sprite); }, "js_cocos2dx_3d_Mesh_getName : Invalid Native Object"],
    ]);
});

// A sprite and a mesh left to the engine: gone after this frame.
var leftSprite = jsb.Sprite3D.create("cube.obj");
var leftMesh = leftSprite.getMesh();
leftSprite = new jsb.Sprite3D();
var scene = new cc.Scene();
cc.director.runWithScene(scene);
var frames = 0, ended = false;
scene.schedule(function () {
    if (++frames < 3) return;
    scene.unscheduleAllCallbacks();
    test("a sprite and a mesh whose native objects are gone raise their native's invalid-object text", function () {
        forceGC();
        // [call, native]
        [[function () { leftSprite.getMesh(); }, "Sprite3D_getMesh"],
         [function () { leftSprite.getMeshCount(); }, "Sprite3D_getMeshCount"],
         [function () { leftSprite.initWithFile("cube.obj"); }, "Sprite3D_initWithFile"],
         [function () { leftSprite.setMaterial(null); }, "Sprite3D_setMaterial"],
         [function () { leftSprite.setTexture("square.png"); }, "Sprite3D_setTexture"],
         [function () { leftSprite.createNode(null, {}, null, true); }, "Sprite3D_createNode"],
         [function () { leftMesh.getName(); }, "Mesh_getName"],
         [function () { leftMesh.setTexture(null); }, "Mesh_setTexture"],
        ].forEach(function (r) {
            assertThrows(r[0], "js_cocos2dx_3d_" + r[1] + " : Invalid Native Object", r[1]);
        });
    });
    if (!ended) {
        ended = true;
        scene.scheduleOnce(function () {
            test("new of jsb.Sprite3DCache ends its script uncatchably, and the game goes on", function () {
                assertEq(ended, true);
            });
            done();
        }, 0);
        try {
            new jsb.Sprite3DCache();
        } finally {
            ended = "caught";  // a catchable error would come here; an end does not
        }
    }
});
