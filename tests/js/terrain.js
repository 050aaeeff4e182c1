// gc-each-frame-too
// The 3d module's terrain and cube textures and its hand-written natives:
// terrain data objects, the overloads of getHeight and
// getIntersectionPoint, the terrain's failures and height data, cube
// textures by count, their parameters and their GL name through
// cc.Texture2D, and a sprite's bounding box, a mesh's vertex attributes and
// a model's triangles. The ramp is 5 x 5 samples of grey 0, 50 ... 200 along
// x: with a map height of 2.55 and a scale of 1 its height is x / 2 + 1.

function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
function wrongCount(name, given, expected) {
    return "js_cocos2dx_3d_" + name + " : wrong number of arguments: " + given + ", was expecting " + expected;
}
function processing(name) { return "js_cocos2dx_3d_" + name + " : Error processing arguments"; }
function near(a, b) { return Math.abs(a - b) < 1e-4; }
function assertPoint(p, x, y, z, message) {
    assert(near(p.x, x) && near(p.y, y) && near(p.z, z),
           (message || "") + ": expected " + [x, y, z].join() + ", got " + [p.x, p.y, p.z].join());
}

// The ramp's terrain data, with `changes` applied (undefined removes one).
function rampData(changes) {
    var data = {heightMap: "ramp.png", alphaMap: "", chunkSize: {width: 32, height: 32}, mapHeight: 2.55, mapScale: 1};
    for (var key in changes || {}) {
        if (changes[key] === undefined) delete data[key];
        else data[key] = changes[key];
    }
    return data;
}
var FACES = ["face.png", "face.png", "face.png", "face.png", "face.png", "face.png"];
var DOWN = {origin: {x: 0, y: 10, z: 0}, direction: {x: 0, y: -1, z: 0}};
var ERROR = "Error processing arguments", WRONG = "wrong number of arguments";

test("the hand-written functions: their lengths, read-only, permanent and not enumerable", function () {
    // [holder, name, declared length]
    [[jsb.Sprite3D, "createAsync", 4], [jsb.Terrain, "create", 2], [jsb.Bundle3D, "getTrianglesList", 1],
     [jsb.Sprite3D.prototype, "getAABB", 0], [jsb.Mesh.prototype, "getMeshVertexAttribute", 1],
     [jsb.TextureCube.prototype, "setTexParameters", 4], [jsb.Terrain.prototype, "getHeightData", 0],
    ].forEach(function (r, i) {
        var d = Object.getOwnPropertyDescriptor(r[0], r[1]);
        assert(d && typeof d.value === "function", "row " + i);
        assertEq(d.value.length, r[2], "row " + i);
        assertEq([d.writable, d.configurable, d.enumerable].join(), "false,false,false", "row " + i);
    });
    assertEq(Object.getOwnPropertyDescriptor(jsb.Terrain.prototype, "getHeight").enumerable, true);
    assertEq(jsb.Terrain.prototype.getHeight.length, 1);
    assertEq(jsb.TextureCube.create.length, 6);
});

test("terrain data objects, as jsb.Terrain.create takes them", function () {
    var five = [];
    for (var i = 0; i < 5; i++) five.push({file: "square.png", size: 10});
    // [arguments, the height at the origin (NaN: NaN heights), or the error]
    [[[rampData()], 1],
     [[rampData({mapHeight: undefined})], NaN],
     [[rampData({detailMap: undefined})], 1],
     [[rampData({detailMap: [{file: "square.png", size: 20}]})], 1],
     [[rampData({detailMap: [{file: "square.png"}, {file: "square.png", size: 5}]})], 1],
     [[rampData({detailMap: "none"})], 1],
     [[rampData(), 0], 1],
     [[rampData(), "1"], 1],
     [[rampData({heightMap: undefined})], {error: ERROR}],
     [[rampData({alphaMap: undefined})], {error: ERROR}],
     [[rampData({chunkSize: 3})], {error: ERROR}],
     [[rampData({detailMap: [{size: 3}]})], {error: ERROR}],
     [[rampData({detailMap: [5]})], {error: ERROR}],
     [[rampData({detailMap: five})], {error: ERROR}],
     [[5], {error: ERROR}],
     [[rampData(), "x"], {error: ERROR}],
     [[5, "x"], {error: ERROR}],
     [[], {error: WRONG}],
     [[rampData(), 1, 2], {error: WRONG}],
    ].forEach(function (r, i) {
        if (typeof r[1] === "object") {
            assertThrows(function () { jsb.Terrain.create.apply(null, r[0]); }, r[1].error, "row " + i);
            return;
        }
        var terrain = jsb.Terrain.create.apply(null, r[0]);
        assert(terrain instanceof jsb.Terrain, "row " + i);
        assertEq(terrain.getHeight({x: 0, y: 0}), r[1], "row " + i);
        forceGC();
    });
    assertEq(jsb.Terrain.create(rampData({heightMap: "missing.png"})), null);
    // A map scale that is missing or no number (NaN), 0 or infinite makes none either.
    [undefined, "x", 0, Infinity].forEach(function (scale) {
        assertEq(jsb.Terrain.create(rampData({mapScale: scale})), null, "map scale " + scale);
    });
    assertEq(jsb.Terrain.create(rampData({detailMap: [{file: "missing.png"}]})), null);
    var getterThrows = rampData();
    Object.defineProperty(getterThrows, "mapScale", {get: function () { throw new Error("no scale"); }});
    assertThrows(function () { jsb.Terrain.create(getterThrows, "x"); }, "no scale");
});

