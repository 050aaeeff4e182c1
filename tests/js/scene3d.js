// gc-each-frame-too
// The 3d module's scene parts: the tables of Bundle3D, AttachNode,
// BillBoard, Skybox and Sprite3DCache; the billboard's create forms by
// argument count; sky boxes from six faces; the bundle's loaders that
// always fail; destroying a bundle and the sprite cache while scripts hold
// their objects. A collection runs between the steps.

function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    });
}
function wrongCount(name, given, expected) {
    return "js_cocos2dx_3d_" + name + " : wrong number of arguments: " + given + ", was expecting " + expected;
}
function processing(name) { return "js_cocos2dx_3d_" + name + " : Error processing arguments"; }

var FACES = ["face.png", "face.png", "face.png", "face.png", "face.png", "face.png"];

test("the tables of the five classes, with their declared lengths", function () {
    // [holder, its functions with their lengths]
    [[jsb.Bundle3D.prototype, {load: 1, loadSkinData: 2, clear: 0, loadMaterials: 1, loadMeshDatas: 1, loadNodes: 1,
                               loadAnimationData: 2}],
     [jsb.Bundle3D, {createBundle: 0, destroyBundle: 1, loadObj: 4, getTrianglesList: 1}],
     [jsb.AttachNode.prototype, {}],
     [jsb.AttachNode, {create: 1}],
     [jsb.BillBoard.prototype, {getMode: 0, setMode: 1}],
     [jsb.BillBoard, {create: 0, createWithTexture: 1}],
     [jsb.Skybox.prototype, {reload: 0, init: 6, setTexture: 1}],
     [jsb.Skybox, {create: 0}],
     [jsb.Sprite3DCache.prototype, {removeSprite3DData: 1, removeAllSprite3DData: 0}],
     [jsb.Sprite3DCache, {destroyInstance: 0, getInstance: 0}],
    ].forEach(function (r, i) {
        var names = Object.keys(r[1]);
        assertEq(ownFunctions(r[0]).sort().join(), names.sort().join(), "row " + i);
        names.forEach(function (name) { assertEq(r[0][name].length, r[1][name], "row " + i + ": " + name); });
    });
    forceGC();
});

test("BillBoard.create by argument count: a number is a file name first, then a mode", function () {
    var rect = {x: 0, y: 0, width: 1, height: 2};
    // [arguments, mode of the billboard (null: none made), its width, its height]
    [[[], 0, 0, 0],
     [[2], 0, 4, 4],                   // the file "2", mode 0
     [[1], null],                      // the file "1" is missing: the mode form is not tried
     [["square.png"], 0, 4, 4],
     [["missing.png"], null],
     [["square.png", 1], 1, 4, 4],
     [["square.png", "1"], 1, 4, 4],
     [["square.png", rect], 0, 1, 2],
     [["square.png", rect, 1], 1, 1, 2],
     [[2, rect, 1], 1, 1, 2],
    ].forEach(function (r, i) {
        var made = jsb.BillBoard.create.apply(null, r[0]);
        if (r[1] === null) {
            assertEq(made, null, "row " + i);
            return;
        }
        assert(made instanceof jsb.BillBoard, "row " + i);
        assertEq(made.getMode(), r[1], "row " + i);
        var size = made.getContentSize();
        assertEq(size.width + "x" + size.height, r[2] + "x" + r[3], "row " + i);
        forceGC();
    });
    var wrong = "js_cocos2dx_3d_BillBoard_create : wrong number of arguments";
    assertAllThrow([
        [function () { jsb.BillBoard.create({}); }, wrong],
        [function () { jsb.BillBoard.create("square.png", "x"); }, wrong],
        [function () { jsb.BillBoard.create("square.png", rect, {}); }, wrong],
        [function () { jsb.BillBoard.create({}, rect, 1); }, wrong],
        [function () { jsb.BillBoard.create("square.png", rect, 1, 1); }, wrong],
    ]);
});