var ramp = jsb.Terrain.create(rampData());

test("getHeight by count: a position, two numbers, with a normal that is null", function () {
    // [arguments, height]
    [[[{x: 0, y: 0}], 1], [[{x: 0.5, y: 0}], 1.25], [[0.5, 0], 1.25], [[-2, 2], 0], [[10, 0], 2],
     [[{x: 1, y: 1}, null], 1.5], [[1, 0, null], 1.5], [["1", "0"], 1.5]].forEach(function (r, i) {
        assert(near(ramp.getHeight.apply(ramp, r[0]), r[1]), "row " + i);
    });
    var wrong = "js_cocos2dx_3d_Terrain_getHeight : wrong number of arguments";
    assertAllThrow([
        [function () { ramp.getHeight({x: 0, y: 0}, {x: 0, y: 0, z: 0}); }, "Invalid Native Object"],
        [function () { ramp.getHeight(1, 0, {x: 0, y: 0, z: 0}); }, "Invalid Native Object"],
        [function () { ramp.getHeight({x: 0, y: 0}, undefined); }, wrong],
        [function () { ramp.getHeight({x: 0, y: 0}, new cc.Node()); }, wrong],
        [function () { ramp.getHeight(1, 0, 5); }, wrong],
        [function () { ramp.getHeight(); }, wrong],
        [function () { ramp.getHeight(1, 2, null, 4); }, wrong],
        [function () { ramp.getHeight({x: NaN, y: 0}); }, wrong],
        [function () { jsb.Terrain.prototype.getHeight.call(new cc.Node(), 1, 2); },
         "js_cocos2dx_3d_Terrain_getHeight : Invalid Native Object"],
    ]);
});

test("getIntersectionPoint: a ray gives the point, a ray and a position whether it meets", function () {
    assertPoint(ramp.getIntersectionPoint(DOWN), 0, 1, 0, "down");
    var slanted = {origin: {x: -2, y: 3, z: 0}, direction: {x: 1, y: -1, z: 0}};
    assertPoint(ramp.getIntersectionPoint(slanted), 0, 1, 0, "slanted");
    var away = {origin: {x: 0, y: 10, z: 0}, direction: {x: 0, y: 1, z: 0}};
    assertPoint(ramp.getIntersectionPoint(away), 0, 0, 0, "a miss");
    var place = {x: 7, y: 7, z: 7};
    assertEq(ramp.getIntersectionPoint(DOWN, place), true);
    assertEq(ramp.getIntersectionPoint(away, place), false);
    assertEq([place.x, place.y, place.z].join(), "7,7,7", "nothing written back");
    var wrong = "js_cocos2dx_3d_Terrain_getIntersectionPoint : wrong number of arguments";
    assertAllThrow([
        [function () { ramp.getIntersectionPoint(); }, wrong],
        [function () { ramp.getIntersectionPoint(5); }, wrong],
        [function () { ramp.getIntersectionPoint(DOWN, 5); }, wrong],
        [function () { ramp.getIntersectionPoint(DOWN, place, 1); }, wrong],
    ]);
});

test("the terrain's other natives, and their failures", function () {
    var size = ramp.getTerrainSize();
    assertEq(size.width + "x" + size.height, "5x5");
    assertEq(ramp.getMinHeight(), 0);
    assert(near(ramp.getMaxHeight(), 2));
    var pixel = ramp.convertToTerrainSpace({x: 0, y: 0});
    assertEq(pixel.x + "," + pixel.y, "2,2");
    assert(near(ramp.getImageHeight(4, 0), 2));
    var normal = ramp.getNormal(0, 4);
    assertPoint(normal, -0.5 / Math.sqrt(1.25), 1 / Math.sqrt(1.25), 0, "normal");
    ramp.setLODDistance(1, 2, "3");
    ramp.setAlphaMap(null);
    ramp.setAlphaMap(cc.director.getTextureCache().addImage("square.png"));
    ramp.setDrawWire(true);
    ramp.setDrawWire(false);
    ramp.setSkirtHeightRatio(2);
    ramp.setMaxDetailMapAmount(2);
    ramp.setLightDir({x: 0, y: -1, z: 0});
    ramp.setLightMap("square.png");
    ramp.setIsEnableFrustumCull(false);
    assertEq(ramp.initProperties(), true);
    assertEq(ramp.initTextures(), true);
    ramp.reload();
    assertEq(ramp.initHeightMap("missing.png"), false);
    assertEq(ramp.getTerrainSize().width, 5, "the samples as they were");
    assertAllThrow([
        [function () { ramp.setLODDistance("a", 1, 2); }, processing("Terrain_setLODDistance")],
        [function () { ramp.setLODDistance(1, 2, "x"); }, processing("Terrain_setLODDistance")],
        [function () { ramp.setLODDistance(1, 2); }, wrongCount("Terrain_setLODDistance", 2, 3)],
        [function () { ramp.setAlphaMap(5); }, processing("Terrain_setAlphaMap")],
        [function () { ramp.setAlphaMap({}); }, "Invalid Native Object"],
        [function () { ramp.setDetailMap(0, {file: "square.png"}); }, processing("Terrain_setDetailMap")],
        [function () { ramp.setDetailMap(0); }, wrongCount("Terrain_setDetailMap", 1, 2)],
        [function () { ramp.getNormal(5, 0); }, processing("Terrain_getNormal")],
        [function () { ramp.getNormal(0, -1); }, processing("Terrain_getNormal")],
        [function () { ramp.getNormal(0); }, wrongCount("Terrain_getNormal", 1, 2)],
        [function () { ramp.getImageHeight(0, 5); }, processing("Terrain_getImageHeight")],
        [function () { ramp.getImageHeight("x", 0); }, processing("Terrain_getImageHeight")],
        [function () { ramp.setLightDir(1); }, processing("Terrain_setLightDir")],
        [function () { jsb.Terrain.prototype.getMinHeight.call({}); }, "js_cocos2dx_3d_Terrain_getMinHeight : Invalid Native Object"],
    ]);
});

test("getHeightData row by row, its count checked before `this`", function () {
    var heights = ramp.getHeightData();
    assertEq(heights.length, 25);
    assertEq(heights.map(function (h) { return Math.round(h * 10) / 10; }).slice(0, 6).join(), "0,0.5,1,1.5,2,0");
    var nan = jsb.Terrain.create(rampData({mapHeight: undefined})).getHeightData();
    assert(nan.length === 25 && nan.every(function (h) { return h !== h; }), "NaN heights");
    assertAllThrow([
        [function () { ramp.getHeightData(1); }, WRONG],
        [function () { jsb.Terrain.prototype.getHeightData.call(new cc.Node(), 1); }, WRONG],
        [function () { jsb.Terrain.prototype.getHeightData.call(new cc.Node()); },
         "js_cocos2dx_Terrain_getHeightData : Invalid Native Object"],
    ]);
});

test("new jsb.Terrain() is uninitialised until initWithTerrainData", function () {
    var terrain = new jsb.Terrain();
    assertEq(terrain.getHeightData().length, 0);
    assertEq(terrain.getHeight(0, 0), 0);
    assertAllThrow([
        [function () { terrain.getNormal(0, 0); }, processing("Terrain_getNormal")],
        [function () { terrain.initWithTerrainData(5, 1); }, ERROR],
        [function () { terrain.initWithTerrainData(rampData({detailMap: [{}]}), 1); }, ERROR],
        [function () { terrain.initWithTerrainData(rampData()); }, wrongCount("Terrain_initWithTerrainData", 1, 2)],
    ]);
    forceGC();
    assertEq(terrain.initWithTerrainData(rampData(), 1), true);
    assert(near(terrain.getHeight(1, 0), 1.5));
    assertEq(terrain.initWithTerrainData(rampData({heightMap: "missing.png"}), 0), false);
});