test("BillBoard.createWithTexture, and the mode read back", function () {
    var texture = cc.director.getTextureCache().addImage("square.png");
    var plain = jsb.BillBoard.createWithTexture(texture), turned = jsb.BillBoard.createWithTexture(texture, 1);
    assertEq(plain.getMode(), 0);
    assertEq(turned.getMode(), 1);
    assert(plain.getTexture() === texture);
    plain.setMode(1);
    forceGC();
    assertEq(plain.getMode(), 1);
    assertAllThrow([
        [function () { jsb.BillBoard.createWithTexture("square.png"); }, processing("BillBoard_createWithTexture")],
        [function () { jsb.BillBoard.createWithTexture(new cc.Node()); }, processing("BillBoard_createWithTexture")],
        [function () { jsb.BillBoard.createWithTexture(texture, {}); }, processing("BillBoard_createWithTexture")],
        [function () { jsb.BillBoard.createWithTexture({}); }, "Invalid Native Object"],
        [function () { jsb.BillBoard.createWithTexture(); }, "js_cocos2dx_3d_BillBoard_createWithTexture : wrong number of arguments"],
        [function () { plain.setMode(); }, wrongCount("BillBoard_setMode", 0, 1)],
        [function () { jsb.BillBoard.prototype.getMode.call(new cc.Sprite()); }, "js_cocos2dx_3d_BillBoard_getMode : Invalid Native Object"],
    ]);
});

test("Skybox.create by count: none, or six faces", function () {
    var missing = FACES.slice(0, 5).concat(["missing.png"]);
    var withObject = FACES.slice(0, 5).concat([{}]);
    // [arguments, a sky box made]
    [[[], true], [FACES, true], [missing, false]].forEach(function (r, i) {
        var made = jsb.Skybox.create.apply(null, r[0]);
        assertEq(made instanceof jsb.Skybox, r[1], "row " + i);
        if (!r[1]) assertEq(made, null, "row " + i);
        forceGC();
    });
    var wrong = "js_cocos2dx_3d_Skybox_create : wrong number of arguments";
    [FACES.slice(0, 1), FACES.slice(0, 5), FACES.concat(["face.png"]), withObject].forEach(function (args, i) {
        assertThrows(function () { jsb.Skybox.create.apply(null, args); }, wrong, "row " + i);
    });
});

test("a sky box takes six faces, a cube texture or null, and reloads", function () {
    var box = jsb.Skybox.create();
    assertEq(box.init.apply(box, FACES), true);
    assertEq(box.init.apply(box, FACES.slice(0, 5).concat(["missing.png"])), false);
    box.reload();
    box.setTexture(new jsb.TextureCube());
    box.setTexture(null);
    box.reload();
    forceGC();
    assertAllThrow([
        [function () { box.init.apply(box, FACES.slice(0, 5)); }, wrongCount("Skybox_init", 5, 6)],
        [function () { box.init.apply(box, FACES.slice(0, 5).concat([null])); }, processing("Skybox_init")],
        [function () { box.setTexture(new cc.Texture2D()); }, processing("Skybox_setTexture")],
        [function () { box.setTexture({}); }, "Invalid Native Object"],
        [function () { box.reload(1); }, wrongCount("Skybox_reload", 1, 0)],
    ]);
});

test("AttachNode.create: null asks for a node without a bone, which is none", function () {
    assertEq(jsb.AttachNode.create(null), null);
    forceGC();
    assertAllThrow([
        // No script object stands for a bone: a paired object is of another class.
        [function () { jsb.AttachNode.create(new cc.Node()); }, processing("AttachNode_create")],
        [function () { jsb.AttachNode.create(new jsb.Skeleton3D()); }, processing("AttachNode_create")],
        [function () { jsb.AttachNode.create(5); }, processing("AttachNode_create")],
        [function () { jsb.AttachNode.create(undefined); }, processing("AttachNode_create")],
        [function () { jsb.AttachNode.create({}); }, "Invalid Native Object"],
        [function () { jsb.AttachNode.create(); }, "js_cocos2dx_3d_AttachNode_create : wrong number of arguments"],
    ]);
});