test("cube textures: create by count, parameters, reload, and their name through cc.Texture2D", function () {
    var cube = jsb.TextureCube.create.apply(null, FACES);
    assert(cube instanceof jsb.TextureCube && cube instanceof cc.Texture2D);
    assertEq(jsb.TextureCube.create.apply(null, FACES.slice(0, 5).concat(["missing.png"])), null);
    assertEq(cube.reloadTexture(), true);
    assertEq(cube.setTexParameters(0x2600, 0x2600, 0x2901, 0x2901), undefined);
    var plain = cc.director.getTextureCache().addImage("square.png");
    // With GL the cube map has a name, which cc.Texture2D's getName reaches.
    if (plain.getName() > 0) {
        assert(cube.getName() > 0, "the cube map's name");
        assert(cube.getName() !== plain.getName());
    }
    assertEq(cc.Texture2D.prototype.getName.call(cube), cube.getName());
    var wrong = "js_cocos2dx_3d_TextureCube_create : wrong number of arguments";
    assertAllThrow([
        [function () { jsb.TextureCube.create.apply(null, FACES.slice(0, 5)); }, wrong],
        [function () { jsb.TextureCube.create.apply(null, FACES.concat(["face.png"])); }, wrong],
        [function () { jsb.TextureCube.create.apply(null, FACES.slice(0, 5).concat([{}])); },
         processing("TextureCube_create")],
        [function () { cube.setTexParameters(1, 2, 3); }, "wrong number of arguments: 3, was expecting 4"],
        [function () { cube.setTexParameters(1, 2, 3, "x"); }, ERROR],
        [function () { jsb.TextureCube.prototype.setTexParameters.call(plain, 1, 2, 3); }, "Invalid Native Object"],
        [function () { jsb.TextureCube.prototype.reloadTexture.call(plain); },
         "js_cocos2dx_3d_TextureCube_reloadTexture : Invalid Native Object"],
    ]);
});

test("a sprite's bounding box: new min and max objects each call", function () {
    var sprite = jsb.Sprite3D.create("cube.obj");
    var box = sprite.getAABB(), again = sprite.getAABB();
    assertPoint(box.min, -1, -1, -1, "min");
    assertPoint(box.max, 1, 1, 1, "max");
    assertEq(Object.keys(box).join(), "min,max");
    assert(box !== again && box.min !== again.min && box.max !== again.max, "new objects");
    sprite.setPosition3D({x: 2, y: 0, z: 0});
    assertPoint(sprite.getAABB().max, 3, 1, 1, "moved");
    assertAllThrow([
        [function () { sprite.getAABB(1); }, WRONG],
        [function () { jsb.Sprite3D.prototype.getAABB.call(new cc.Node()); }, "Invalid Native Object"],
        [function () { jsb.Sprite3D.prototype.getAABB.call(new cc.Node(), 1); }, "Invalid Native Object"],
    ]);
});

test("a mesh's vertex attributes, an index past them refused", function () {
    var mesh = jsb.Sprite3D.create("cube.obj").getMesh();
    var count = mesh.getMeshVertexAttribCount();
    assert(count > 0);
    var position = mesh.getMeshVertexAttribute(0);
    assertEq([position.size, position.type, position.vertexAttrib, position.attribSizeBytes].join(), "3,5126,0,12");
    var name = "js_cocos2dx_3d_Mesh_getMeshVertexAttribute";
    assertAllThrow([
        [function () { mesh.getMeshVertexAttribute(count); }, name + " : Error processing arguments"],
        [function () { mesh.getMeshVertexAttribute(-1); }, name + " : Error processing arguments"],
        [function () { mesh.getMeshVertexAttribute("x"); }, name + " : Error processing arguments"],
        [function () { mesh.getMeshVertexAttribute(); }, name + " : wrong number of arguments: 0, was expecting 1"],
        [function () { jsb.Mesh.prototype.getMeshVertexAttribute.call(new cc.Node(), 0); }, name + " : Invalid Native Object"],
    ]);
});

test("a model's triangles: 36 vertices of the cube, none of an empty model", function () {
    var cube = jsb.Bundle3D.getTrianglesList("cube.obj");
    assertEq(cube.length, 36);
    assertEq(Object.keys(cube[0]).join(), "x,y,z");
    assert(Array.isArray(jsb.Bundle3D.getTrianglesList("no_faces.obj")));
    assertEq(jsb.Bundle3D.getTrianglesList("no_faces.obj").length, 0);
    assertEq(jsb.Bundle3D.getTrianglesList("missing.obj").length, 0);
    assertAllThrow([
        [function () { jsb.Bundle3D.getTrianglesList(); }, WRONG],
        [function () { jsb.Bundle3D.getTrianglesList("cube.obj", 1); }, WRONG],
        [function () { jsb.Bundle3D.getTrianglesList({}); }, ERROR],
    ]);
});

done();