test("a bundle loads OBJ models; its record loaders always fail", function () {
    var bundle = new jsb.Bundle3D();
    assertEq(bundle.load("cube.obj"), true);
    assertEq(bundle.load("missing.obj"), false);
    assertEq(bundle.load("no_faces.obj"), false);
    bundle.clear();
    forceGC();
    var made = jsb.Bundle3D.createBundle();
    assert(made instanceof jsb.Bundle3D);
    assertEq(made.__nativeObj, true);
    assertAllThrow([
        [function () { bundle.loadSkinData("id", null); }, processing("Bundle3D_loadSkinData")],
        [function () { bundle.loadSkinData("id", {}); }, processing("Bundle3D_loadSkinData")],
        [function () { bundle.loadSkinData(); }, wrongCount("Bundle3D_loadSkinData", 0, 2)],
        [function () { bundle.loadAnimationData("id", null); }, processing("Bundle3D_loadAnimationData")],
        [function () { bundle.loadAnimationData("id"); }, wrongCount("Bundle3D_loadAnimationData", 1, 2)],
        [function () { bundle.loadMaterials(null); }, processing("Bundle3D_loadMaterials")],
        [function () { bundle.loadMaterials({}); }, processing("Bundle3D_loadMaterials")],
        [function () { bundle.loadMeshDatas([]); }, processing("Bundle3D_loadMeshDatas")],
        [function () { bundle.loadNodes(1); }, processing("Bundle3D_loadNodes")],
        [function () { bundle.loadNodes(); }, wrongCount("Bundle3D_loadNodes", 0, 1)],
        [function () { bundle.load(); }, wrongCount("Bundle3D_load", 0, 1)],
        [function () { bundle.clear(1); }, wrongCount("Bundle3D_clear", 1, 0)],
        [function () { jsb.Bundle3D.loadObj(null, null, null, "cube.obj"); }, processing("Bundle3D_loadObj")],
        [function () { jsb.Bundle3D.loadObj({}, {}, {}, "cube.obj", "."); }, processing("Bundle3D_loadObj")],
        [function () { jsb.Bundle3D.loadObj(null, null, null); }, "js_cocos2dx_3d_Bundle3D_loadObj : wrong number of arguments"],
        [function () { jsb.Bundle3D.loadObj(1, 2, 3, 4, 5, 6); }, "js_cocos2dx_3d_Bundle3D_loadObj : wrong number of arguments"],
        [function () { jsb.Bundle3D.createBundle(1); }, "js_cocos2dx_3d_Bundle3D_createBundle : wrong number of arguments"],
        [function () { jsb.Bundle3D.destroyBundle(new cc.Node()); }, processing("Bundle3D_destroyBundle")],
        [function () { jsb.Bundle3D.prototype.load.call(new cc.Node(), "cube.obj"); }, "js_cocos2dx_3d_Bundle3D_load : Invalid Native Object"],
    ]);
});

test("a destroyed bundle's object reaches no native object", function () {
    var bundle = jsb.Bundle3D.createBundle();
    jsb.Bundle3D.destroyBundle(bundle);
    jsb.Bundle3D.destroyBundle(null);
    forceGC();
    assertAllThrow([
        [function () { bundle.clear(); }, "js_cocos2dx_3d_Bundle3D_clear : Invalid Native Object"],
        [function () { bundle.load("cube.obj"); }, "js_cocos2dx_3d_Bundle3D_load : Invalid Native Object"],
        // Destroyed once only: the object is no bundle any more.
        [function () { jsb.Bundle3D.destroyBundle(bundle); }, "Invalid Native Object"],
    ]);
    var made = new jsb.Bundle3D();
    jsb.Bundle3D.destroyBundle(made);
    assertThrows(function () { made.clear(); }, "js_cocos2dx_3d_Bundle3D_clear : Invalid Native Object");
});

test("getInstance gives one cache object until the cache is destroyed", function () {
    var first = jsb.Sprite3DCache.getInstance();
    assert(first instanceof jsb.Sprite3DCache);
    for (var i = 0; i < 3; ++i) {
        forceGC();
        assert(jsb.Sprite3DCache.getInstance() === first, "call " + i);
    }
    jsb.Sprite3D.create("cube.obj");
    first.removeSprite3DData("cube.obj");
    first.removeSprite3DData("never.obj");
    first.removeAllSprite3DData();
    jsb.Sprite3DCache.destroyInstance();
    forceGC();
    assertAllThrow([
        [function () { first.removeAllSprite3DData(); }, "js_cocos2dx_3d_Sprite3DCache_removeAllSprite3DData : Invalid Native Object"],
        [function () { first.removeSprite3DData("cube.obj"); }, "js_cocos2dx_3d_Sprite3DCache_removeSprite3DData : Invalid Native Object"],
        [function () { jsb.Sprite3DCache.getInstance(1); }, "js_cocos2dx_3d_Sprite3DCache_getInstance : wrong number of arguments"],
    ]);
    var second = jsb.Sprite3DCache.getInstance();
    assert(second instanceof jsb.Sprite3DCache && second !== first);
    assert(jsb.Sprite3DCache.getInstance() === second);
    second.removeAllSprite3DData();
    assertEq(jsb.Sprite3D.create("cube.obj").getMeshCount(), 1, "the new cache keeps models again");
});

done();
